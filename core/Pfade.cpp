/*
 * Fills the process-wide folder record from one program folder, creates the sub-folders, reads and
 * patches the window-state file, and moves a restore's files through TDateiErsetzung, which
 * records each replacement in temp/ersetzung/. InitPaths has to run first: every other function
 * builds its file names from Pfade().Programm or Pfade().Temp. Until then Temp is empty, and
 * ClearTempDir, ErsetzungOffen and ErsetzungNachholen do nothing. Restores take the plain files of
 * the temporary folder, and only these, so the record folder inside it is never moved itself.
 */
#include "core/Pfade.h"

#include "core/DateiErsetzung.h"
#include "core/DialogService.h"
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

// A function-local static, so there is one instance, made on the first call; all its strings stay
// empty until InitPaths fills them.
TPfade& Pfade()
{
    static TPfade pfade;
    return pfade;
}

QString SettingsFileName() { return QStringLiteral("Zodavi.ini"); }

QString WindowStateFileName() { return QStringLiteral("quarn2.ini"); }

namespace {

// cleanPath drops a trailing slash and doubled ones, so "/a//b/" becomes "/a/b" and then "/a/b/";
// every folder value therefore ends in exactly one slash.
QString WithSlash(const QString& folder)
{
    QString f = QDir::cleanPath(folder);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

// Before InitPaths, Programm is empty and this is just "quarn2.ini", relative to the current
// directory.
QString WindowStateFile() { return Pfade().Programm + WindowStateFileName(); }

}   // namespace

QString DefaultProgrammOrdner()
{
    // A relative QUARNLOG_HOME is made absolute against the current directory.
    const QString home = qEnvironmentVariable("QUARNLOG_HOME");
    if (!home.isEmpty())
        return WithSlash(QDir(home).absolutePath());
    // applicationDirPath needs an application object; without one the current directory is used.
    if (QCoreApplication::instance())
        return WithSlash(QCoreApplication::applicationDirPath());
    return WithSlash(QDir::currentPath());
}

bool InitPaths(const QString& programmOrdner)
{
    TPfade& p = Pfade();
    p.Programm = programmOrdner.isEmpty() ? DefaultProgrammOrdner() : WithSlash(QDir(programmOrdner).absolutePath());
    p.Zodavi = p.Programm + QStringLiteral("Zodavi/");
    p.Bdfl = p.Programm + QStringLiteral("bdfl/");
    p.Layover = p.Programm + QStringLiteral("Layover/");
    p.LLEG = p.Programm + QStringLiteral("LLEG/");
    p.Data = p.Programm + QStringLiteral("Data/");
    p.Backup = p.Programm + QStringLiteral("Backup/");
    p.Crew = p.Programm + QStringLiteral("Crew/");
    p.Delay = p.Programm + QStringLiteral("Delay/");
    p.Buchung = p.Programm + QStringLiteral("Buchung/");
    p.Temp = p.Programm + QStringLiteral("temp/");
    p.LOA = p.Programm + QStringLiteral("LOA/");
    p.MyDocuments = p.Programm + QStringLiteral("MyDocuments/");

    // Data is checked before any folder is made, so a missing data folder leaves the disk
    // untouched; it is also absent from the list below.
    if (!QFileInfo(p.Data).isDir()) {
        TDialogService::Meldung(QStringLiteral("Das Datenverzeichnis \n") + QDir::toNativeSeparators(p.Data)
                                    + QStringLiteral("\nexistiert nicht."),
                                QStringLiteral("Verzeichnis"));
        return false;
    }
    // mkpath also succeeds for a folder that already exists; the first failure stops the loop, and
    // the folders after it stay uncreated.
    for (const QString* folder : {&p.Temp, &p.Zodavi, &p.Bdfl, &p.Layover, &p.LLEG, &p.Crew, &p.Delay,
                                  &p.Buchung, &p.LOA, &p.Backup, &p.MyDocuments}) {
        if (!QDir().mkpath(*folder)) {
            TDialogService::Meldung(QStringLiteral("Das Verzeichnis \n") + QDir::toNativeSeparators(*folder)
                                        + QStringLiteral("\nkonnte nicht angelegt werden."),
                                    QStringLiteral("Verzeichnis"));
            return false;
        }
    }
    return true;
}

void ClearTempDir()
{
    if (Pfade().Temp.isEmpty() || ErsetzungOffen())
        return;
    QDir dir(Pfade().Temp);
    // Only plain files are listed, so the ersetzung/ sub-folder and its record survive; the first
    // file that cannot be removed stops the rest.
    const QStringList files = dir.entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : files) {
        if (!dir.remove(name))
            return;
    }
}

