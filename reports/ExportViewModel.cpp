/*
 * Runs a calendar export of the duties between FVondate and FBisdate. CreateExporter picks the
 * exporter for the stored target, or asks an injected factory instead. ExportCal then connects it,
 * deletes old entries, feeds duties and birthdays through ExportNow, saves and disconnects, and
 * leaves a German reason in FFehler when something fails. For the transfer, crew lists are
 * preloaded over a padded range, and the earlier preload range is restored afterwards, also when
 * ExportNow throws. The Google client is either set from outside or built lazily with a keychain
 * token store, and ExportDatei and StartOrdner choose the output file for file targets and write
 * the chosen folder back to the settings.
 */
#include "reports/ExportViewModel.h"

#include "core/Aktuell.h"
#include "core/BrowserViewmodel.h"
#include "core/DateTime.h"
#include "core/Einstellungen.h"
#include "core/EinsatzTyp.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/Einsatzplan.h"
#include "model/UmlObj.h"
#include "model/UmlaufList.h"
#include "core/MyMessageManager.h"
#include "core/Messages.h"
#include "core/Pfade.h"
#include "core/DialogService.h"
#include "online/GoogleKalender.h"
#include "online/TokenStore.h"
#include "reports/ExcelExport.h"
#include "reports/GoogleExport.h"
#include "reports/ICALExport.h"

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

TExportViewModel::TExportViewModel(QObject* parent) : TViewModelBase(parent) {}

TExportViewModel::~TExportViewModel() = default;

bool TExportViewModel::IstVerfuegbar(int ziel)
{
    // Only three targets pass; VerfuegbaresZiel relies on this to replace any other stored value.
    return ziel == ZielICAL || ziel == ZielGoogle || ziel == ZielExcel;
}

int TExportViewModel::VerfuegbaresZiel(int ziel)
{
    // A stored 0 (Outlook) or 5 (iCloud) becomes 1, the iCalendar file; 2 stays 2.
    return IstVerfuegbar(ziel) ? ziel : int(ZielICAL);
}

bool TExportViewModel::IsTypeExported(int typ)
{
    // Several duty types share one flag: etKrank goes out only with UTK set, etEinsatz with either
    // Flug or Schicht, and any type not listed is never exported.
    const auto& e = Einstellungen().Export;
    switch (typ) {
    case etEinsatz: return e.Flug || e.Schicht;
    case etSimulator:
    case etAusbildung: return e.Sim;
    case etEmergency:
    case etDienstlich:
    case etMedical: return e.Dienst;
    case etOff:
    case etOrtstag: return e.OFF;
    case etSonstiges: return e.Sonst;
    case etUnbenannt: return e.Geb;
    case etReserve: return e.SBRES;
    case etUrlaub:
    case etTeilzeit:
    case etKrank:
    case etUnbezUrlaub:
    case etSonderurlaub:
    case etKurzarbeit: return e.UTK;
    default: return false;
    }
}

void TExportViewModel::SetexpVondate(TDateTime value)
{
    // An unchanged value emits no Changed, so bound views are not refreshed for nothing.
    if (value == FVondate)
        return;
    FVondate = value;
    Q_EMIT Changed();
}

void TExportViewModel::SetexpBisdate(TDateTime value)
{
    if (value == FBisdate)
        return;
    FBisdate = value;
    Q_EMIT Changed();
}

void TExportViewModel::Reset()
{
    // Each setter emits Changed on its own, so a reset can signal twice.
    SetexpVondate(StartOfTheMonth(Aktuell().AktDay()));
    SetexpBisdate(EndOfTheMonth(Aktuell().AktDay()));
}

std::unique_ptr<TCustomExport> TExportViewModel::CreateExporter() const
{
    // A factory, when set, decides for every target, including returning nullptr; without one,
    // Outlook, text, iCloud and Live get nullptr, and ExportCal then returns false with FFehler
    // empty.
    const int typ = Einstellungen().Export.Typ;
    if (FFactory)
        return FFactory(typ);
    if (typ == ZielICAL)
        return std::make_unique<TICALExport>();
    if (typ == ZielExcel)
        return std::make_unique<TExcelExport>();
    if (typ == ZielGoogle)
        return std::make_unique<TGoogleExport>(GCal());
    return nullptr;
}

