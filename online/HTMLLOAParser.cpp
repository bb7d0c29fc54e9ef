/*
 * Reads an airport's LOA page into a TLOASeite and stores it as a TLOA. The level-2 heading gives
 * the names and codes, and paragraphs give the fuel and the text sections. Table cells become
 * TLOASchritt steps: fScanTable counts tables in page order (1 aircraft types, 2 runways with
 * approaches and minima, 3 alternates), while fScanRow and fScanCol track the position within the
 * current table. SaveData replays the steps in page order through TLOA's setters and adders, then
 * saves the record.
 */
#include "online/HTMLLOAParser.h"

#include <QFileInfo>
#include <QRegularExpression>

// The airport record of the model takes the steps and stores them.
#include "core/Datacom.h"
#include "model/LOA.h"

namespace {

// Text before the first sep (all without one); the rest after it stays in s.
QString Bis(QString& s, const QString& sep)
{
    // Bis on "a/b/c" with "/" returns "a" and leaves "b/c"; without the separator it returns
    // everything and empties s.
    const qsizetype i = s.indexOf(sep);
    if (i < 0) {
        const QString t = s;
        s.clear();
        return t;
    }
    const QString t = s.left(i);
    s = s.mid(i + sep.size());
    return t;
}

QString Marke(const QString& zelle)
{
    // An empty cell becomes a single blank.
    return QLatin1Char(' ') + zelle.trimmed();
}

} // namespace

void THTMLLOAParser::ResetData()
{
    THTMLStatusParser::ResetData();
    FLOA = TLOASeite{};
    FFehler.clear();
}

void THTMLLOAParser::Schritt(TLOASchritt::TArt art, int index, const QString& text)
{
    // Steps keep page order, and SaveData issues TLOA's calls in that same order.
    FLOA.Schritte.push_back({art, index, text});
}

void THTMLLOAParser::Kopf(const QString& aText, TLOASeite& aLOA)
{
    QString s = aText;
    // Traced for "NAME   EDDF/FRA X: 7 Y: ABC", this gives fName "NAME", Lang "EDDF", Kurz "FRA",
    // EmField 7 and Variation "ABC"; the name ends at the first run of three blanks.
    const qsizetype lauf = s.indexOf(QLatin1String("   "));
    if (lauf >= 0) {
        aLOA.fName = s.left(lauf + 3).trimmed();
        s = s.mid(lauf);
    } else {
        aLOA.fName.clear();
    }
    aLOA.Lang = Bis(s, QStringLiteral("/")).trimmed();
    if (aLOA.Lang.size() > 4) {
        // A Lang of "BIG CITY EDDF" moves "BIG CITY" onto the name and keeps only the last four
        // characters as the code.
        aLOA.fName += QLatin1Char(' ') + aLOA.Lang.left(aLOA.Lang.size() - 4).trimmed();
        aLOA.Lang = aLOA.Lang.right(4);
    }
    s = s.trimmed();
    aLOA.Kurz = Bis(s, QStringLiteral(" ")).trimmed();
    Bis(s, QStringLiteral(":"));
    s = s.trimmed();
    QString rest = s;
    bool ok = false;
    aLOA.EmField = Bis(rest, QStringLiteral(" ")).trimmed().toInt(&ok);
    if (!ok)
        aLOA.EmField = 0;
    Bis(s, QStringLiteral(":"));
    aLOA.Variation = s.trimmed();
}

void THTMLLOAParser::Abschnitte(const QString& aText, TLOASeite& aLOA)
{
    static const QRegularExpression zeilenende(QStringLiteral("\r\n|\n|\r"));
    const QStringList zeilen = aText.split(zeilenende);
    const struct {
        const char* kopf;
        QStringList TLOASeite::*liste;
    } abschnitte[] = {{"OPS", &TLOASeite::OPS}, {"ATC", &TLOASeite::ATC}, {"RST", &TLOASeite::RST},
                      {"CFR", &TLOASeite::cfr}, {"RMK", &TLOASeite::RMK}};
    QStringList TLOASeite::*aktuell = nullptr;
    QStringList gesammelt;
    // Appends the lines gathered so far to the current section; += lets a repeated heading add to
    // its list rather than replace it.
    const auto schliessen = [&] {
        if (aktuell)
            (aLOA.*aktuell) += gesammelt;
        gesammelt.clear();
    };
    for (const QString& z : zeilen) {
        const QString t = z.trimmed();
        for (const auto& a : abschnitte) {
            // A line whose trimmed text starts with a heading opens that section and is itself
            // kept, untrimmed; lines before the first heading go nowhere. For example, "OPS a",
            // "b", "ATC c" give OPS "OPS a", "b" and ATC "ATC c".
            if (t.startsWith(QLatin1String(a.kopf))) {
                schliessen();
                aktuell = a.liste;
                break;
            }
        }
        if (aktuell)
            gesammelt << z;
    }
    schliessen();
}

void THTMLLOAParser::Runway(const TElementInfo& Element)
{
    const QString text = Element.InnerText();
    // A header cell reading "RWY" starts a runway block at row 1, so the block's next row, row 2,
    // holds the runway name in its first header cell.
    if (text == QLatin1String("RWY")) {
        fScanCol = 0;
        fScanRow = 1;
    } else if (fScanRow == 2 && fScanCol == 1) {
        Schritt(TLOASchritt::RWY, 0, text);
    }
}