void ResetShowCmd()
{
    const QString fileName = WindowStateFile();
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // The file is read as bytes and split on '\n' only, so a trailing "\r" stays part of its line
    // and each line ending is written back unchanged.
    QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    bool replaced = false;
    for (QByteArray& line : lines) {
        const bool cr = line.endsWith('\r');
        const QByteArray bare = cr ? line.left(line.size() - 1) : line;
        // Only a line that is exactly "ShowCmd=2" matches; " ShowCmd=2" or "ShowCmd = 2" is left
        // alone.
        if (bare == "ShowCmd=2") {
            line = cr ? QByteArray("ShowCmd=1\r") : QByteArray("ShowCmd=1");
            replaced = true;
        }
    }
    // Nothing is written when no line changed.
    if (!replaced)
        return;
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write keeps the previous file.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        return;
    out.write(lines.join('\n'));
    out.commit();
}

TMainFormPos LoadMainFormPos()
{
    TMainFormPos pos;
    const TIniFile ini(WindowStateFile());
    const QStringList parts = ini.ReadString(QStringLiteral("Main"), QStringLiteral("NormPos"), QString())
                                  .split(QLatin1Char(','));
    // NormPos holds left,top,right,bottom: "100,50,900,650" gives QRect(100, 50, 800, 600). A part
    // that is no number counts as 0, yet HasRect is still set; any other count of parts leaves
    // HasRect false.
    if (parts.size() == 4) {
        auto num = [](const QString& s) {
            bool ok = false;
            const int v = s.trimmed().toInt(&ok);
            return ok ? v : 0;
        };
        const int left = num(parts.at(0)), top = num(parts.at(1)), right = num(parts.at(2)),
                  bottom = num(parts.at(3));
        pos.HasRect = true;
        pos.Rect = QRect(left, top, right - left, bottom - top);
    }
    pos.ShowCmd = ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("ShowCmd"), 3);
    pos.PanelHeight = ini.ReadInteger(QStringLiteral("Main\\props"), QStringLiteral("Panel1_Height"), 0);
    return pos;
}

bool SaveMainFormPos(const QRect& rect, int panelHeight, int showCmd)
{
    TIniFile ini(WindowStateFile());
    // Right and bottom are written as left + width and top + height, not as QRect::right() (one
    // less), so LoadMainFormPos gets back the same rectangle.
    ini.WriteString(QStringLiteral("Main"), QStringLiteral("NormPos"),
                    QStringLiteral("%1,%2,%3,%4")
                        .arg(rect.left())
                        .arg(rect.top())
                        .arg(rect.left() + rect.width())
                        .arg(rect.top() + rect.height()));
    ini.WriteInteger(QStringLiteral("Main"), QStringLiteral("ShowCmd"), showCmd);
    ini.WriteInteger(QStringLiteral("Main\\props"), QStringLiteral("Panel1_Height"), panelHeight);
    return ini.UpdateFile();
}

QString ErsetzungsOrdner()
{
    return Pfade().Temp + QStringLiteral("ersetzung/");
}

bool ErsetzungOffen()
{
    return !Pfade().Temp.isEmpty() && TDateiErsetzung::Offen(ErsetzungsOrdner());
}

