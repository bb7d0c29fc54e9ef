/*
 * Reads a credit table from a PDF, writes a protocol file beside it and stores the rows that can
 * be read. LiesBLZ68PDF converts the file with TPDFImport::PDFtoXMLDoc and passes it to LiesBlz68.
 * LiesBlz68 sorts each text item into a field of the open row by its left edge. Abschliessen turns
 * each finished row's texts into a time and two dates, or into an error text. All rows go into the
 * protocol, but only rows with no error become TBlz68Item values for SpeichereBLZ68.
 */
#include "import/ImpBlz68.h"

#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "core/TextCodec.h"
#include "import/IcalImport.h"
#include "import/Importergebnis.h"
#include "model/Blz68.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <optional>

namespace {

const QString Titel = QStringLiteral("BLZ68 einlesen");

// Accepts "H:MM" or "HH:MM" only, so "1:05" gives 1 h 5 min, while "1:5", "24:00" and "1:60" give
// no value.
std::optional<TDateTime> Zeit(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int n = m.captured(2).toInt();
    if (h > 23 || n > 59)
        return std::nullopt;
    return EncodeTime(h, n, 0, 0);
}

// Day and month may have one or two digits and the year must have four; TryEncodeDate gets year,
// month, day, and its false result for an impossible date gives no value as well.
std::optional<TDateTime> Datum(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})$"));
    const QRegularExpressionMatch m = form.match(text);
    TDateTime d = 0;
    if (!m.hasMatch() || !TryEncodeDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt(), d))
        return std::nullopt;
    return d;
}

// Reads the texts of a finished row; a row that cannot be stored says why.
void Abschliessen(TImpBlz68& z)
{
    // All three texts are checked even after one fails, so the protocol names every unreadable
    // text of the row, joined by ", ".
    QStringList fehler;
    if (const auto t = Zeit(z.sblz68))
        z.blz68 = *t;
    else
        fehler << QStringLiteral("Zeit \"%1\" unlesbar").arg(z.sblz68);
    if (const auto d = Datum(z.sfrom))
        z.from = *d;
    else
        fehler << QStringLiteral("Datum \"%1\" unlesbar").arg(z.sfrom);
    if (const auto d = Datum(z.still))
        z.till = *d;
    else
        fehler << QStringLiteral("Datum \"%1\" unlesbar").arg(z.still);
    z.Fehler = fehler.join(QStringLiteral(", "));
}

}   // namespace

int TImpBlz68::Tagestyp() const
{
    // Uses the day after from, so an E190 row (group 3) gets 10 when that day is in summer time
    // and 4 otherwise.
    return Typ + (IsSommerzeit(from + 1) ? 7 : 1);
}

QString TImpBlz68::ProtokollZeile() const
{
    const QString b = QStringLiteral(" ");
    // The parsed fields of a failed row are not set, so its line echoes the printed texts; a
    // readable row prints the parsed values, so "1:05" appears as "01:05:00".
    if (!Fehler.isEmpty())
        return von + b + nach + b + QString::number(Typ) + b + sblz68 + b + sfrom + b + still
               + QStringLiteral(" nicht übernommen: ") + Fehler;
    return von + b + nach + b + QString::number(Typ) + b + FormatDateTime(QStringLiteral("hh:nn:ss"), blz68) + b
           + FormatDateTime(QStringLiteral("dd.mm.yyyy"), from) + b + FormatDateTime(QStringLiteral("dd.mm.yyyy"), till);
}

