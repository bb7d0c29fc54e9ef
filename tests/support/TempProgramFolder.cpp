/*
 * Builds a temporary program folder for one test: the constructor fixes the clock and points the
 * global paths (program, temp, data) into the folder, and the destructor resets both. Helpers copy
 * the build's images and help pages into it, and write or read files relative to it. Schreibschutz
 * removes write permission and, on Linux, sets the immutable attribute. The destructor lifts both
 * again for every protected path so the folder can be deleted.
 */
#include "tests/support/TempProgramFolder.h"

#include "core/Pfade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

// Sets or clears the immutable attribute; false where the system refuses.
bool Unveraenderlich(const QString& path, bool an)
{
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Only the immutable bit changes; every other attribute flag is written back as read.
        flags = an ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
#else
    Q_UNUSED(path);
    Q_UNUSED(an);
    // Elsewhere protection rests on the permissions alone.
    return false;
#endif
}

const QFileDevice::Permissions kSchreiben =
    QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// Whether writing the file, or creating a file in the folder, is refused.
bool SchreibenVerweigert(const QString& path)
{
    if (QFileInfo(path).isDir()) {
        // Creating a file is the test for a folder; the probe is removed again so the folder's
        // contents stay as they were.
        QFile probe(QDir(path).filePath(QStringLiteral(".schreibprobe")));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }
    QFile f(path);
    // Append, so that a probe that succeeds does not truncate the file.
    return !f.open(QIODevice::WriteOnly | QIODevice::Append);
}

}   // namespace

TTempProgramFolder::TTempProgramFolder(bool withDataFolder, TDateTime now)
    : m_dialogs(std::make_unique<TDialogScript>())
{
    Clock::SetFixed(now);
    if (withDataFolder)
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
    // Reset first so that no path from an earlier test survives; temp/ is named here but not
    // created.
    Pfade() = TPfade{};
    Pfade().Programm = Path();
    Pfade().Temp = Path() + QStringLiteral("temp/");
    Pfade().Data = Path() + QStringLiteral("Data/");
}

bool TTempProgramFolder::BilderAnlegen() const
{
    const QDir quelle(QStringLiteral(QUARN_BILDER_DIR));
    int kopiert = 0;
    for (const QString& groesse : quelle.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir ordner(quelle.filePath(groesse));
        const QString ziel = Path() + QStringLiteral("bilder/") + groesse + QLatin1Char('/');
        QDir().mkpath(ziel);
        for (const QString& datei : ordner.entryList({QStringLiteral("*.png")}, QDir::Files))
            kopiert += QFile::copy(ordner.filePath(datei), ziel + datei) ? 1 : 0;
    }
    // False when no PNG was copied, also when the image folder has no size subfolders.
    return kopiert > 0;
}

QStringList TTempProgramFolder::HilfeAnlegen() const
{
    const QDir quelle(QStringLiteral(QUARN_PROGRAMM_DIR));
    QStringList kopiert;
    // Only pages whose copy succeeded are listed, in name order.
    for (const QString& seite : quelle.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name))
        if (QFile::copy(quelle.filePath(seite), Path() + seite))
            kopiert << seite;
    return kopiert;
}

TTempProgramFolder::~TTempProgramFolder()
{
    // An immutable file could not be deleted with the folder.
    for (const QString& path : std::as_const(m_geschuetzt)) {
        // The attribute is cleared before the permission change, which an immutable file would
        // refuse.
        Unveraenderlich(path, false);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    }
    Pfade() = TPfade{};
    Clock::Reset();
}

QString TTempProgramFolder::Path() const
{
    // cleanPath drops any trailing slash, so exactly one is appended.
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

bool TTempProgramFolder::Schreibschutz(const QString& name)
{
    const QString path = File(name);
    if (!QFileInfo::exists(path))
        return false;
    // Noted before protecting, so the destructor also undoes a half-applied protection.
    m_geschuetzt.append(path);
    QFile::setPermissions(path, QFile::permissions(path) & ~kSchreiben);
    Unveraenderlich(path, true);
    // True only if a write is actually refused afterwards.
    return SchreibenVerweigert(path);
}
