#pragma once
// The program folder and its sub-folders, the window-state file and the file
// moves of a restore.
//
// The program folder is the executable's folder unless QUARNLOG_HOME names
// another. Every folder value ends with "/":
//
//   Pfade().Programm   /home/crew/Quarnlog/
//   Pfade().Data       /home/crew/Quarnlog/Data/      (must exist)
//   Pfade().Temp       /home/crew/Quarnlog/temp/

#include <QRect>
#include <QString>

class TDateiErsetzung;

struct TPfade {
    QString Programm;
    QString Zodavi;
    QString Bdfl;
    QString Layover;
    QString LLEG;
    QString Data;
    QString Backup;
    QString Crew;
    QString Delay;
    QString Buchung;
    QString Temp;
    QString LOA;
    QString MyDocuments;
};

// The process-wide folder values (set by InitPaths).
TPfade& Pfade();

// Connection kinds of the sign-in that the online window compares [Online] Via with.
constexpr int cViaGateway = 3;
constexpr int cViaPortal = 4;
constexpr int cViaApi = 5;
// Background of marked cells in the roster month (a Windows colour value).
constexpr int cFarbeMarkiert = 0xFDDBD4;

// Name of the settings file and of the window-state file in the program folder.
QString SettingsFileName();      // "Zodavi.ini"
QString WindowStateFileName();   // "quarn2.ini"

// The program folder as the start-up finds it: QUARNLOG_HOME, else the executable's folder.
QString DefaultProgrammOrdner();

// Sets the folder values below the program folder (the default one when empty)
// and creates missing folders. A missing data folder shows a message and
// gives false: the program must end then. The data folder is never created.
bool InitPaths(const QString& programmOrdner = QString());

// Deletes every plain file of the temporary folder; errors end it silently.
// Nothing is deleted while a replacement is unfinished (ErsetzungOffen):
// its new files wait there.
void ClearTempDir();

// A minimised state stored in the window-state file ("ShowCmd=2") becomes normal ("ShowCmd=1").
void ResetShowCmd();

struct TMainFormPos {
    bool HasRect = false;
    QRect Rect;            // from left, top, right and bottom as stored
    int PanelHeight = 0;   // Panel1_Height, 0: not applied
    int ShowCmd = 3;       // 1 normal, 3 maximised
};
TMainFormPos LoadMainFormPos();
bool SaveMainFormPos(const QRect& rect, int panelHeight, int showCmd);

// The file replacements below are recorded in "temp/ersetzung/"
// (DateiErsetzung.h): a program killed in the middle of one leaves the
// files for the next start to finish or undo.
QString ErsetzungsOrdner();
// Whether a replacement was left unfinished (and could not be finished or
// undone yet): no new personal database may be made then.
bool ErsetzungOffen();
// At start-up, before anything else reads or writes the data or temporary
// folder: finishes or undoes a replacement (a restore) a killed program left
// and tells the user what became of it. False when neither could be done;
// the files are left for the next start then.
bool ErsetzungNachholen();

// Replaces the target file by the source file, keeping the old target when
// the move fails.
bool SafeReplace(const QString& source, const QString& target);
// Moves "Zodavi.ini" from one folder onto the one in another; true when the
// source folder has none.
bool ReplaceSettingsFile(const QString& sourceFolder, const QString& targetFolder);
bool RestoreSettingsFromTemp();
// Moves every file of the temporary folder into the data folder, all or none.
bool RestoreDataFromTemp();
// A restore's files as one replacement: "Zodavi.ini" of the temporary folder
// onto the program folder's, every other file of it into the data folder.
// All or none; a failure is shown as RestoreDataFromTemp shows it.
bool RestoreFromTemp();
// The same with the replaced files kept until the caller has tried the new
// ones: aErsetzung (made on ErsetzungsOrdner()) is then confirmed or taken
// back by the caller (TDateiErsetzung::Einsetzen).
bool RestoreFromTemp(TDateiErsetzung& aErsetzung);