TGoogleKalender* TExportViewModel::GCal() const
{
    // A client set through SetGCal wins and is not owned; the own client is only built when none
    // is set.
    if (FGCal)
        return FGCal;
    // Built once and kept; FTokenStore is declared before FEigenerGCal, so the client is destroyed
    // before the store whose pointer it was given.
    if (!FEigenerGCal) {
        FTokenStore = std::make_unique<TKeychainTokenStore>(QStringLiteral("Quarnlog Google-Kalender"));
        FEigenerGCal = TGoogleKalender::AusEinstellungen(FTokenStore.get());
        // The sign-in opens its page through the desktop's default browser.
        FEigenerGCal->BrowserOeffnen = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
    return FEigenerGCal.get();
}

bool TExportViewModel::SelectGoogleCal()
{
    FFehler.clear();
    TGoogleKalender* cal = GCal();
    QStringList titel;
    try {
        // The flag is true only while Verbinden runs and is reset on the failure, success and
        // exception paths alike.
        FAuthProcessing = true;
        const bool angemeldet = cal->Verbinden();
        FAuthProcessing = false;
        if (!angemeldet) {
            FFehler = QStringLiteral("Die Anmeldung bei Google ist nicht zustande gekommen.");
            return false;
        }
        for (const TGoogleKalenderEintrag& k : cal->Kalender())
            titel << k.summary;
    } catch (const std::exception& e) {
        FAuthProcessing = false;
        FFehler = QString::fromUtf8(e.what());
        return false;
    }
    if (titel.isEmpty()) {
        FFehler = QStringLiteral("Im Google-Konto gibt es keinen Kalender.");
        return false;
    }
    // The title the window chose replaces the stored calendar; the old one is offered as the
    // current choice.
    Einstellungen().Export.GoogleKal = SelectFromList(titel, Einstellungen().Export.GoogleKal);
    return true;
}

QString TExportViewModel::SelectFromList(const QStringList& list, const QString& current)
{
    // The selection is read right after SendMessage returns, so the answer must be filled into the
    // message during that call.
    TDirSelectMessage frage(list, current);
    TMyMessageManager::Instance().SendMessage(this, frage);
    return frage.Selected();
}

void TExportViewModel::ShowHowTo(QObject* aOwner)
{
    TBrowserViewmodel::Zeige(QStringLiteral("infoexport.html"), QStringLiteral("How to export..."), aOwner);
}

QString TExportViewModel::Endung(int typ)
{
    if (typ == ZielICAL)
        return QStringLiteral(".ics");
    if (typ == ZielExcel)
        return QStringLiteral(".xlsx");
    return {};
}

QString TExportViewModel::StartOrdner(const QString& aOrdner)
{
    // An empty program path falls back to the process's current directory.
    const QDir programm(Pfade().Programm.isEmpty() ? QDir::currentPath() : Pfade().Programm);
    if (!aOrdner.isEmpty()) {
        // A leading '.' is expanded against the program folder before the directory check.
        const QString ordner = aOrdner.startsWith(QLatin1Char('.')) ? ExpandProgrammPfad(aOrdner) : aOrdner;
        if (QFileInfo(ordner).isDir())
            return ordner;
    }
    // The folder the settings name by default, before the first export made it.
    const QString exportOrdner = programm.filePath(QStringLiteral("export"));
    // The export folder is used when it is a directory, or when nothing of that name exists and
    // mkpath succeeds; a plain file of that name leads to the program folder.
    if (QFileInfo(exportOrdner).isDir() || (!QFileInfo::exists(exportOrdner) && QDir().mkpath(exportOrdner)))
        return exportOrdner;
    return programm.absolutePath();
}

QString TExportViewModel::ExportDatei(const QString& aVorschlag)
{
    const int typ = Einstellungen().Export.Typ;
    const QString endung = Endung(typ);
    if (endung.isEmpty())
        return aVorschlag;
    // A reference into the settings, so the folder picked below is stored for the next dialog.
    QString& ordner = typ == ZielICAL ? Einstellungen().Path.ICAL : Einstellungen().Path.Text;
    const QString start = StartOrdner(ordner);
    const QString filter = typ == ZielICAL ? QStringLiteral("iCalendar-Datei|*.ics")
                                           : QStringLiteral("Excel-Arbeitsmappe|*.xlsx");
    QString datei = TDialogService::SaveDialog(start, filter, aVorschlag);
    if (datei.isEmpty())
        return {};
    // Compared case-insensitively: "plan.ICS" stays, "plan" becomes "plan.ics", "plan.txt" becomes
    // "plan.txt.ics".
    if (QLatin1Char('.') + QFileInfo(datei).suffix().toLower() != endung)
        datei += endung;
    const QString gewaehlt = QFileInfo(datei).absolutePath();
    if (QFileInfo(gewaehlt).isDir())
        ordner = gewaehlt;
    return datei;
}

void TExportViewModel::Info(const QString& text) const
{
    // Without a callback, progress texts are dropped.
    if (FDoOnInfo)
        FDoOnInfo(text);
}

bool TExportViewModel::ExportCal(TExportParam param)
{
    FFehler.clear();
    // Kept in the member so ExportNow and ExportInterface() reach the exporter of this run; a new
    // run replaces it.
    FExportInterface = CreateExporter();
    if (!FExportInterface)
        return false;
    TCustomExport& exp = *FExportInterface;
    const int typ = Einstellungen().Export.Typ;
    try {
        // FBisdate + 1 takes in the whole last day, since TDateTime counts days.
        std::unique_ptr<TUmlaufList> liste = TEinsatzplan::AlleEinsaetzeVonBis(FVondate, FBisdate + 1);
        exp.SetOnInfo(FDoOnInfo);
        // The range only widens: asked for 3rd to 10th with a duty from the 2nd to the 4th, the
        // exporter gets von = 2nd; an empty list leaves param as passed.
        if (liste->Count() > 0) {
            param.von = std::min(param.von, liste->ListeStart());
            param.bis = std::max(param.bis, liste->ListeEnde());
        }
        exp.SetParameter(param);
        Info(QStringLiteral("Connecting..."));
        if (!exp.Connect()) {
            Info(QStringLiteral("not Connected!!!"));
            FFehler = exp.Fehler().isEmpty() ? QStringLiteral("Keine Verbindung zum Kalender.") : exp.Fehler();
            return false;
        }
        Info(QStringLiteral("Lösche alte Einträge..."));
        // Old entries are removed before writing and also in delete-only mode.
        exp.Loeschen();
        Info(QStringLiteral("Alte Einträge gelöscht"));
        // NurLoesch is honoured only for Outlook and Google; file targets always write.
        const bool nurLoeschen =
            Einstellungen().Export.NurLoesch && (typ == ZielOutlook || typ == ZielGoogle);
        if (!nurLoeschen) {
            Info(QStringLiteral("Transfer gestartet..."));
            // The inner catch restores the crew range and rethrows, so the outer catch still turns
            // the exception into FFehler.
            GetCrews();
            try {
                ExportNow(*liste);
            } catch (...) {
                ResetCrews();
                throw;
            }
            ResetCrews();
            Info(QStringLiteral("Transfer abschliessen..."));
            exp.Save();
        }
        Info(QStringLiteral("Disconnect..."));
        exp.Disconnect();
    } catch (const std::exception& e) {
        FFehler = QStringLiteral("Der Export ist fehlgeschlagen: ") + QString::fromUtf8(e.what());
        Info(FFehler);
        return false;
    }
    // An exporter may report an error without throwing; that also makes the run fail.
    if (!exp.Fehler().isEmpty()) {
        FFehler = exp.Fehler();
        return false;
    }
    return true;
}

void TExportViewModel::ExportNow(TUmlaufList& list)
{
    // Each duty passes the type filter, gets its local start and end, and carries its TUmlObj to
    // the exporter.
    for (TUmlObj* uml : *list.Items()) {
        if (!IsTypeExported(uml->Typ))
            continue;
        TExportItem item;
        item.typ = uml->Typ;
        item.SetLTStart(uml->Datum()->LTStart());
        item.SetLTEnde(uml->Datum()->LTEnde());
        item.UmlObj = uml;
        // The legs get the crews preloaded for their months, so that the
        // entries can list them.
        if ((uml->Typ == etEinsatz || uml->isSimOrAusb()) && DataCrew())
            uml->GetAllCrews();
        FExportInterface->ExportIt(item);
    }
    // Birthdays go out only when the etUnbenannt flag (Geb) is set and private data is loaded.
    if (!IsTypeExported(etUnbenannt) || !DataPriv())
        return;
    // Whole days from FVondate to FBisdate, both included.
    for (TDateTime tag = DateOf(FVondate); tag <= DateOf(FBisdate); tag += 1) {
        if (!DataPriv()->IsGeburtstag(tag))
            continue;
        QString text = DataPriv()->GetGeburtstag(tag);
        // Each '\r'-separated line becomes its own entry, from 00:00 to 23:59 of the day
        // (1439/1440 of a day after midnight).
        while (!text.isEmpty()) {
            const QString zeile = SplitToken(text, QLatin1Char('\r'));
            if (zeile.isEmpty())
                continue;
            TExportItem item;
            item.typ = etUnbenannt;
            item.SetLTStart(tag);
            item.SetLTEnde(tag + 1439.0 / 1440.0);
            item.asubject = zeile;
            FExportInterface->ExportIt(item);
        }
    }
}

void TExportViewModel::GetCrews()
{
    TDataCrew* crew = DataCrew();
    if (!crew)
        return;
    // The current preload range is saved so ResetCrews can load it again.
    crew->GetPreloadRange(FSavedSD, FSavedED);
    FCrewsGeladen = true;
    // The range is padded by 6 days on each side and widened to whole months: 3rd to 28th of month
    // M gives von in M-1, bis in M+1 plus one month, so the preload runs from the first of M-1 to
    // the first of M+2.
    const QDate von = ToQDate(FVondate - 6);
    const QDate bis = ToQDate(FBisdate + 6).addMonths(1);
    crew->PreloadCrewlisten(FromQDate(QDate(von.year(), von.month(), 1)), FromQDate(QDate(bis.year(), bis.month(), 1)));
}

void TExportViewModel::ResetCrews()
{
    // Only a preload made by GetCrews is undone, and clearing the flag first keeps a second call
    // from loading the old range again.
    if (!FCrewsGeladen)
        return;
    FCrewsGeladen = false;
    if (TDataCrew* crew = DataCrew())
        crew->PreloadCrewlisten(FSavedSD, FSavedED);
    FSavedSD = 0;
    FSavedED = 0;
}
