#pragma once
// The commands of the main window that need more than a form: the file
// imports, the logbook check, the rebuild after changes, the rotation print,
// the settings, the event entry, the version history and the layover info.
//
// The import commands themselves (what each reads, from where, and what
// follows) are listed in ui/Importregister.h; Einlesen runs one of them.

#include "core/DateTime.h"
#include "core/ViewModelBase.h"
#include "ui/Importregister.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TUmlObj;

class TMainViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(double AktMonth READ AktMonth WRITE SetAktMonth NOTIFY Changed)
public:
    explicit TMainViewModel(QObject* parent = nullptr);

    TDateTime AktMonth() const { return FAktMonth == 0 ? Clock::Date() : FAktMonth; }
    void SetAktMonth(TDateTime value);
    TUmlObj* CurrentUml() const { return FCurrentUml; }
    void SetCurrentUml(TUmlObj* value) { FCurrentUml = value; }

    // Runs the import command of that name (see ImportBefehle): asks for
    // files, hands each to its routine under a progress view, shows or
    // collects what the routine had to say, then "Fertig" and the rebuild
    // as the row says, then the closing box of what was collected. An
    // EQuarnException stops the command: it gets a box of its own or is
    // the last line of the closing box. A cancelled dialog does nothing
    // unless the row asks for its steps all the same. False for an unknown
    // name.
    bool Einlesen(const QString& aName);
    // Every file through aJeDatei under a progress view captioned aCaption.
    static void EinlesenDateien(const QString& aCaption, const QStringList& aFiles,
                                const std::function<void(const QString&)>& aJeDatei);

    // Rebuilds from the earliest day waiting (LastModified or the stored
    // day of the logbook service); nothing when none.
    void Flugbuchreset();
    // Rebuilds from aDate (0: everything) with progress; a call while a
    // reset runs is dropped.
    void Flugbuchreset(TDateTime aDate);
    bool Resetting() const { return fresetting; }
    // Asks, then checks and repairs the logbook, rebuilds everything,
    // enters the allowances and stamps the database.
    void FlugbuchPruefen();
    // The personal database has never been checked (its version is 0 or
    // less) and holds logbook rows to check.
    bool DatenbankOhneVersion() const;
    // "backupquarn" + yymmdd + ".qv" of the day: backupquarn210305.qv on 05.03.2021.
    static QString GetBackupName(TDateTime aHeute);
    // Packs the personal database and the settings file into the folder
    // (made when missing) as the day's archive, after the settings in force
    // were written into the settings file, the write-ahead log into the
    // database and every thread's connection to it closed;
    // says whether it worked. Only a backup that worked sets [Speichern]
    // Datum, so a failed one keeps the reminder.
    bool FlugbuchSichern(const QString& aOrdner);
    // The day an archive was made: the day its name gives
    // (backupquarn210305.qv: 05.03.2021), else the day the file was written;
    // 0 for a file of another name that is not there.
    static TDateTime SicherungsDatum(const QString& aArchiv);
    // Asks before a restore replaces the logbook, naming the archive's day:
    //   "Das aktuelle Flugbuch wird durch die Sicherung vom 05.03.2021 ersetzt. ..."
    // (caption "Flugbuch wiederherstellen"); true for Ja.
    static bool WiederherstellenFragen(const QString& aArchiv);
    // Closes every thread's connection to the personal database (nothing is
    // touched while one stays open), unpacks the archive into the emptied
    // temp folder, then moves the settings file and the database files into
    // place (the old write-ahead files removed first, a packed shared-memory
    // index dropped); then, in every case, reloads the settings, reconnects,
    // runs the logbook check and says whether it worked. The replaced files
    // are kept until the restored logbook has been opened: one that cannot
    // be opened is taken out again, and the old logbook and settings are
    // back in place. A restore that worked drops unsaved logbook edits
    // without a question (WiederherstellenFragen said they go) before the
    // open views read again.
    bool FlugbuchWiederherstellen(const QString& aArchiv);
    void DruckUmlauf(const TUmlObj* aUml);
    void Einstellung(int aTab);
    // aIndex: the position in the entry window's type list (0 leave, 8 birthdays).
    void ShowAddEvent(int aIndex);
    void ShowHistory();
    void ShowLayover(const QString& aName);
    void ShowNextLayover();
    // The import of a whole logbook text (no menu entry).
    void EinlesenFlugbuch();

    // How ShowLayover opens the layover window for a station (the main
    // window sets it); without one it reports "nicht verfügbar".
    static void SetLayoverAnzeige(std::function<void(const QString&)> aAnzeige);

private:
    void NachImport(const TImportBefehl& aBefehl);
    // Whether the row rebuilds the rotations after its files.
    static bool NeuaufbauNachImport(const TImportBefehl& aBefehl);
    void Neuaufbau();
    static void ImportBericht(const TImportBefehl& aBefehl, int aUebernommen, int aDateien, const QStringList& aZeilen);

    TDateTime FAktMonth = 0;
    TUmlObj* FCurrentUml = nullptr;
    bool fresetting = false;
};
