/*
 * Reads saved JSON answers. LoadJsonText decodes a file, gives every line a CR LF ending and
 * passes the text through QuoteJsonBooleans, and JsonObjekt turns such a text into an object. The
 * JsonWert readers then accept a member as a number, a text or a Boolean alike. IsoZeitUTC and
 * IsoText convert between ISO 8601 text and UTC TDateTime values.
 */
#include "model/Online.h"

#include "core/QuarnException.h"
#include "core/TextCodec.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace {

bool IstWortende(const QString& text, qsizetype pos)
{
    // A position past the end, or a character that is neither a letter, a digit nor an underscore,
    // ends the word, so ":trueish" is not taken as a literal.
    return pos >= text.size() || !(text.at(pos).isLetterOrNumber() || text.at(pos) == QLatin1Char('_'));
}

}   // namespace

QString QuoteJsonBooleans(const QString& text)
{
    // A walk that knows whether it is inside a string: a plain text
    // replacement would also change a remark holding ":true".
    QString out;
    // Quoting adds two characters for each literal; the extra room lets a few of them be added
    // before the string has to grow.
    out.reserve(text.size() + 64);
    bool inString = false;
    bool escape = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        out += c;
        // Inside a string only escapes and the closing quote count; after a backslash the next
        // character, even a quote, is plain text.
        if (inString) {
            if (escape)
                escape = false;
            else if (c == QLatin1Char('\\'))
                escape = true;
            else if (c == QLatin1Char('"'))
                inString = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            inString = true;
            continue;
        }
        // Only a value that follows a colon is a member value; literals in an array follow a
        // bracket or a comma and stay as they are.
        if (c != QLatin1Char(':'))
            continue;
        // Blanks and tabs after the colon are skipped. When a literal follows, they are dropped
        // together with it, so ": true" becomes ":"true"".
        qsizetype j = i + 1;
        while (j < text.size() && (text.at(j) == QLatin1Char(' ') || text.at(j) == QLatin1Char('\t')))
            ++j;
        for (const QLatin1String wort : {QLatin1String("true"), QLatin1String("false")}) {
            if (QStringView(text).mid(j).startsWith(wort) && IstWortende(text, j + wort.size())) {
                out += QLatin1Char('"') + QString(wort) + QLatin1Char('"');
                // The loop's ++i then resumes at the first character after the literal.
                i = j + wort.size() - 1;
                break;
            }
        }
    }
    return out;
}

QString LoadJsonText(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EQuarnException(QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(fileName));
    QString text = TextCodec::Decode(f.readAll());
    // CR LF is replaced first and a lone CR after it, so each line end becomes exactly one LF
    // before the split.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList zeilen = text.split(QLatin1Char('\n'));
    // A final line end leaves an empty last piece; dropping it keeps the text from gaining an
    // extra CR LF.
    if (!zeilen.isEmpty() && zeilen.last().isEmpty())
        zeilen.removeLast();
    QString result;
    for (const QString& z : std::as_const(zeilen))
        result += z + QStringLiteral("\r\n");
    return QuoteJsonBooleans(result);
}

QJsonObject JsonObjekt(const QString& text, bool* leer)
{
    if (leer)
        *leer = false;
    const QString t = text.trimmed();
    // Tested after trimming, so a text of blanks only also counts as empty.
    if (t.isEmpty() || t == QLatin1String("null")) {
        if (leer)
            *leer = true;
        return {};
    }
    QJsonParseError fehler{};
    const QJsonDocument doc = QJsonDocument::fromJson(t.toUtf8(), &fehler);
    if (fehler.error != QJsonParseError::NoError || !doc.isObject())
        throw EQuarnConvertError(QStringLiteral("Der Eingabewert ist kein gültiges Objekt"));
    return doc.object();
}

TDateTime IsoZeitUTC(const QString& text)
{
    const QString t = text.trimmed();
    // A text that does not parse as a date-time is tried again as a date alone, at midnight UTC.
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0), Qt::UTC);
    }
    if (!dt.isValid())
        throw EQuarnConvertError(QStringLiteral("\"%1\" ist keine gültige Zeitangabe").arg(t));
    // A time without zone is taken as UTC, never as the machine's time.
    if (dt.timeSpec() == Qt::LocalTime)
        dt.setTimeSpec(Qt::UTC);
    return FromQDateTime(dt.toUTC());
}

QString IsoText(TDateTime utc)
{
    // The literal Z is always appended, so the value is expected to be UTC already.
    return ToQDateTime(utc).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

namespace JsonWert {

QString Text(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString())
        return v.toString();
    // Numbers are written by QString::number in its shortest form, so 3.0 reads "3".
    if (v.isDouble())
        return QString::number(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

double Zahl(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isDouble())
        return v.toDouble();
    // A number given as text is converted too; a text that is no number gives 0, and so does a
    // missing member.
    if (v.isString())
        return v.toString().toDouble();
    return 0;
}

bool Bool(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isBool())
        return v.toBool();
    // This covers the texts QuoteJsonBooleans produces; a missing member gives an empty text and
    // so false.
    return v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

}   // namespace JsonWert
