#include "ui/MainViewModel.h"

#include "core/Aktuell.h"
#include "core/BackupFile.h"
#include "core/DateiErsetzung.h"
#include "core/Einstellungen.h"
#include "core/Einstellungsdatei.h"
#include "core/FormatSettings.h"
#include "core/PrivDatabase.h"
#include "core/DialogService.h"
#include "core/Hilfsfunktionen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "core/ProgressViewModel.h"
#include "core/QuarnException.h"
#include "core/ViewFactory.h"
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
#include "online/SeitenImport.h"
#include "model/DataPriv.h"
#include "model/FlugbuchService.h"
#include "model/FlugbuchPruefung.h"
#include "model/Rebuild.h"
#include "model/UmlObj.h"
#include "online/ImpCrewListe.h"
#include "reports/DruckUmlaufViewModel.h"
#include "ui/BrowserViewmodel.h"
#include "ui/EinstellViewModel.h"
#include "ui/EventEintragViewModel.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QHash>

#include <memory>

namespace {

// ---------------------------------------------------------------- the routines

QString NichtVerfuegbar(const QString& was)
{
    throw EQuarnException(was + QStringLiteral(": nicht verfügbar."));
}

TImportRoutine Stumm(std::function<void(const QString&)> aImport)
{
    return [aImport = std::move(aImport)](const QString& f) -> QString {
        aImport(f);
        return QString();
    };
}

// A saved page that stored nothing says why (the message names the file).
TImportRoutine Seite(TSeitenImportErgebnis (*aImport)(const QString&))
{
    return [aImport](const QString& f) -> QString {
        const TSeitenImportErgebnis e = aImport(f);
        if (e.Gespeichert)
            return QString();
        return !e.Meldung.isEmpty() ? e.Meldung : QFileInfo(f).fileName() + QStringLiteral(": nichts übernommen.");
    };
}

// The importers that are part of this build; every other name reports
// "nicht verfügbar" (the list of NichtVerfuegbareRoutinen).
const QHash<QString, TImportRoutine>& EingebauteRoutinen()
{
    static const QHash<QString, TImportRoutine> routinen{
        {QStringLiteral("ImportIcalFile"),
         [](const QString& f) -> QString {
             ImportIcalFile(f);
             return QString();
         }},
        {QStringLiteral("ImportAPIDutyplan"),
         [](const QString& f) -> QString {
             // A file that cannot be read has been named by the import.
             ImportAPIDutyplanFile(f);
             return QString();
         }},
        {QStringLiteral("ImportLLEGFile"),
         [](const QString& f) -> QString {
             const TLLEGImportErgebnis e = ImportLLEGFile(f);
             QStringList text;
             if (!e.Gespeichert && !e.Meldung.isEmpty())
                 text << e.Meldung;
             for (const QString& h : e.Hinweise)
                 text << QFileInfo(f).fileName() + QStringLiteral(", ") + h;
             return text.join(QLatin1Char('\n'));
         }},
        {QStringLiteral("EinlesenBuchung"),
         [](const QString& f) -> QString {
             if (EinlesenBuchung(f))
                 return QString();
             return QFileInfo(f).fileName() + QStringLiteral(": keine Buchungszahlen übernommen.");
         }},
        // Crew lists, seniority lists, master data and the workbooks say
        // themselves what went wrong with a file.
        {QStringLiteral("ImportCrewListFile"), ImportCrewListFile},
        {QStringLiteral("ImportSenListeCOC"), ImportSenListeCOC},
        {QStringLiteral("ImportSenListeCAB"), ImportSenListeCAB},
        {QStringLiteral("ImportStammdatenCLH"), ImportStammdatenCLH},
        {QStringLiteral("EinlesenAircraft"), EinlesenAircraft},
        {QStringLiteral("EinlesenWechselkurse"), EinlesenWechselkurse},
        // These importers tell the user themselves what they read.
        {QStringLiteral("ImportBDFL"), Stumm([](const QString& f) { ImportBDFLFile(f); })},
        {QStringLiteral("ImportBLZ68PDF"), Stumm([](const QString& f) { ImportBLZ68PDF(f); })},
        {QStringLiteral("ImportNetLinePDF"), Stumm([](const QString& f) { ImportNetLinePDF(f); })},
        {QStringLiteral("TImpCSV"), Stumm([](const QString& f) { TImpCSV::CreateIt()->Import(f); })},
        {QStringLiteral("TImpOFFBlock"), Stumm([](const QString& f) { TImpOFFBlock::CreateIt()->Import(f); })},
        {QStringLiteral("TImpTxt"), Stumm([](const QString& f) { TImpTxt::CreateIt()->Import(f); })},
        // The logbook text is the program's own tab-separated export read back.
        {QStringLiteral("EinlesenFlugdatText"), Stumm([](const QString& f) { TImpTxt::CreateIt()->Import(f); })},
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

std::function<void(const QString&)>& LayoverAnzeige()
{
    static std::function<void(const QString&)> anzeige;
    return anzeige;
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

// ---------------------------------------------------------------- TMainViewModel

TMainViewModel::TMainViewModel(QObject* parent) : TViewModelBase(parent)
{
    connect(&Aktuell(), &TAktuell::AktDayChanged, this, [this] { SetAktMonth(Aktuell().AktDay()); });
}

void TMainViewModel::SetAktMonth(TDateTime value)
{
    FAktMonth = value;
    Refresh();
}

QStringList TMainViewModel::EinlesenDateien(const QString& aCaption, const QStringList& aFiles,
                                           const TImportRoutine& aRoutine)
{
    QStringList hinweise;
    if (aFiles.isEmpty())
        return hinweise;
    auto* vm = new TProgressViewModel;
    std::shared_ptr<IMyViewOf<TProgressViewModel>> view;
    std::unique_ptr<TProgressViewModel> own;
    if (FindViewClass(QStringLiteral("ProgressView")))
        view = CreateView<TProgressViewModel>(QStringLiteral("ProgressView"), nullptr, vm, true);
    else
        own.reset(vm);
    vm->SetTitel(aCaption);
    vm->SetMax(int(aFiles.size()));
    vm->SetVisible(true);
    for (const QString& file : aFiles) {
        const QString hinweis = aRoutine(file);
        if (!hinweis.isEmpty())
            hinweise << hinweis;
        vm->SetDetail(QFileInfo(file).fileName());
        vm->SetPposition(vm->Pposition() + 1);
    }
    vm->SetVisible(false);
    return hinweise;
}

bool TMainViewModel::Einlesen(const QString& aName)
{
    const TImportBefehl* b = FindImportBefehl(aName);
    if (!b)
        return false;
    const QStringList files = TDialogService::OpenDialog(b->Ordner(), b->Filter);
    // Nothing chosen, nothing read: no "Fertig" for it.
    if (files.isEmpty())
        return true;
    const QString titel = b->MeldungTitel.isEmpty() ? b->Titel : b->MeldungTitel;
    try {
        const QStringList hinweise = EinlesenDateien(b->Titel, files, [b](const QString& f) {
            return ImportRoutine(b->Routine(f))(f);
        });
        auto fertig = [&] { TDialogService::Meldung(QStringLiteral("Fertig"), b->MeldungTitel); };
        switch (b->Nach) {
        case TNachImport::Nichts: break;
        case TNachImport::Reset: Flugbuchreset(); break;
        case TNachImport::Meldung: fertig(); break;
        case TNachImport::ResetMeldung: Flugbuchreset(); fertig(); break;
        case TNachImport::MeldungReset: fertig(); Flugbuchreset(); break;
        }
        if (!hinweise.isEmpty())
            TDialogService::Meldung(hinweise.join(QLatin1Char('\n')), titel);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), titel);
        // What the files before the failing one stored is rebuilt all the same.
        Flugbuchreset();
    }
    return true;
}

void TMainViewModel::Flugbuchreset()
{
    const TDateTime lm = Aktuell().LastModified();
    if (lm != 0 || TFlugbuchService::OffenerNeuaufbau() > 0)
        Flugbuchreset(lm > 0 ? lm : TFlugbuchService::OffenerNeuaufbau());
}

void TMainViewModel::Flugbuchreset(TDateTime aDate)
{
    if (fresetting)
        return;
    FCurrentUml = nullptr;
    fresetting = true;
    try {
        if (Aktuell().LastModified() >= 0) {
            if (aDate == 0)
                RebuildEinsaetze(false, 0);
            else
                TFlugbuchService::Neuaufbau(false, aDate);
        }
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Einsätze"));
    }
    fresetting = false;
}

void TMainViewModel::FlugbuchPruefen()
{
    if (!TDialogService::JaNein(QStringLiteral("Flugbuch auf Fehler überprüfen und korrigieren?"),
                                QStringLiteral("Flugbuch prüfen")))
        return;
    if (fresetting)
        return;
    fresetting = true;
    FCurrentUml = nullptr;
    try {
        if (FlugbuchPruefungAusfuehren())
            TDialogService::Meldung(QStringLiteral("Flugbuch überprüft."), QStringLiteral("Flugbuch prüfen"));
        else
            TDialogService::Meldung(QStringLiteral("Das Flugbuch konnte nicht vollständig geprüft werden."),
                                    QStringLiteral("Flugbuch prüfen"));
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Flugbuch prüfen"));
    }
    fresetting = false;
}

bool TMainViewModel::DatenbankOhneVersion() const
{
    // A new, empty logbook has nothing to check yet: it is asked for once it holds rows.
    TPrivDatabase* db = TPrivDatabase::Instance();
    return db && db->IsConnected() && db->Version() <= 0 && TFlugbuchService::HatZeilen();
}

void TMainViewModel::DruckUmlauf(const TUmlObj* aUml)
{
    auto* vm = new TDruckUmlaufViewModel;
    try {
        if (aUml)
            vm->UmlaufWaehlen(*aUml);
        auto view = CreateView<TDruckUmlaufViewModel>(QStringLiteral("UmlaufDruck"), nullptr, vm, true);
        view->ExecuteModal();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Zodavi drucken"));
    }
}

void TMainViewModel::Einstellung(int aTab)
{
    auto* vm = new TEinstellViewModel;
    vm->SetaTab(aTab);
    try {
        auto view = CreateView<TEinstellViewModel>(QStringLiteral("EinstellView"), nullptr, vm, true);
        view->ExecuteModal();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Einstellungen"));
    }
}

void TMainViewModel::ShowAddEvent(int aIndex)
{
    auto* vm = new TEventEintragViewModel;
    vm->EinlesenTyp(aIndex + 2);
    try {
        auto view = CreateView<TEventEintragViewModel>(QStringLiteral("EventEntragView"), nullptr, vm, true);
        view->ExecuteModal();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Flugbuch Eintrag"));
    }
}

void TMainViewModel::ShowHistory()
{
    auto* vm = new TBrowserViewmodel;
    vm->SetFilename(QStringLiteral("history.html"));
    vm->SetTitle(QStringLiteral("Version History..."));
    try {
        auto view = CreateView<TBrowserViewmodel>(QStringLiteral("BrowserView"), nullptr, vm, true);
        view->ExecuteModal();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Info"));
    }
}

void TMainViewModel::SetLayoverAnzeige(std::function<void(const QString&)> aAnzeige)
{
    LayoverAnzeige() = std::move(aAnzeige);
}

void TMainViewModel::ShowLayover(const QString& aName)
{
    if (LayoverAnzeige())
        LayoverAnzeige()(aName);
    else
        TDialogService::Meldung(QStringLiteral("Layover-Info: nicht verfügbar."), QStringLiteral("Layover-Info"));
}

void TMainViewModel::ShowNextLayover()
{
    const QString name = DataPriv() ? DataPriv()->NextLayover() : QString();
    TMyMessageManager::Instance().Send<TLayoverMessage>(this, TLayoverState::ly_Show, name);
}

void TMainViewModel::EinlesenFlugbuch()
{
    if (!TDialogService::JaNein(QStringLiteral("Altes Flugbuch wird gelöscht !\rWeiter ?"), QStringLiteral("Flugbuch importieren")))
        return;
    const QStringList files = TDialogService::OpenDialog(Pfade().Programm, QStringLiteral("Text|*.txt"));
    if (files.isEmpty())
        return;
    try {
        ImportRoutine(QStringLiteral("EinlesenFlugdatText"))(files.first());
        Flugbuchreset(0);
        TDialogService::Meldung(QStringLiteral("Flugbuch importiert"), QStringLiteral("Flugbuch"));
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Flugbuch"));
    }
}

QString TMainViewModel::GetBackupName(TDateTime aHeute)
{
    int jahr = 0, monat = 0, tag = 0;
    DecodeDate(aHeute, jahr, monat, tag);
    return QStringLiteral("backupquarn%1%2%3.qv")
        .arg(jahr % 100, 2, 10, QLatin1Char('0'))
        .arg(monat, 2, 10, QLatin1Char('0'))
        .arg(tag, 2, 10, QLatin1Char('0'));
}

bool TMainViewModel::FlugbuchSichern(const QString& aOrdner)
{
    bool ok = false;
    TPrivDatabase* db = TPrivDatabase::Instance();
    try {
        if (!QDir().mkpath(aOrdner))
            throw EQuarnException(QStringLiteral("Das Verzeichnis ") + QDir::toNativeSeparators(aOrdner)
                                  + QStringLiteral(" kann nicht angelegt werden."));
        // The archive reads the database file itself: everything must be in
        // it, and no other thread may write while it is read.
        db->DisconnectEverywhere();
        TBackupFile backup;
        backup.BackupTitle = QStringLiteral("Quarnlog");
        backup.CompressionLevel = TCompressionLevel::clFastest;
        const QStringList liste{QDir(Pfade().Data).filePath(QStringLiteral("quarnpers*.*")),
                                QDir(Pfade().Programm).filePath(QStringLiteral("Zodavi.ini"))};
        ok = backup.Backup(liste, QDir(aOrdner).filePath(GetBackupName(Clock::Date())));
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Fehler"));
    }
    db->connectdatabase();
    if (ok) {
        Einstellungen().Speichern.Datum = Clock::Date();
        TDialogService::Meldung(QStringLiteral("Flugbuch gesichert !"), QStringLiteral("Sicherung"));
    } else {
        TDialogService::Meldung(QStringLiteral("Flugbuch NICHT gesichert !!!"), QStringLiteral("Fehler"));
    }
    return ok;
}

TDateTime TMainViewModel::SicherungsDatum(const QString& aArchiv)
{
    // The backup names its archive after its day: backupquarn210305.qv.
    static const QRegularExpression muster(QStringLiteral("^backupquarn(\\d\\d)(\\d\\d)(\\d\\d)\\.qv$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QFileInfo datei(aArchiv);
    const QRegularExpressionMatch m = muster.match(datei.fileName());
    TDateTime tag = 0;
    if (m.hasMatch()
        && TryEncodeDate(2000 + m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), tag))
        return tag;
    // Renamed by hand: the day it was written.
    return datei.exists() ? DateOf(FromQDateTime(datei.lastModified())) : 0;
}

bool TMainViewModel::WiederherstellenFragen(const QString& aArchiv)
{
    const TDateTime tag = SicherungsDatum(aArchiv);
    const QString von = tag > 0 ? QString(QStringLiteral("vom ") + FormatDateTime(QStringLiteral("dd.mm.yyyy"), tag))
                                : QString(QStringLiteral("\"") + QFileInfo(aArchiv).fileName() + QStringLiteral("\""));
    return TDialogService::JaNein(QStringLiteral("Das aktuelle Flugbuch wird durch die Sicherung ") + von
                                      + QStringLiteral(" ersetzt.\rAlles, was seitdem eingetragen oder geändert "
                                                       "wurde, geht dabei verloren.\r\rFlugbuch jetzt wiederherstellen?"),
                                  QStringLiteral("Flugbuch wiederherstellen"));
}

bool TMainViewModel::FlugbuchWiederherstellen(const QString& aArchiv)
{
    bool ok = false;
    QString fehler;
    TPrivDatabase* db = TPrivDatabase::Instance();
    // The replaced files wait beside the new ones until the restored
    // logbook has been opened.
    TDateiErsetzung ersetzung(ErsetzungsOrdner());
    bool eingesetzt = false;
    try {
        // A connection left open would go on reading the replaced file.
        if (!db->DisconnectEverywhere())
            throw EQuarnException(QStringLiteral("Die Datenbank wird noch von einer laufenden Auswertung benutzt. "
                                                 "Bitte warten Sie, bis sie fertig ist."));
        // A replacement left unfinished keeps its files in temp: it is done
        // with first, or nothing is restored over it.
        if (ErsetzungOffen() && !ErsetzungNachholen())
            throw EQuarnException(QStringLiteral("Eine frühere Wiederherstellung ist nicht abgeschlossen."));
        // Nothing left over in temp may be moved into the data folder with the archive's files.
        ClearTempDir();
        TBackupFile backup;
        if (backup.Restore(aArchiv, Pfade().Temp)) {
            // Write-ahead files of the old database would be read into the restored one.
            QDir temp(Pfade().Temp);
            // A shared-memory index is rebuilt by SQLite; a packed one would be stale.
            for (const QString& f : temp.entryList({QStringLiteral("*-shm")}, QDir::Files))
                temp.remove(f);
            for (const QString& f : temp.entryList(QDir::Files)) {
                QFile::remove(QDir(Pfade().Data).filePath(f + QStringLiteral("-wal")));
                QFile::remove(QDir(Pfade().Data).filePath(f + QStringLiteral("-shm")));
            }
            // The settings and the data files are replaced as one: a kill in
            // the middle is finished or undone by the next start.
            eingesetzt = ok = RestoreFromTemp(ersetzung);
        }
    } catch (const EQuarnException& e) {
        fehler = e.Message();
    }
    LadeEinstellungen();
    const bool verbunden = db->connectdatabase();
    if (eingesetzt && verbunden) {
        ersetzung.Bestaetigen();
    } else if (eingesetzt) {
        // The archive's logbook cannot be opened: the one it replaced comes back.
        ok = false;
        db->Disconnect();
        for (const char* endung : {"-wal", "-shm"})
            QFile::remove(db->FileName() + QLatin1String(endung));
        if (ersetzung.Zuruecknehmen())
            fehler = QStringLiteral("Die Datenbank der Sicherung lässt sich nicht öffnen. "
                                    "Das bisherige Flugbuch ist unverändert.");
        else
            fehler = QStringLiteral("Die Datenbank der Sicherung lässt sich nicht öffnen, und das bisherige "
                                    "Flugbuch konnte nicht zurückgelegt werden. Es liegt unverändert in\n")
                     + QDir::toNativeSeparators(ErsetzungsOrdner());
        LadeEinstellungen();
        db->connectdatabase();
    }
    FlugbuchPruefen();
    if (ok)
        TDialogService::Meldung(QStringLiteral("Flugbuch ist wiederhergestellt"), QStringLiteral("Wiederherstellen"));
    else
        TDialogService::Meldung(QStringLiteral("Flugbuch NICHT wiederhergestellt")
                                    + (fehler.isEmpty() ? QString() : QStringLiteral("\n") + fehler),
                                QStringLiteral("Fehler"));
    return ok;
}
