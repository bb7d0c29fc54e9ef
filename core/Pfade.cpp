#include "core/Pfade.h"

#include "core/DialogService.h"
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

TPfade& Pfade()
{
    static TPfade pfade;
    return pfade;
}

QString SettingsFileName() { return QStringLiteral("Zodavi.ini"); }

QString WindowStateFileName() { return QStringLiteral("quarn2.ini"); }

namespace {

QString WithSlash(const QString& folder)
{
    QString f = QDir::cleanPath(folder);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

QString WindowStateFile() { return Pfade().Programm + WindowStateFileName(); }

}   // namespace

QString DefaultProgrammOrdner()
{
    const QString home = qEnvironmentVariable("QUARNLOG_HOME");
    if (!home.isEmpty())
        return WithSlash(QDir(home).absolutePath());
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

    if (!QFileInfo(p.Data).isDir()) {
        TDialogService::Meldung(QStringLiteral("Das Datenverzeichnis \n") + QDir::toNativeSeparators(p.Data)
                                    + QStringLiteral("\nexistiert nicht."),
                                QStringLiteral("Verzeichnis"));
        return false;
    }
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
    if (Pfade().Temp.isEmpty())
        return;
    QDir dir(Pfade().Temp);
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
    QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    bool replaced = false;
    for (QByteArray& line : lines) {
        const bool cr = line.endsWith('\r');
        const QByteArray bare = cr ? line.left(line.size() - 1) : line;
        if (bare == "ShowCmd=2") {
            line = cr ? QByteArray("ShowCmd=1\r") : QByteArray("ShowCmd=1");
            replaced = true;
        }
    }
    if (!replaced)
        return;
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

bool SafeReplace(const QString& source, const QString& target)
{
    const QString backup = Pfade().Temp + QStringLiteral("x.bak");
    if (QFile::exists(backup) && !QFile::remove(backup))
        return false;
    bool result = false;
    if (QFile::exists(target) && !QFile::rename(target, backup)) {
        result = false;
    } else if (QFile::rename(source, target)) {
        result = true;
    } else {
        // The source did not move: put the old target back in place.
        if (QFile::exists(backup))
            QFile::rename(backup, target);
        result = false;
    }
    if (QFile::exists(backup))
        QFile::remove(backup);
    return result;
}

bool ReplaceSettingsFile(const QString& sourceFolder, const QString& targetFolder)
{
    const QString source = WithSlash(sourceFolder) + SettingsFileName();
    if (!QFile::exists(source))
        return true;
    return SafeReplace(source, WithSlash(targetFolder) + SettingsFileName());
}

bool RestoreSettingsFromTemp()
{
    return ReplaceSettingsFile(Pfade().Temp, Pfade().Programm);
}

bool RestoreDataFromTemp()
{
    QDir dir(Pfade().Temp);
    const QStringList files = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& name : files) {
        if (!SafeReplace(Pfade().Temp + name, Pfade().Data + name)) {
            TDialogService::Meldung(QStringLiteral("Datei ") + name + QStringLiteral(" konnte nicht wiederhergestellt werden."),
                                    QStringLiteral("Fehler"));
            return false;
        }
    }
    return true;
}
