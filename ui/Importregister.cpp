#include "ui/Importregister.h"

#include "core/Pfade.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "import/BDFL.h"
#include "import/BuchungImport.h"
#include "import/IcalImport.h"
#include "import/ImpAircraft.h"
#include "import/ImpAPIDutyplan.h"
#include "import/ImpSenListe.h"
#include "import/ImpWechselkurse.h"
#include "import/ImpBlz68.h"
#include "import/ImpCSV.h"
#include "import/ImpOFFBlock.h"
#include "import/ImpTxt.h"
#include "import/LLEGImport.h"
#include "import/NetLinePDF.h"
#include "online/ImpCrewListe.h"
#include "online/SeitenImport.h"

#include <QFileInfo>
#include <QHash>

namespace {

// ---------------------------------------------------------------- the routines

QString NichtVerfuegbar(const QString& was)
{
    throw EQuarnException(was + QStringLiteral(": nicht verfügbar."));
}

// The reader's messages shown at once, each in its own box, as the reader
// found them.
TImportRoutine Gezeigt(TImportErgebnis (*aLies)(const QString&))
{
    return [aLies](const QString& f) -> QString {
        ZeigeMeldungen(aLies(f));
        return QString();
    };
}

// The reader's messages as the routine's text, shown by the command once
// every file is read.
TImportRoutine Gesammelt(TImportErgebnis (*aLies)(const QString&))
{
    return [aLies](const QString& f) { return aLies(f).Texte().join(QLatin1Char('\n')); };
}

// A record file's reader, its messages shown as the file is read.
template <typename T>
TImportRoutine Satzdatei()
{
    return [](const QString& f) -> QString {
        ZeigeMeldungen(T::CreateIt()->Einlesen(f));
        return QString();
    };
}

// A saved page that stored nothing says why (the message names the file).
TImportRoutine Seite(TImportErgebnis (*aImport)(const QString&))
{
    return [aImport](const QString& f) -> QString {
        const TImportErgebnis e = aImport(f);
        if (e.Uebernommen > 0)
            return QString();
        return !e.Meldungen.isEmpty() ? e.Texte().join(QLatin1Char('\n'))
                                      : QFileInfo(f).fileName() + QStringLiteral(": nichts übernommen.");
    };
}

// The importers that are part of this build; every other name reports
// "nicht verfügbar" (the list of NichtVerfuegbareRoutinen).
const QHash<QString, TImportRoutine>& EingebauteRoutinen()
{
    static const QHash<QString, TImportRoutine> routinen{
        {QStringLiteral("ImportIcalFile"), Gezeigt(LiesIcalFile)},
        {QStringLiteral("ImportAPIDutyplan"),
         [](const QString& f) -> QString {
             // A file that cannot be read is named at once, as it is read.
             TImportErgebnis e;
             LiesAPIDutyplanFile(f, e);
             ZeigeMeldungen(e);
             return QString();
         }},
        {QStringLiteral("ImportLLEGFile"),
         [](const QString& f) -> QString { return ImportLLEGFile(f).Texte().join(QLatin1Char('\n')); }},
        {QStringLiteral("EinlesenBuchung"), Gesammelt(EinlesenBuchung)},
        // Crew lists, seniority lists, master data and the workbooks say
        // themselves what went wrong with a file.
        {QStringLiteral("ImportCrewListFile"), Gesammelt(ImportCrewListFile)},
        {QStringLiteral("ImportSenListeCOC"), Gesammelt(ImportSenListeCOC)},
        {QStringLiteral("ImportSenListeCAB"), Gesammelt(ImportSenListeCAB)},
        {QStringLiteral("ImportStammdatenCLH"), Gesammelt(ImportStammdatenCLH)},
        {QStringLiteral("EinlesenAircraft"), Gesammelt(EinlesenAircraft)},
        {QStringLiteral("EinlesenWechselkurse"), Gesammelt(EinlesenWechselkurse)},
        // The readers that hand back their messages: shown as each file is
        // read, in the order they arose.
        {QStringLiteral("ImportBLZ68PDF"), Gezeigt(LiesBLZ68PDF)},
        {QStringLiteral("ImportBDFL"), Gezeigt(LiesBDFLFile)},
        {QStringLiteral("ImportNetLinePDF"), Gezeigt(LiesNetLinePDF)},
        // The simple record files: their messages shown as each is read.
        {QStringLiteral("TImpCSV"), Satzdatei<TImpCSV>()},
        {QStringLiteral("TImpOFFBlock"), Satzdatei<TImpOFFBlock>()},
        {QStringLiteral("TImpTxt"), Satzdatei<TImpTxt>()},
        // The logbook text is the program's own tab-separated export read back.
        {QStringLiteral("EinlesenFlugdatText"), Satzdatei<TImpTxt>()},
        {QStringLiteral("THTMLParserDatenblatt"), Seite(ImportDatenblattSeite)},
        {QStringLiteral("THTMLDelayParser"), Seite(ImportDelaySeite)},
        {QStringLiteral("THTMLParserDutyplan"), Seite(ImportDutyplanSeite)},
        {QStringLiteral("THTMLLOAParser"), Seite(ImportLOASeite)},
    };
    return routinen;
}

// What each missing importer is called towards the user.
const QHash<QString, QString>& FehlendeRoutinen()
{
    static const QHash<QString, QString> namen{
    };
    return namen;
}

QHash<QString, TImportRoutine>& Ersetzt()
{
    static QHash<QString, TImportRoutine> ersetzt;
    return ersetzt;
}

QString ProgrammOrdner()
{
    return Pfade().Programm;
}

bool IstJson(const QString& f)
{
    return QFileInfo(f).suffix().compare(QStringLiteral("json"), Qt::CaseInsensitive) == 0;
}

QString Fest(const char* name)
{
    return QString::fromLatin1(name);
}

std::function<QString(const QString&)> Immer(const char* name)
{
    return [n = QString::fromLatin1(name)](const QString&) { return n; };
}

std::function<QString(const QString&)> NetlineOderIcal()
{
    return [](const QString& f) { return Fest(IsPDF(f) ? "ImportNetLinePDF" : "ImportIcalFile"); };
}

}   // namespace

