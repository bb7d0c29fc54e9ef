/*
 * Maps import routine names to reader functions and describes each import command and menu entry
 * in static tables built on first use. ImportRoutine looks a name up first among the routines set
 * through SetImportRoutine, then among the built-in ones. An unknown name yields a routine that
 * throws "nicht verfügbar" only when it is called. ImportBefehle gives each command its folder,
 * file filter and caption, a function that chooses a routine name per file, the step that follows,
 * and how messages are reported. FindImportBefehl finds a command by its name, and ImportMenue
 * lists the captions under which menus offer the commands.
 */
#include "ui/Importregister.h"

#include "core/Pfade.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "import/BCRLPDFEinlesen.h"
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
#include "import/Einlesen.h"
#include "import/LLEGImport.h"
#include "import/NetLinePDF.h"
#include "online/ImpCrewListe.h"
#include "online/SeitenImport.h"

#include <QFileInfo>
#include <QHash>

namespace {

// ---------------------------------------------------------------- the routines

TImportErgebnis NichtVerfuegbar(const QString& was)
{
    // The return type lets this stand wherever a routine's result is expected; in fact it always
    // throws, with was followed by ": nicht verfügbar.".
    throw EQuarnException(was + QStringLiteral(": nicht verfügbar."));
}

// A reader that fills the result it is given.
TImportErgebnis Gefuellt(const std::function<void(TImportErgebnis&)>& aLies)
{
    // Adapts readers that fill an out-parameter to the TImportRoutine shape, starting from an
    // empty result each time.
    TImportErgebnis e;
    aLies(e);
    return e;
}

// A record file's reader.
template <typename T>
TImportRoutine Satzdatei()
{
    // For example, Satzdatei<TImpCSV>() gives a routine that calls
    // TImpCSV::CreateIt()->Einlesen(file) afresh for each file.
    return [](const QString& f) { return T::CreateIt()->Einlesen(f); };
}

// The importers that are part of this build; every other name reports
// "nicht verfügbar" (the list of NichtVerfuegbareRoutinen).
const QHash<QString, TImportRoutine>& EingebauteRoutinen()
{
    using S = const QString&;
    // The keys are the routine names that the commands in ImportBefehle choose. TImpTxt serves
    // both "TImpTxt" and "EinlesenFlugdatText".
    static const QHash<QString, TImportRoutine> routinen{
        {QStringLiteral("ImportIcalFile"), LiesIcalFile},
        {QStringLiteral("ImportNetLinePDF"), LiesNetLinePDF},
        {QStringLiteral("ImportBLZ68PDF"), LiesBLZ68PDF},
        {QStringLiteral("ImportBDFL"), LiesBDFLFile},
        {QStringLiteral("TImpCSV"), Satzdatei<TImpCSV>()},
        {QStringLiteral("TImpOFFBlock"), Satzdatei<TImpOFFBlock>()},
        {QStringLiteral("TImpTxt"), Satzdatei<TImpTxt>()},
        // The logbook text is the program's own tab-separated export read back.
        {QStringLiteral("EinlesenFlugdatText"), Satzdatei<TImpTxt>()},
        {QStringLiteral("ImportAPIDutyplan"),
         [](S f) { return Gefuellt([&](TImportErgebnis& e) { LiesAPIDutyplanFile(f, e); }); }},
        {QStringLiteral("ImportBCRLPDF"),
         [](S f) { return Gefuellt([&](TImportErgebnis& e) { LiesBCRLPDF(f, false, e); }); }},
        {QStringLiteral("ImportLLEGFile"), ImportLLEGFile},
        {QStringLiteral("EinlesenBuchung"),
         [](S f) {
             // A file that cannot be read is named like one without
             // figures, and the next file is read all the same.
             try {
                 // The catch turns a reading error into a result that carries the message, so a
                 // command reading several files goes on to the next one.
                 return EinlesenBuchung(f);
             } catch (const EQuarnException& x) {
                 TImportErgebnis e;
                 e.Melde(x.Message());
                 return e;
             }
         }},
        {QStringLiteral("EinlesenCrewliste"), [](S f) { return EinlesenCrewliste(f, true); }},
        {QStringLiteral("EinlesenSimCrewliste"), EinlesenSimCrewliste},
        {QStringLiteral("ImportCrewListFile"), ImportCrewListFile},
        {QStringLiteral("ImportSenListeCOC"), ImportSenListeCOC},
        {QStringLiteral("ImportSenListeCAB"), ImportSenListeCAB},
        {QStringLiteral("ImportStammdatenCLH"), ImportStammdatenCLH},
        {QStringLiteral("EinlesenAircraft"), EinlesenAircraft},
        {QStringLiteral("EinlesenWechselkurse"), EinlesenWechselkurse},
        {QStringLiteral("THTMLParserDatenblatt"), ImportDatenblattSeite},
        {QStringLiteral("THTMLDelayParser"), ImportDelaySeite},
        {QStringLiteral("THTMLParserDutyplan"), ImportDutyplanSeite},
        {QStringLiteral("THTMLLOAParser"), ImportLOASeite},
    };
    return routinen;
}

// What each missing importer is called towards the user.
const QHash<QString, QString>& FehlendeRoutinen()
{
    // ImportRoutine and NichtVerfuegbareRoutinen read this table; a name without an entry is shown
    // to the user as itself.
    static const QHash<QString, QString> namen{
    };
    return namen;
}

QHash<QString, TImportRoutine>& Ersetzt()
{
    // Holds the routines set at run time. It is created on first use and outlives every lookup.
    static QHash<QString, TImportRoutine> ersetzt;
    return ersetzt;
}

QString ProgrammOrdner()
{
    // Pfade() is read at each call, so a changed program folder applies to the next command.
    return Pfade().Programm;
}

bool IstJson(const QString& f)
{
    // QFileInfo::suffix takes the part after the last dot, so "plan.JSON" gives true and
    // "plan.json.bak" gives false.
    return QFileInfo(f).suffix().compare(QStringLiteral("json"), Qt::CaseInsensitive) == 0;
}

QString Fest(const char* name)
{
    return QString::fromLatin1(name);
}

std::function<QString(const QString&)> Immer(const char* name)
{
    // The name is converted once when the selector is made; the file name is ignored.
    return [n = QString::fromLatin1(name)](const QString&) { return n; };
}

std::function<QString(const QString&)> NetlineOderIcal()
{
    // "mai.pdf" chooses ImportNetLinePDF; "mai.ics", or any file IsPDF rejects, chooses
    // ImportIcalFile.
    return [](const QString& f) { return Fest(IsPDF(f) ? "ImportNetLinePDF" : "ImportIcalFile"); };
}

// A simulator's crew list names itself: "crewSIM_0712.txt".
std::function<QString(const QString&)> SimOderCrewliste()
{
    return [](const QString& f) {
        // Only the file name is checked, not the folder, and case is ignored, so
        // "crewSIM_0712.txt" and "crewsim.txt" both go to EinlesenSimCrewliste.
        return Fest(QFileInfo(f).fileName().contains(QLatin1String("SIM"), Qt::CaseInsensitive) ? "EinlesenSimCrewliste"
                                                                                                 : "EinlesenCrewliste");
    };
}

// Every file's messages shown as it is read.
bool JedeDatei(const QString&)
{
    // Used as Sofort, it answers true for every file.
    return true;
}

}   // namespace

