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
#include "model/DataPriv.h"
#include "model/FlugbuchService.h"
#include "model/FlugbuchPruefung.h"
#include "model/Hinweis.h"
#include "model/Rebuild.h"
#include "model/UmlObj.h"
#include "reports/DruckUmlaufViewModel.h"
#include "core/BrowserViewmodel.h"
#include "ui/EinstellViewModel.h"
#include "ui/EventEintragViewModel.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace {

std::function<void(const QString&)>& LayoverAnzeige()
{
    static std::function<void(const QString&)> anzeige;
    return anzeige;
}

}   // namespace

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

void TMainViewModel::EinlesenDateien(const QString& aCaption, const QStringList& aFiles,
                                     const std::function<void(const QString&)>& aJeDatei)
{
    if (aFiles.isEmpty())
        return;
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
    try {
        for (const QString& file : aFiles) {
            aJeDatei(file);
            vm->SetDetail(QFileInfo(file).fileName());
            vm->SetPposition(vm->Pposition() + 1);
        }
    } catch (...) {
        // The progress goes before the error is shown.
        vm->SetVisible(false);
        throw;
    }
    vm->SetVisible(false);
}

bool TMainViewModel::Einlesen(const QString& aName)
{
    const TImportBefehl* b = FindImportBefehl(aName);
    if (!b)
        return false;
    const QStringList files = TDialogService::OpenDialog(b->Ordner(), b->Filter);
    // Nothing chosen, nothing read: no "Fertig" for it, unless the row asks.
    if (files.isEmpty() && !b->AuchOhneDateien)
        return true;
    int uebernommen = 0;
    QStringList zeilen;
    bool dateienGelesen = false;
    try {
        EinlesenDateien(b->Titel, files, [&](const QString& f) {
            const TImportErgebnis e = ImportRoutine(b->Routine(f))(f);
            if (e.Uebernommen > 0)
                ++uebernommen;
            if (b->Sofort && b->Sofort(f))
                ZeigeMeldungen(e);
            else
                zeilen << e.Texte();
        });
        dateienGelesen = true;
        NachImport(*b);
    } catch (const EQuarnException& e) {
        QStringList fehler{e.Message()};
        // What the files before the failing one stored gets its rotations
        // all the same (a rebuild that failed itself is not tried again).
        if (!dateienGelesen && NeuaufbauNachImport(*b)) {
            try {
                Neuaufbau();
            } catch (const EQuarnException& x) {
                fehler << x.Message();
            }
        }
        if (!b->FehlerTitel.isEmpty()) {
            for (const QString& text : fehler)
                TDialogService::Meldung(text, b->FehlerTitel);
            return true;
        }
        zeilen << fehler;
    }
    ImportBericht(*b, uebernommen, int(files.size()), zeilen);
    return true;
}

bool TMainViewModel::NeuaufbauNachImport(const TImportBefehl& aBefehl)
{
    return aBefehl.Nach != TNachImport::Nichts && aBefehl.Nach != TNachImport::Meldung;
}

void TMainViewModel::Neuaufbau()
{
    // The rotations are built anew: the one shown goes.
    FCurrentUml = nullptr;
    TFlugbuchService::Neuaufbau(false);
}

void TMainViewModel::NachImport(const TImportBefehl& aBefehl)
{
    auto fertig = [&] { TDialogService::Meldung(QStringLiteral("Fertig"), aBefehl.MeldungTitel); };
    auto neuaufbau = [this] { Neuaufbau(); };
    switch (aBefehl.Nach) {
    case TNachImport::Nichts: break;
    case TNachImport::Reset: neuaufbau(); break;
    case TNachImport::Meldung: fertig(); break;
    case TNachImport::ResetMeldung: neuaufbau(); fertig(); break;
    case TNachImport::MeldungReset: fertig(); neuaufbau(); break;
    }
}

void TMainViewModel::ImportBericht(const TImportBefehl& aBefehl, int aUebernommen, int aDateien,
                                   const QStringList& aZeilen)
{
    QStringList text;
    switch (aBefehl.Bericht) {
    case TImportBericht::Zeilen:
        if (aZeilen.isEmpty())
            return;
        break;
    case TImportBericht::TitelUndZeilen: text << aBefehl.Titel; break;
    case TImportBericht::ZusammenfassungBeiFehlern:
        if (aZeilen.isEmpty())
            return;
        [[fallthrough]];
    case TImportBericht::Zusammenfassung:
        text << QStringLiteral("%1 von %2 Dateien übernommen.").arg(aUebernommen).arg(aDateien);
        break;
    }
    text << aZeilen;
    TDialogService::Meldung(text.join(QLatin1Char('\n')),
                            aBefehl.BerichtTitel.isEmpty() ? aBefehl.Titel : aBefehl.BerichtTitel);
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
        ZeigeMeldungen(ImportRoutine(QStringLiteral("EinlesenFlugdatText"))(files.first()));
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
        // The archive holds the settings in force, not the file as the start
        // found it: they are written first, as at closing. A file that cannot
        // be written has been reported; the logbook is backed up all the same.
        SpeicherEinstellungen();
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
    // The alarms of the logbook check speak of the logbook replaced; the
    // check below finds those of the restored one when the user wants it.
    // Unsaved logbook edits were made on the replaced logbook too: the user
    // agreed to lose them, so the reload below must not offer to save them
    // into the restored one. After a failure the old logbook is in place and
    // the reload asks as ever.
    if (ok) {
        DeleteHinweisCategorie(THinweiscategorie::cat_Alarm);
        TMyMessageManager::Instance().Send<TCheckUpdatesPending>(this, Aktuell().AktDay(), TUngespeichert::Verwerfen);
    }
    // Every open view reads again: what it shows may be gone from the logbook
    // now in place, and the check below rebuilds only when the user wants it.
    TMyMessageManager::Instance().Send<TReloadMessage>(this, Aktuell().AktDay());
    FlugbuchPruefen();
    if (ok)
        TDialogService::Meldung(QStringLiteral("Flugbuch ist wiederhergestellt"), QStringLiteral("Wiederherstellen"));
    else
        TDialogService::Meldung(QStringLiteral("Flugbuch NICHT wiederhergestellt")
                                    + (fehler.isEmpty() ? QString() : QStringLiteral("\n") + fehler),
                                QStringLiteral("Fehler"));
    return ok;
}