TImportRoutine ImportRoutine(const QString& aName)
{
    if (const auto it = Ersetzt().constFind(aName); it != Ersetzt().constEnd())
        return *it;
    if (const auto it = EingebauteRoutinen().constFind(aName); it != EingebauteRoutinen().constEnd())
        return *it;
    const QString was = FehlendeRoutinen().value(aName, aName);
    return [was](const QString&) { return NichtVerfuegbar(was); };
}

void SetImportRoutine(const QString& aName, TImportRoutine aRoutine)
{
    if (aRoutine)
        Ersetzt().insert(aName, std::move(aRoutine));
    else
        Ersetzt().remove(aName);
}

QStringList NichtVerfuegbareRoutinen()
{
    QStringList namen;
    for (auto it = FehlendeRoutinen().constBegin(); it != FehlendeRoutinen().constEnd(); ++it) {
        if (!Ersetzt().contains(it.key()))
            namen << it.key();
    }
    namen.sort();
    return namen;
}

const std::vector<TImportBefehl>& ImportBefehle()
{
    using N = TNachImport;
    auto ordner = [](QString TPfade::*o) { return [o] { return Pfade().*o; }; };
    static const std::vector<TImportBefehl> befehle{
        {"EinlesenAirport", ProgrammOrdner, QStringLiteral("Text|*.csv;*.txt;*.xls"), QStringLiteral("Aircraft einlesen"),
         Immer("EinlesenAircraft"), N::ResetMeldung, QStringLiteral("Aircraft einlesen")},
        {"EinlesenBDFLPlaene", ordner(&TPfade::Bdfl), QStringLiteral("BDFL|BDFL*.txt"), QStringLiteral("BDFL einlesen"),
         Immer("ImportBDFL"), N::ResetMeldung, QStringLiteral("BDFL einlesen")},
        {"EinlesenBLZ68", ProgrammOrdner, QStringLiteral("BLZ68|BLZ*.pdf"), QStringLiteral("BLZ68 einlesen"),
         Immer("ImportBLZ68PDF"), N::Meldung, QStringLiteral("BLZ68 einlesen")},
        {"EinlesenBuchung", ordner(&TPfade::Buchung), QStringLiteral("Buchung|buch*.txt"), QStringLiteral("Buchung einlesen"),
         Immer("EinlesenBuchung"), N::MeldungReset, QStringLiteral("Buchung einlesen")},
        {"EinlesenCLHStamm", ordner(&TPfade::Bdfl), QStringLiteral("CLH Stammdaten|crew*.txt*"),
         QStringLiteral("CLH Stammdaten einlesen"), Immer("ImportStammdatenCLH"), N::Nichts, QString()},
        {"EinlesenCrewListen", ordner(&TPfade::Crew), QStringLiteral("Crewliste|crew*.htm*;crewSim*.txt;crew*.json"),
         QStringLiteral("Crewliste einlesen"), Immer("ImportCrewListFile"), N::MeldungReset, QStringLiteral("Crewliste einlesen")},
        {"EinlesenCSV", ProgrammOrdner, QStringLiteral("CSV-Datei|*.csv"), QStringLiteral("CSV Einlesen"), Immer("TImpCSV"),
         N::Nichts, QString()},
        {"EinlesenDatenblaetter", ordner(&TPfade::Bdfl), QStringLiteral("Datenblatt|BCDM*.htm*"),
         QStringLiteral("Datenblatt einlesen"), Immer("THTMLParserDatenblatt"), N::Meldung, QStringLiteral("Datenblatt einlesen")},
        {"EinlesenDelay", ordner(&TPfade::Delay), QStringLiteral("Delay|Delay*.htm"), QStringLiteral("Delay einlesen"),
         Immer("THTMLDelayParser"), N::ResetMeldung, QStringLiteral("Delay einlesen")},
        {"EinlesenDutyplaene", ordner(&TPfade::Bdfl), QStringLiteral("Dutyplan|dutyplan*.json;dutyplan*.html"),
         QStringLiteral("Dutyplan einlesen"),
         [](const QString& f) { return Fest(IstJson(f) ? "ImportAPIDutyplan" : "THTMLParserDutyplan"); }, N::ResetMeldung,
         QStringLiteral("Dutyplan einlesen")},
        {"EinlesenICAL", ProgrammOrdner, QStringLiteral("ICAL Datei|*.ics"), QStringLiteral("Netline ICAL Einlesen"),
         NetlineOderIcal(), N::Reset, QString()},
        {"EinlesenLLEG", ordner(&TPfade::LLEG), QStringLiteral("LLEG|LLEG*.txt;LLEG*.json"), QStringLiteral("LLEG Einlesen"),
         Immer("ImportLLEGFile"), N::Reset, QStringLiteral("LLEG Einlesen")},
        {"EinlesenLOA", ordner(&TPfade::LOA), QStringLiteral("LOA|loa*.htm"), QStringLiteral("LOA Einlesen"),
         Immer("THTMLLOAParser"), N::Nichts, QString()},
        {"EinlesenNetLine", ProgrammOrdner, QStringLiteral("Netline PDF|*.pdf|ICAL|*.ics"), QStringLiteral("Netline (PDF) Einlesen"),
         NetlineOderIcal(), N::Reset, QString()},
        {"EinlesenOFFBlock", ProgrammOrdner, QStringLiteral("OFFBlock Textdatei|OFF*.txt"),
         QStringLiteral("OFFBlock Textdatei Einlesen"), Immer("TImpOFFBlock"), N::Reset, QString()},
        {"EinlesenSenCAB", ordner(&TPfade::Crew), QStringLiteral("Senliste|sen*.txt"), QStringLiteral("Senliste Einlesen"),
         Immer("ImportSenListeCAB"), N::Nichts, QString()},
        {"EinlesenSenListe", ordner(&TPfade::Crew), QStringLiteral("Senliste|sen*.txt"), QStringLiteral("Senliste Einlesen"),
         Immer("ImportSenListeCOC"), N::Nichts, QString()},
        {"EinlesenTXT", ProgrammOrdner, QStringLiteral("Text-Datei|*.txt"), QStringLiteral("Textdatei Einlesen"),
         Immer("TImpTxt"), N::Nichts, QString()},
        {"EinlesenWUK", ProgrammOrdner, QStringLiteral("Wechselkurse|RF*.xls"), QStringLiteral("Wechselkurse Einlesen"),
         Immer("EinlesenWechselkurse"), N::Nichts, QString()},
    };
    return befehle;
}