bool ErsetzungNachholen()
{
    // With no temporary folder known there is no record to look at.
    if (Pfade().Temp.isEmpty())
        return true;
    switch (TDateiErsetzung::Nachholen(ErsetzungsOrdner())) {
    case TDateiErsetzung::TNachgeholt::Nichts:
        return true;
    case TDateiErsetzung::TNachgeholt::Abgeschlossen:
        TDialogService::Meldung(QStringLiteral("Die Wiederherstellung wurde beim letzten Mal unterbrochen.\n"
                                               "Sie ist jetzt abgeschlossen."),
                                QStringLiteral("Wiederherstellen"));
        return true;
    case TDateiErsetzung::TNachgeholt::Zurueckgenommen:
        TDialogService::Meldung(QStringLiteral("Die Wiederherstellung wurde beim letzten Mal unterbrochen.\n"
                                               "Die Dateien sind wieder so wie vor der Wiederherstellung."),
                                QStringLiteral("Wiederherstellen"));
        return true;
    // Offen leaves the switch, and so does any value not listed; both reach the message below and
    // give false.
    case TDateiErsetzung::TNachgeholt::Offen:
        break;
    }
    TDialogService::Meldung(QStringLiteral("Die Wiederherstellung wurde beim letzten Mal unterbrochen und "
                                           "kann weder abgeschlossen noch zurückgenommen werden.\n"
                                           "Die Dateien bleiben unverändert in\n")
                                + QDir::toNativeSeparators(Pfade().Temp),
                            QStringLiteral("Wiederherstellen"));
    return false;
}

bool SafeReplace(const QString& source, const QString& target)
{
    // The replacement is recorded in ErsetzungsOrdner before it runs, so an interrupted one can be
    // finished or undone by ErsetzungNachholen.
    TDateiErsetzung ersetzung(ErsetzungsOrdner());
    ersetzung.Ersetze(source, target);
    return ersetzung.Ausfuehren();
}

bool ReplaceSettingsFile(const QString& sourceFolder, const QString& targetFolder)
{
    const QString source = WithSlash(sourceFolder) + SettingsFileName();
    // A missing source changes nothing and counts as success.
    if (!QFile::exists(source))
        return true;
    return SafeReplace(source, WithSlash(targetFolder) + SettingsFileName());
}

bool RestoreSettingsFromTemp()
{
    return ReplaceSettingsFile(Pfade().Temp, Pfade().Programm);
}

namespace {

// With vorlaeufig the files are only put in place (TDateiErsetzung::Einsetzen).
bool AusTemp(bool mitEinstellungen, TDateiErsetzung& ersetzung, bool vorlaeufig)
{
    QDir dir(Pfade().Temp);
    // In a fixed order (byte order of the names), whatever the locale.
    QStringList files = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(files.begin(), files.end());
    for (const QString& name : files) {
        // The settings file goes to the program folder only with mitEinstellungen; otherwise it is
        // moved into Data like every other file.
        if (mitEinstellungen && name == SettingsFileName())
            ersetzung.Ersetze(Pfade().Temp + name, Pfade().Programm + name);
        else
            ersetzung.Ersetze(Pfade().Temp + name, Pfade().Data + name);
    }
    if (vorlaeufig ? ersetzung.Einsetzen() : ersetzung.Ausfuehren())
        return true;
    // Fehler() gives the path of the file that failed; only its file name is shown.
    TDialogService::Meldung(QStringLiteral("Datei ") + QFileInfo(ersetzung.Fehler()).fileName()
                                + QStringLiteral(" konnte nicht wiederhergestellt werden."),
                            QStringLiteral("Fehler"));
    return false;
}

}   // namespace

bool RestoreDataFromTemp()
{
    TDateiErsetzung ersetzung(ErsetzungsOrdner());
    // Without mitEinstellungen even "Zodavi.ini" of the temporary folder ends up in the data
    // folder.
    return AusTemp(false, ersetzung, false);
}

bool RestoreFromTemp()
{
    TDateiErsetzung ersetzung(ErsetzungsOrdner());
    return AusTemp(true, ersetzung, false);
}

bool RestoreFromTemp(TDateiErsetzung& aErsetzung)
{
    // Einsetzen only puts the files in place; aErsetzung then holds the replaced files until the
    // caller confirms or takes the change back.
    return AusTemp(true, aErsetzung, true);
}
