/*
 * Reads the data sheet row by row. ParseElement gathers the table's title, column headers and
 * cells. The base class's TABLE and TR handling calls NewRow. NewRow writes "Table:", "Col:" and
 * "Data:" lines to fSL and, by the title, passes the row to PersoenlicheDaten, Qualifikation,
 * Simulator or Lizenz, which write into the settings. SaveData closes the last row and writes fSL
 * to dblatt.txt in the temporary folder, throwing EQuarnException when writing fails.
 */
#include "online/HTMLParserDatenblatt.h"

#include "core/Einstellungen.h"
#include "core/Hilfsfunktionen.h"
#include "core/Pfade.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "core/TextCodec.h"

#include <QDir>
#include <QSaveFile>

namespace {

// An unreadable date gives 0, which Spaeter never takes over a stored date of 0 or later.
TDateTime Datum(const QString& text)
{
    try {
        return StrToDatum(text.trimmed());
    } catch (const EQuarnException&) {
        return 0;
    }
}

TDateTime PlusJahr(TDateTime d)
{
    // "15.03.2025" gives "15.03.2026"; 0 stays 0.
    return d > 0 ? FromQDate(ToQDate(d).addMonths(12)) : 0;
}

void Spaeter(TDateTime& termin, TDateTime neu)
{
    if (neu > termin)
        termin = neu;
}

bool Beginnt(const QStringList& liste, int i, const char* text)
{
    // An index past the end counts as no match.
    return i < liste.size() && liste.at(i).startsWith(QLatin1String(text));
}

} // namespace

QString THTMLParserDatenblatt::TypSchluessel()
{
    const QString typ = AktMuster();
    // A330 becomes A340; every other type stays as it is.
    return typ == QLatin1String("A330") ? QStringLiteral("A340") : typ;
}

void THTMLParserDatenblatt::ParseElement(const TElementInfo& Element)
{
    THTMLTableParser::ParseElement(Element);
    if (TMyIEParser::IsTableColumnHeader(Element)) {
        // The first TH since the table began is its title, and every later TH is a column header.
        if (fTable.isEmpty())
            fTable = Element.InnerText();
        else
            FColHeader << Element.InnerText();
    } else if (TMyIEParser::IsTableData(Element)) {
        FData << Element.InnerText();
    }
}

void THTMLParserDatenblatt::NewRow()
{
    // Header-only rows write nothing; their headers stay for the data row that follows.
    if (FData.isEmpty())
        return;
    QString col = QStringLiteral("Col:");
    // Headers "Last name", "First name" with cells MEIER and HANS give "Col:[Last name][First
    // name]" and "Data:(MEIER)(HANS)".
    for (const QString& h : FColHeader)
        col += QLatin1Char('[') + h + QLatin1Char(']');
    QString data = QStringLiteral("Data:");
    for (const QString& d : FData)
        data += QLatin1Char('(') + d + QLatin1Char(')');
    fSL << QStringLiteral("Table:") + fTable << col << data;

    if (fTable.startsWith(QLatin1String("Personal Details")) || fTable.startsWith(QLatin1String("Basic Employ")))
        PersoenlicheDaten();
    else if (fTable.startsWith(QLatin1String("Crew Qual")))
        Qualifikation();
    else if (fTable.startsWith(QLatin1String("Crew Sim")))
        Simulator();
    else if (fTable.startsWith(QLatin1String("Crew Lic")))
        Lizenz();

    // These tables name the fields of each row in the row itself.
    for (const char* t : {"Personal Details", "Basic Employ", "Crew Passport", "Crew Qual"})
        if (fTable.startsWith(QLatin1String(t)))
            FColHeader.clear();
}

void THTMLParserDatenblatt::PersoenlicheDaten()
{
    auto& user = Einstellungen().User;
    // The name needs at least two cells. The ZUP date replaces the stored one whenever it is
    // readable, earlier or not.
    if (Beginnt(FColHeader, 0, "Last") && FData.size() >= 2) {
        user.Name = Zelle(0);
        user.Vorname = Zelle(1);
    }
    if (Beginnt(FColHeader, 1, "PK"))
        user.PKNr = Zelle(0);
    if (Beginnt(FColHeader, 0, "ZUP")) {
        const TDateTime zup = Datum(Zelle(0));
        if (zup > 0)
            Einstellungen().Termine.ZUP = zup;
    }
}

void THTMLParserDatenblatt::Qualifikation()
{
    auto& t = Einstellungen().Termine;
    const QString key = Zelle(0);
    const QString typ = TypSchluessel();
    // The date column depends on the key: MED and EH use cell 4, the CRM keys and EM_ use cell 5,
    // LPR uses cell 2, LC_ uses cell 10. With type A340, "EM_A340" sets EM1 from cell 5.
    // "EM_EMCRM" is tested before "EM_" plus type.
    if (key == QLatin1String("MED"))
        Spaeter(t.Medical, Datum(Zelle(4)));
    else if (key == QLatin1String("EH"))
        Spaeter(t.EHilfe, Datum(Zelle(4)));
    else if (key == QLatin1String("EM_EMCRM"))
        Spaeter(t.EMCRM, Datum(Zelle(5)));
    else if (key == QLatin1String("EM_TKCRM"))
        Spaeter(t.CRM, Datum(Zelle(5)));
    else if (key == QLatin1String("LPR"))
        Spaeter(t.LPR, Datum(Zelle(2)));
    else if (key == QStringLiteral("EM_") + typ)
        Spaeter(t.EM1, Datum(Zelle(5)));
    else if (key == QStringLiteral("LC_") + typ)
        Spaeter(t.LC1, Datum(Zelle(10)));
}

void THTMLParserDatenblatt::Simulator()
{
    auto& t = Einstellungen().Termine;
    const QString key = Zelle(0);
    const QString typ = TypSchluessel();
    // The sheet gives the last check; it holds for twelve months.
    if (key == QStringLiteral("FCL_") + typ || key == QStringLiteral("OPC_") + typ)
        Spaeter(t.SIM, PlusJahr(Datum(Zelle(7))));
    else if (key == QStringLiteral("REF_") + typ)
        Spaeter(t.REF, PlusJahr(Datum(Zelle(6))));
}

void THTMLParserDatenblatt::Lizenz()
{
    // The expiry is taken from cell 1, and only when the sixth header starts with "TR-IR-EXP".
    if (FColHeader.size() >= 7 && Beginnt(FColHeader, 5, "TR-IR-EXP"))
        Spaeter(Einstellungen().Termine.LIC, Datum(Zelle(1)));
}

bool THTMLParserDatenblatt::SaveData()
{
    // The page's last row has no element after it to close it.
    NewRow();
    // Empty cells make a repeated NewRow call return at once.
    FData.clear();
    // mkpath creates the temporary folder when it is missing. QSaveFile replaces the file only on
    // commit, so a failed write leaves the old protocol in place.
    QDir().mkpath(Pfade().Temp);
    const QString datei = QDir(Pfade().Temp).filePath(QStringLiteral("dblatt.txt"));
    QSaveFile f(datei);
    // The lines are joined with CRLF, and a CRLF ends the last line too.
    const QByteArray text = TextCodec::EncodeAnsiOrUtf8(fSL.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    if (!f.open(QIODevice::WriteOnly) || f.write(text) < 0 || !f.commit())
        throw EQuarnException(QStringLiteral("Das Protokoll %1 konnte nicht geschrieben werden.").arg(datei));
    return true;
}
