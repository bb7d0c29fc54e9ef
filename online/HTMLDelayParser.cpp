/*
 * Reads a leg page's delay codes and stores them as the leg's remark. ParseElement flattens rows
 * and cells into fSL, and Analyse finds up to three entries at fixed distances from marker cells.
 * LegAusName takes the duty day and flight number from the file name. SaveData runs these in that
 * order before calling the logbook service.
 */
#include "online/HTMLDelayParser.h"

#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "model/FlugbuchService.h"

#include <QFileInfo>

namespace {

const QChar Trenner(6);

// The text after the first tab; empty without one.
QString NachTab(const QString& s)
{
    const qsizetype i = s.indexOf(QLatin1Char('\t'));
    return i < 0 ? QString() : s.mid(i + 1);
}

// Thrown by Analyse's line accessor when a rule reaches past the list, so one catch ends the whole
// scan.
struct TUeberEnde {};

} // namespace

void THTMLDelayParser::ResetData()
{
    THTMLStatusParser::ResetData();
    fDel1.clear();
    fDel2.clear();
    fDel3.clear();
    // Cleared so that a page without codes does not keep the previous page's entries or error.
    FFehler.clear();
}

void THTMLDelayParser::ParseElement(const TElementInfo& Element)
{
    if (TMyIEParser::IsTableRow(Element)) {
        fSL << QStringLiteral("Row\t") + Element.InnerText();
        fScanCol = 0;
    } else if (TMyIEParser::IsTableData(Element)) {
        fSL << QString::number(fScanCol) + QLatin1Char('\t') + Element.InnerText();
        ++fScanCol;
    }
}

bool THTMLDelayParser::Analyse()
{
    QString d1, d2, d3;
    // A read past the end aborts the scan, but entries found before it are still kept; only the
    // result turns false.
    const auto zeile = [this](qsizetype i) -> const QString& {
        if (i >= fSL.size())
            throw TUeberEnde{};
        return fSL.at(i);
    };
    bool ok = true;
    try {
        for (qsizetype i = 0; i < fSL.size(); ++i) {
            const QString zelle = NachTab(fSL.at(i));
            if (zelle == QLatin1String("DEPT")) {
                // Example: "0\tDEPT" at i and "4\tDEL" at i+5 take lines i+6 to i+8 as the three
                // entries; a later match overwrites an earlier one.
                if (NachTab(zeile(i + 5)) == QLatin1String("DEL")) {
                    d1 = zeile(i + 6).trimmed();
                    d2 = zeile(i + 7).trimmed();
                    d3 = zeile(i + 8).trimmed();
                }
            }
            const QString gross = zelle.toUpper();
            if (gross.contains(QLatin1String("DELAY 1")))
                d1 = zeile(i + 4).trimmed();
            if (gross.contains(QLatin1String("DELAY 2"))) {
                d2 = zeile(i + 3).trimmed();
                if (d2.startsWith(QLatin1String("Row")))
                    d2 = zeile(i + 2).trimmed();
            }
        }
    } catch (const TUeberEnde&) {
        ok = false;
    }
    // A trimmed line lost the tab of an empty cell: such an entry is empty.
    fDel1 = NachTab(d1);
    fDel2 = NachTab(d2);
    fDel3 = NachTab(d3);
    return ok;
}

QString THTMLDelayParser::DelayText() const
{
    QString s = fDel1 + Trenner + fDel2 + Trenner + fDel3;
    // Entries "12", "", "" give "12"; entries "", "93", "" give chr(6) "93", so a leading empty
    // entry keeps its place.
    while (s.endsWith(Trenner))
        s.chop(1);
    return s;
}

bool THTMLDelayParser::LegAusName(const QString& aFileName, TDateTime& aTag, QString& aFlugNr)
{
    const QString name = QFileInfo(aFileName).fileName();
    if (!name.startsWith(QLatin1String("Delay")) || name.size() < 11)
        return false;
    try {
        // For "Delay240702_LH400_FRA.htm" this passes "02.07.24", read against today's date.
        aTag = StrToDatumRef(name.mid(9, 2) + QLatin1Char('.') + name.mid(7, 2) + QLatin1Char('.') + name.mid(5, 2),
                             Clock::Date());
    } catch (const EQuarnException&) {
        return false;
    }
    if (aTag <= 0)
        return false;
    QString rest = StrAfter(QStringLiteral("_"), name);
    rest = rest.left(rest.indexOf(QLatin1Char('.')) < 0 ? rest.size() : rest.indexOf(QLatin1Char('.')));
    // A rest of "LH400_FRA.htm" is cut at the first '.' and then at the first '_', giving "LH400".
    aFlugNr = rest.left(rest.indexOf(QLatin1Char('_')) < 0 ? rest.size() : rest.indexOf(QLatin1Char('_')));
    return true;
}

bool THTMLDelayParser::SaveData()
{
    if (!Analyse())
        return false;
    TDateTime tag = 0;
    QString flugNr;
    if (!LegAusName(fName, tag, flugNr))
        return false;
    const TLegDatenErgebnis e = TFlugbuchService::SpeichereDelay(flugNr, tag, DelayText());
    FFehler = e.Fehler;
    return e.Gespeichert;
}