std::vector<TImpBlz68> LiesBlz68(const TPdfDokument& aDoc)
{
    std::vector<TImpBlz68> zeilen;
    // Holds the row being filled; it exists from the first text item in the band until schliessen.
    std::optional<TImpBlz68> offen;
    auto schliessen = [&] {
        // A row with no departure text is dropped, not stored; this catches items that lie in the
        // band but belong to no route row.
        if (offen && !offen->von.isEmpty()) {
            Abschliessen(*offen);
            zeilen.push_back(std::move(*offen));
        }
        offen.reset();
    };
    for (const TPdfSeite& seite : aDoc.Seiten) {
        // A row left open at the end of a page is closed here, so rows never span pages; lacking
        // its till text, it fails in Abschliessen and shows as unreadable.
        schliessen();
        for (const TPdfElement& e : seite.Elemente) {
            const auto* t = std::get_if<TPdfText>(&e);
            // Only text items strictly between top 110 and 1180 count; all other elements are
            // skipped.
            if (!t || t->top <= 110 || t->top >= 1180)
                continue;
            const QString text = t->text.trimmed();
            // Any item in the band opens a row, including items between 450 and 521 or from 730
            // on, which set no field.
            if (!offen)
                offen.emplace();
            TImpBlz68& z = *offen;
            const int left = t->left;
            if (left < 150) {
                // Exact trimmed text; any other type text leaves Typ at 0.
                if (text == QLatin1String("B737"))
                    z.Typ = 1;
                else if (text == QLatin1String("E190"))
                    z.Typ = 3;
                else if (text == QLatin1String("A320"))
                    z.Typ = 0;
            } else if (left < 220) {
                z.von = text;
            } else if (left < 330) {
                z.nach = text;
            } else if (left < 450) {
                z.sblz68 = text;
            } else if (left >= 521 && left < 620) {
                z.sfrom = text;
            } else if (left >= 620 && left < 730) {
                z.still = text;
                // The till column ends the row, so the next item starts a new one; a second
                // departure before it would overwrite the first.
                schliessen();
            }
        }
    }
    // Closes the last row of the last page.
    schliessen();
    return zeilen;
}

QString Blz68Protokoll(const std::vector<TImpBlz68>& aZeilen)
{
    QString text;
    for (const TImpBlz68& z : aZeilen)
        text += z.ProtokollZeile() + QStringLiteral("\r\n");
    return text;
}

TImportErgebnis LiesBLZ68PDF(const QString& fileName)
{
    TImportErgebnis ergebnis;
    ergebnis.Titel = Titel;
    const QString name = QFileInfo(fileName).fileName();
    QString fehler;
    const std::unique_ptr<TPdfDokument> doc = TPDFImport::PDFtoXMLDoc(fileName, &fehler);
    if (!doc) {
        ergebnis.Melde(fehler);
        return ergebnis;
    }
    const std::vector<TImpBlz68> zeilen = LiesBlz68(*doc);

    ergebnis.Protokoll = Blz68Protokoll(zeilen);
    // The protocol is written before the empty check, so a file with no rows still leaves an empty
    // protocol; a failed write is reported but does not stop the import.
    QSaveFile protokoll(ProtokollName(fileName));
    if (!protokoll.open(QIODevice::WriteOnly)
        || protokoll.write(TextCodec::EncodeAnsiOrUtf8(ergebnis.Protokoll)) < 0 || !protokoll.commit())
        ergebnis.Melde(QStringLiteral("Das Protokoll %1 konnte nicht geschrieben werden.").arg(protokoll.fileName()));
    // Nothing is passed to SpeichereBLZ68 when no row was read.
    if (zeilen.empty()) {
        ergebnis.Melde(QStringLiteral("Die Datei %1 enthält keine Zeile einer BLZ68-Tabelle. Es wurde "
                                      "nichts übernommen.").arg(name));
        return ergebnis;
    }

    std::vector<TBlz68Item> items;
    int unlesbar = 0;
    for (const TImpBlz68& z : zeilen) {
        // Rows with an error are counted here and left out of the stored items; they appear only
        // in the protocol.
        if (!z.Fehler.isEmpty()) {
            ++unlesbar;
            continue;
        }
        TBlz68Item i;
        i.Von = z.von;
        i.Nach = z.nach;
        i.Typ = z.Tagestyp();
        i.BLZ68 = z.blz68;
        i.dvon = z.from;
        i.dbis = z.till;
        items.push_back(i);
    }
    try {
        const TBlz68Speicherung s = SpeichereBLZ68(items);
        // Unchanged rows count as taken over as well.
        ergebnis.Uebernommen = s.Neu + s.Geaendert + s.Gleich;
        for (const QString& f : s.Fehler)
            ergebnis.Melde(QStringLiteral("Eine Zeile aus %1 wurde nicht gespeichert: %2").arg(name, f));
    } catch (const EQuarnException& e) {
        ergebnis.Melde(QStringLiteral("Die BLZ68-Tabelle aus %1 wurde nicht gespeichert: %2").arg(name, e.Message()));
        // A failed save returns at once, so the count of unreadable rows is not reported in that
        // case.
        return ergebnis;
    }
    if (unlesbar > 0)
        ergebnis.Melde(QStringLiteral("%1 Zeilen aus %2 waren nicht lesbar und wurden nicht übernommen; "
                                      "sie stehen im Protokoll.").arg(unlesbar).arg(name));
    return ergebnis;
}

void ImportBLZ68PDF(const QString& fileName)
{
    ZeigeMeldungen(LiesBLZ68PDF(fileName));
}
