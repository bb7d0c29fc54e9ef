/*
 * Turns raw text-file bytes into lines, and lines into fields, for the simple importers. Lies
 * reads the file and hands the bytes to Zerlege, which picks UTF-16 by byte-order mark or else
 * TextCodec::Decode, rejects binary and blank content, and normalises line ends. Uhrzeit parses a
 * time of day strictly. Felder splits one line at a separator, and Tabelle does the same for a
 * whole text whose quoted fields may span line breaks.
 */
#include "import/TextDatei.h"

#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "core/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

TTextDateiInhalt TTextDatei::Lies(const QString& fileName)
{
    QFile f(fileName);
    const QString name = QFileInfo(fileName).fileName();
    if (!f.open(QIODevice::ReadOnly)) {
        TTextDateiInhalt e;
        e.Fehler = QStringLiteral("Die Datei %1 konnte nicht gelesen werden.").arg(name);
        return e;
    }
    return Zerlege(f.readAll(), name);
}

TTextDateiInhalt TTextDatei::Zerlege(const QByteArray& bytes, const QString& name)
{
    TTextDateiInhalt e;
    QString text;
    // Only the two-byte marks select UTF-16; UTF-16 without a mark contains zero bytes and is
    // refused as binary below.
    const bool utf16le = bytes.startsWith("\xFF\xFE");
    const bool utf16be = bytes.startsWith("\xFE\xFF");
    if (utf16le || utf16be) {
        QStringDecoder d(utf16le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        // mid(2) drops the mark itself, so it never reaches the text.
        text = d.decode(bytes.mid(2));
    } else {
        // A single zero byte anywhere marks the content as not text.
        if (bytes.contains('\0')) {
            e.Fehler = QStringLiteral("Die Datei %1 ist keine Textdatei.").arg(name);
            return e;
        }
        text = TextCodec::Decode(bytes);
        // A UTF-8 mark arrives as U+FEFF and is removed.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    }
    // Text of only blanks and line breaks counts as empty.
    if (text.trimmed().isEmpty()) {
        e.Fehler = QStringLiteral("Die Datei %1 ist leer.").arg(name);
        return e;
    }
    // CR LF must be replaced before lone CR, or each CR LF would become two breaks with an empty
    // line between them. "a\r\nb\rc\n" becomes "a\nb\nc\n", splits into "a", "b", "c", "", and
    // ends as three lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    e.Zeilen = text.split(QLatin1Char('\n'));
    // Only one trailing empty line is dropped: "a\n\n" gives "a" and "".
    if (!e.Zeilen.isEmpty() && e.Zeilen.last().isEmpty())
        e.Zeilen.removeLast();
    e.Ok = true;
    return e;
}

TDateTime TTextDatei::Uhrzeit(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4}|\\d{1,2}:\\d{2})$"));
    const QString t = text.trimmed();
    if (!form.match(t).hasMatch())
        throw EQuarnConvertError(QStringLiteral("\"%1\" ist keine gültige Uhrzeit").arg(text));
    // Four digits are split after the second: "0830" becomes "08:30", then h 8 and m 30.
    const QString mitDoppelpunkt = t.contains(QLatin1Char(':')) ? t : t.left(2) + QLatin1Char(':') + t.mid(2);
    const int h = mitDoppelpunkt.section(QLatin1Char(':'), 0, 0).toInt();
    const int m = mitDoppelpunkt.section(QLatin1Char(':'), 1, 1).toInt();
    TDateTime zeit = 0;
    // Values the form allows but TryEncodeTime refuses throw the same error.
    if (!TryEncodeTime(h, m, 0, 0, zeit))
        throw EQuarnConvertError(QStringLiteral("\"%1\" ist keine gültige Uhrzeit").arg(text));
    return zeit;
}

// A quote anywhere toggles quoting, not only at a field's start: a"b;c"d gives ab;cd. An unclosed
// quote takes the rest of the line, and an empty line gives one empty field.
QStringList TTextDatei::Felder(const QString& line, QChar sep)
{
    QStringList result;
    QString feld;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, "" adds one quote and skips the second.
                if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                    feld += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                feld += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
        } else if (c == sep) {
            result << feld;
            feld.clear();
        } else {
            feld += c;
        }
    }
    result << feld;
    return result;
}

// Works like Felder, but line breaks outside quotes end a row, and those inside quotes stay in the
// field.
QList<QStringList> TTextDatei::Tabelle(const QString& text, QChar sep)
{
    QList<QStringList> rows;
    QStringList row;
    QString feld;
    bool inQuotes = false;
    bool leer = true;   // nothing of the row read yet
    auto zeilenende = [&] {
        row << feld;
        // A row is dropped only when nothing at all was read for it. A row of just "" is kept as
        // one empty field, because the quote set leer to false.
        if (!(leer && row.size() == 1 && feld.isEmpty()))
            rows << row;
        row.clear();
        feld.clear();
        leer = true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    feld += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                feld += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            inQuotes = true;
            leer = false;
        } else if (c == sep) {
            row << feld;
            feld.clear();
            leer = false;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one break, so no empty row appears between its two characters.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            zeilenende();
        } else {
            feld += c;
            leer = false;
        }
    }
    // A last row without a closing line break is still taken.
    if (!leer || !row.isEmpty())
        zeilenende();
    return rows;
}
