#include "tests/support/TempProgramFolder.h"

#include "core/Pfade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TTempProgramFolder::TTempProgramFolder(bool withDataFolder, TDateTime now)
    : m_dialogs(std::make_unique<TDialogScript>())
{
    Clock::SetFixed(now);
    if (withDataFolder)
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
    Pfade() = TPfade{};
    Pfade().Programm = Path();
    Pfade().Temp = Path() + QStringLiteral("temp/");
    Pfade().Data = Path() + QStringLiteral("Data/");
}

TTempProgramFolder::~TTempProgramFolder()
{
    Pfade() = TPfade{};
    Clock::Reset();
}

QString TTempProgramFolder::Path() const
{
    return QDir::cleanPath(m_dir.path()) + QLatin1Char('/');
}

QString TTempProgramFolder::File(const QString& name) const
{
    return Path() + name;
}

void TTempProgramFolder::WriteFile(const QString& name, const QByteArray& content) const
{
    const QString path = File(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(content);
}

QByteArray TTempProgramFolder::ReadFile(const QString& name) const
{
    QFile f(File(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