TImportRoutine ImportRoutine(const QString& aName)
{
    // Overrides are checked first, so a routine set through SetImportRoutine replaces a built-in
    // one of the same name.
    if (const auto it = Ersetzt().constFind(aName); it != Ersetzt().constEnd())
        return *it;
    if (const auto it = EingebauteRoutinen().constFind(aName); it != EingebauteRoutinen().constEnd())
        return *it;
    const QString was = FehlendeRoutinen().value(aName, aName);
    // The lookup always returns something callable; the error comes only when the routine is run
    // on a file.
    return [was](const QString&) { return NichtVerfuegbar(was); };
}

void SetImportRoutine(const QString& aName, TImportRoutine aRoutine)
{
    // An empty function removes the override, so the built-in routine, or the "nicht verfügbar"
    // one, applies again.
    if (aRoutine)
        Ersetzt().insert(aName, std::move(aRoutine));
    else
        Ersetzt().remove(aName);
}

QStringList NichtVerfuegbareRoutinen()
{
    QStringList namen;
    // Names that have an override count as available and are left out; the rest are returned
    // sorted.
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
    using B = TImportBericht;
    using Wahl = std::function<QString(const QString&)>;
    // Given a pointer to a TPfade member, returns a function that reads Pfade() when the command
    // runs, not when the table is built.
    auto ordner = [](QString TPfade::*o) { return [o] { return Pfade().*o; }; };
    auto text = [](const char* t) { return QString::fromUtf8(t); };
    // Rosters and record files: every file's messages shown as it is read,
    // then the rebuild (also when the dialog was cancelled); an error that
    // stops the command has a box captioned aFehler.
    auto sofort = [text](const char* name, std::function<QString()> o, const char* filter, const char* titel,
                         Wahl routine, const char* fehler) {
        return TImportBefehl{.Name = name, .Ordner = std::move(o), .Filter = text(filter), .Titel = text(titel),
                             .Routine = std::move(routine), .Nach = N::Reset, .Sofort = JedeDatei,
                             .FehlerTitel = text(fehler), .AuchOhneDateien = true};
    };
    // Pages, leg logs and booking figures: the rebuild, then
    // "n von m Dateien übernommen." and what went wrong, one a line, an
    // error that stopped the command last.
    auto zusammengefasst = [text](const char* name, std::function<QString()> o, const char* filter, const char* titel,
                                  const char* routine, B bericht = B::Zusammenfassung) {
        return TImportBefehl{.Name = name, .Ordner = std::move(o), .Filter = text(filter), .Titel = text(titel),
                             .Routine = Immer(routine), .Nach = N::Reset, .Bericht = bericht};
    };
    // Workbooks, lists and master data: what the files had to say, one a
    // line after them; an error that stops the command has its own box.
    auto gesammelt = [text](const char* name, std::function<QString()> o, const char* filter, const char* titel,
                            const char* routine, N nach = N::Nichts) {
        return TImportBefehl{.Name = name, .Ordner = std::move(o), .Filter = text(filter), .Titel = text(titel),
                             .Routine = Immer(routine), .Nach = nach,
                             .MeldungTitel = nach == N::Nichts ? QString() : text(titel), .FehlerTitel = text(titel)};
    };
    // Built once on the first call. Designated initializers must follow TImportBefehl's member
    // order, and fields left out keep their defaults. For "EinlesenDutyplaene", Sofort is IstJson,
    // so JSON files report as they are read and HTML pages report after all files.
    static const std::vector<TImportBefehl> befehle{
        gesammelt("EinlesenAirport", ProgrammOrdner, "Text|*.csv;*.txt;*.xls", "Aircraft einlesen",
                  "EinlesenAircraft", N::ResetMeldung),
        sofort("EinlesenBDFL", ordner(&TPfade::Bdfl), "BDFL Datei|*.txt", "BDFL Import", Immer("ImportBDFL"),
               "BDFL Import"),
        {.Name = "EinlesenBDFLPlaene", .Ordner = ordner(&TPfade::Bdfl), .Filter = text("BDFL|BDFL*.txt"),
         .Titel = text("BDFL einlesen"), .Routine = Immer("ImportBDFL"), .Nach = N::ResetMeldung,
         .MeldungTitel = text("BDFL einlesen"), .Sofort = JedeDatei, .FehlerTitel = text("BDFL einlesen")},
        // Its progress says "Datenblatt einlesen", as it always has; "Fertig"
        // comes even when the dialog was cancelled.
        {.Name = "EinlesenBLZ68", .Ordner = ProgrammOrdner, .Filter = text("BLZ68|BLZ*.pdf"),
         .Titel = text("Datenblatt einlesen"), .Routine = Immer("ImportBLZ68PDF"), .Nach = N::Meldung,
         .MeldungTitel = text("BLZ68 einlesen"), .Sofort = JedeDatei, .FehlerTitel = text("BLZ68 einlesen"),
         .AuchOhneDateien = true},
        zusammengefasst("EinlesenBuchung", ordner(&TPfade::Buchung), "Buchung|buch*.txt", "Buchung einlesen",
                        "EinlesenBuchung"),
        gesammelt("EinlesenCLHStamm", ordner(&TPfade::Bdfl), "CLH Stammdaten|crew*.txt*", "CLH Stammdaten einlesen",
                  "ImportStammdatenCLH"),
        gesammelt("EinlesenCrewListen", ordner(&TPfade::Crew), "Crewliste|crew*.htm*;crewSim*.txt;crew*.json",
                  "Crewliste einlesen", "ImportCrewListFile", N::MeldungReset),
        sofort("EinlesenCrewlisten", ordner(&TPfade::Crew), "Crewliste|*.txt", "Crewliste", SimOderCrewliste(),
               "Crewliste"),
        {.Name = "EinlesenCrewListenPDF", .Ordner = ordner(&TPfade::Crew), .Filter = text("Crewliste PDF|*.pdf"),
         .Titel = text("Crewliste einlesen"), .Routine = Immer("ImportBCRLPDF"), .Nach = N::MeldungReset,
         .MeldungTitel = text("Crewliste einlesen"), .Sofort = JedeDatei, .FehlerTitel = text("Crewliste einlesen"),
         .AuchOhneDateien = true},
        // A CSV record file is read, not stored: no rebuild follows it.
        {.Name = "EinlesenCSV", .Ordner = ProgrammOrdner, .Filter = text("CSV-Datei|*.csv"),
         .Titel = text("CSV Einlesen"), .Routine = Immer("TImpCSV"), .Sofort = JedeDatei,
         .FehlerTitel = text("CSV Einlesen")},
        zusammengefasst("EinlesenDatenblaetter", ordner(&TPfade::Bdfl), "Datenblatt|BCDM*.htm*",
                        "Datenblatt einlesen", "THTMLParserDatenblatt"),
        zusammengefasst("EinlesenDelay", ordner(&TPfade::Delay), "Delay|Delay*.htm", "Delay einlesen",
                        "THTMLDelayParser"),
        // A crew-API file's trouble is named as it is read, a page's after
        // the files, under the command's caption.
        {.Name = "EinlesenDutyplaene", .Ordner = ordner(&TPfade::Bdfl),
         .Filter = text("Dutyplan|dutyplan*.json;dutyplan*.html"), .Titel = text("Dutyplan einlesen"),
         .Routine = [](const QString& f) { return Fest(IstJson(f) ? "ImportAPIDutyplan" : "THTMLParserDutyplan"); },
         .Nach = N::Reset, .Sofort = IstJson, .Bericht = B::TitelUndZeilen, .BerichtTitel = text("Import")},
        sofort("EinlesenICAL", ProgrammOrdner, "ICAL Datei|*.ics", "Netline ICAL Einlesen", NetlineOderIcal(),
               "ICAL Import"),
        // Said only when a file gave nothing.
        zusammengefasst("EinlesenLLEG", ordner(&TPfade::LLEG), "LLEG|LLEG*.txt;LLEG*.json", "LLEG Einlesen",
                        "ImportLLEGFile", B::ZusammenfassungBeiFehlern),
        zusammengefasst("EinlesenLOA", ordner(&TPfade::LOA), "LOA|loa*.htm", "LOA Einlesen", "THTMLLOAParser"),
        sofort("EinlesenNetLine", ProgrammOrdner, "Netline PDF|*.pdf|ICAL|*.ics", "Netline (PDF) Einlesen",
               NetlineOderIcal(), "Dienstplan"),
        sofort("EinlesenOFFBlock", ProgrammOrdner, "OFFBlock Textdatei|OFF*.txt", "OFFBlock Textdatei Einlesen",
               Immer("TImpOFFBlock"), "OFFBlock Textdatei Einlesen"),
        gesammelt("EinlesenSenCAB", ordner(&TPfade::Crew), "Senliste|sen*.txt", "Senliste Einlesen",
                  "ImportSenListeCAB"),
        gesammelt("EinlesenSenListe", ordner(&TPfade::Crew), "Senliste|sen*.txt", "Senliste Einlesen",
                  "ImportSenListeCOC"),
        sofort("EinlesenText", ProgrammOrdner, "Textdatei|*.txt", "Import", Immer("TImpTxt"), "Import"),
        {.Name = "EinlesenTXT", .Ordner = ProgrammOrdner, .Filter = text("Text-Datei|*.txt"),
         .Titel = text("Textdatei Einlesen"), .Routine = Immer("TImpTxt"), .Sofort = JedeDatei,
         .FehlerTitel = text("Textdatei Einlesen")},
        gesammelt("EinlesenWUK", ProgrammOrdner, "Wechselkurse|RF*.xls", "Wechselkurse Einlesen",
                  "EinlesenWechselkurse"),
    };
    return befehle;
}

const TImportBefehl* FindImportBefehl(const QString& aName)
{
    // A linear search returns the first command whose Name matches. The pointer refers into the
    // static table and stays valid for the program's lifetime; an unknown name gives nullptr.
    for (const TImportBefehl& b : ImportBefehle()) {
        if (aName == QLatin1String(b.Name))
            return &b;
    }
    return nullptr;
}

const std::vector<TImportMenueEintrag>& ImportMenue()
{
    using M = TImportMenue;
    // Each entry names its menu, its caption and the command name, plus an optional shortcut key.
    // Only one entry has a shortcut, F5.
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