void THTMLLOAParser::ParseElement(const TElementInfo& Element)
{
    if (TMyIEParser::IsHeaderLevel2(Element))
        Kopf(Element.InnerText(), FLOA);

    if (TMyIEParser::IsTable(Element)) {
        // The runway table ends: its last runway takes no more approaches.
        if (fScanTable == 2)
            Schritt(TLOASchritt::RWY, 0, QString());
        ++fScanTable;
        fScanRow = 0;
    }

    if (TMyIEParser::IsTableRow(Element)) {
        ++fScanRow;
        fScanCol = 0;
        if (fScanTable == 2) {
            if (Element.InnerText().startsWith(QLatin1String("RWY"))) {
                fScanCol = 0;
                fScanRow = 1;
            }
            // Rows after the runway name start at column 1, so their first data cell counts as
            // column 2, the approach.
            if (fScanRow > 2)
                fScanCol = 1;
        }
    }

    if (TMyIEParser::IsTableData(Element)) {
        ++fScanCol;
        const QString text = Element.InnerText();
        if (fScanTable == 1) {
            const TLOASchritt::TArt arten[] = {TLOASchritt::AirType, TLOASchritt::Qualification,
                                               TLOASchritt::Performance, TLOASchritt::Handling};
            // Table 1's rows 1 to 4 are aircraft type, qualification, performance and handling;
            // the index is the 0-based column, counted after any header cells of the row.
            if (fScanRow >= 1 && fScanRow <= 4)
                Schritt(arten[fScanRow - 1], fScanCol - 1,
                        fScanRow == 1 ? (text.isEmpty() ? QStringLiteral(" ") : text) : Marke(text));
        } else if (fScanTable == 2) {
            if (fScanCol == 2)
                Schritt(TLOASchritt::Approach, 0, text);
            else if (fScanCol == 3)
                Schritt(TLOASchritt::CMin, 0, text);
            else if (fScanCol == 4)
                Schritt(TLOASchritt::DMin, 0, text);
        } else if (fScanTable == 3 && fScanRow >= 2) {
            // Alternates start at row 2 and take the 1-based column as their index.
            Schritt(TLOASchritt::Alternate, fScanCol, text.trimmed());
        }
    }

    if (TMyIEParser::IsTableColumnHeader(Element)) {
        ++fScanCol;
        if (fScanTable == 1 && fScanRow == 1) {
            const QString text = Element.InnerText();
            Schritt(TLOASchritt::AirType, fScanCol - 1, text.isEmpty() ? QStringLiteral(" ") : text);
        } else if (fScanTable == 2) {
            Runway(Element);
        } else if (fScanTable == 3 && fScanRow >= 2) {
            Schritt(TLOASchritt::Alternate, fScanCol, Element.InnerText().trimmed());
        }
    }

    if (TMyIEParser::IsTableHeader(Element)) {
        ++fScanCol;
        if (fScanTable == 2)
            Runway(Element);
        else if (fScanTable == 3)
            Schritt(TLOASchritt::Alternate, fScanCol, Element.InnerText().trimmed());
    }

    if (TMyIEParser::IsParagraph(Element) || TMyIEParser::IsPreformattedText(Element)) {
        QString s = Element.InnerText();
        // "Fuel: 2.5 t" gives "2.5 t".
        if (s.startsWith(QLatin1String("Fuel"))) {
            Bis(s, QStringLiteral(":"));
            FLOA.Fuel = s.trimmed();
        }
        if (s.startsWith(QLatin1String("OPS")))
            Abschnitte(s, FLOA);
    }
}

bool THTMLLOAParser::SaveData()
{
    // Status is set before the checks, so it is 1 even when nothing is stored.
    FLOA.Status = 1;
    if (FLOA.Lang.isEmpty()) {
        FFehler = QStringLiteral("Die Seite %1 nennt keinen Flughafen (Überschrift fehlt). Es wurde nichts gespeichert.")
                      .arg(QFileInfo(fName).fileName());
        return false;
    }
    // The record goes into the common database; without it there is nothing
    // to write into (the page is read all the same).
    TDatacom* datacom = TDatacom::Instance();
    if (!datacom || !datacom->IsConnected()) {
        FFehler = QStringLiteral("Die Seite %1 wurde nicht gespeichert: die gemeinsame Datenbank ist nicht geöffnet.")
                      .arg(QFileInfo(fName).fileName());
        return false;
    }
    TLOA loa;
    loa.Status = FLOA.Status;
    loa.fName = FLOA.fName;
    loa.Lang = FLOA.Lang;
    loa.Kurz = FLOA.Kurz;
    loa.EmField = FLOA.EmField;
    loa.Variation = FLOA.Variation;
    loa.Fuel = FLOA.Fuel;
    loa.OPS = FLOA.OPS;
    loa.ATC = FLOA.ATC;
    loa.RST = FLOA.RST;
    loa.cfr = FLOA.cfr;
    loa.RMK = FLOA.RMK;
    // Replayed in page order, so each runway's approaches and minima follow its AddRWY, and the
    // closing empty RWY comes after the last of them.
    for (const TLOASchritt& s : FLOA.Schritte) {
        switch (s.Art) {
        case TLOASchritt::AirType: loa.SetAirType(s.Index, s.Text); break;
        case TLOASchritt::Qualification: loa.Setqualification(s.Index, s.Text); break;
        case TLOASchritt::Performance: loa.SetPerformance(s.Index, s.Text); break;
        case TLOASchritt::Handling: loa.Sethandling(s.Index, s.Text); break;
        case TLOASchritt::RWY: loa.AddRWY(s.Text); break;
        case TLOASchritt::Approach: loa.addApproach(s.Text); break;
        case TLOASchritt::CMin: loa.AddCMin(s.Text); break;
        case TLOASchritt::DMin: loa.addDMin(s.Text); break;
        case TLOASchritt::Alternate: loa.AddAlternate(s.Text, s.Index); break;
        }
    }
    loa.Speichern();
    return true;
}