const TImportBefehl* FindImportBefehl(const QString& aName)
{
    for (const TImportBefehl& b : ImportBefehle()) {
        if (aName.compare(QString::fromLatin1(b.Name), Qt::CaseInsensitive) == 0)
            return &b;
    }
    return nullptr;
}

const std::vector<TImportMenueEintrag>& ImportMenue()
{
    using M = TImportMenue;
    static const std::vector<TImportMenueEintrag> eintraege{
        {M::Import, "Import ICAL (Condor/Condor Berlin)", "EinlesenICAL"},
        {M::Import, "Condor/CIB/CLH/GWI/LHI/AeroLogic PDF-Pläne einlesen", "EinlesenNetLine", Qt::Key_F5},
        {M::Import, "Exceldatei (*.xls; *.cvs)", "ImportExcel"},
        {M::Import, "Textdatei (*.txt)", "ActSonst"},
        // The logbooks of another program's Access files: all files first, then *.mdb.
        {M::Import, "Flugbuch - Access-Datenbank (alle Dateien)", "ImportExterneDatenbankenAlle"},
        {M::Import, "Flugbuch - Access-Datenbank (*.mdb)", "ImportExterneDatenbanken"},
        {M::Import, "Flugbuch - OFFBlock", "EinlesenTXT"},
        // Readers beyond the menu of old that the program has as well.
        {M::Weitere, "Crewlisten (PDF) einlesen", "EinlesenCrewListenPDF"},
        {M::Weitere, "Import BDFL...", "EinlesenBDFL"},
        {M::Weitere, "Import Textdatei...", "EinlesenText"},
        {M::Weitere, "Import OFF-Block...", "EinlesenOFFBlock"},
        {M::Weitere, "Import CSV...", "EinlesenCSV"},
        {M::Weitere, "Crewliste einlesen...", "EinlesenCrewlisten"},
        // Hidden until a CLH profile shows it (the main window's ConfigProgramforProfil).
        {M::Extras, "Stammliste CLH", "EinlesenCLHStamm"},
        {M::Manuell, "Datenblatt einlesen", "EinlesenDatenblaetter"},
        {M::Manuell, "Dutyplan Einlesen", "EinlesenDutyplaene"},
        {M::Manuell, "BDFL einlesen", "EinlesenBDFLPlaene"},
        {M::Manuell, "Crewlisten einlesen", "EinlesenCrewListen"},
        {M::Manuell, "Buchungen einlesen", "EinlesenBuchung"},
        {M::Manuell, "Delays einlesen", "EinlesenDelay"},
        {M::Manuell, "LLEG einlesen", "EinlesenLLEG"},
        {M::Manuell, "WUK einlesen", "EinlesenWUK"},
        {M::Manuell, "BLZ68 einlesen", "EinlesenBLZ68"},
        {M::Manuell, "Umläufe einlesen", "EinlesenUmlaeufe"},
        {M::Manuell, "ListOfAirport einlesen", "EinlesenLOA"},
        {M::Manuell, "Airport einlesen", "EinlesenAirport"},
        {M::Manuell, "Senioritätsliste COC einlesen", "EinlesenSenListe"},
        {M::Manuell, "Senioritätsliste CAB einlesen", "EinlesenSenCAB"},
    };
    return eintraege;
}
