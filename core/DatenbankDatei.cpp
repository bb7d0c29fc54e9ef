/*
 * Judges a database file by its 100 header bytes before SQLite opens it, reads SQLite's error
 * codes, and moves a damaged file with its "-wal", "-shm" and "-journal" files to a free name and
 * back. Verschieben does every move: it refuses a target where the name or any companion name
 * exists, renames the file first and then each companion that exists, and on a failed rename
 * undoes the renames already done, newest first.
 */
#include "core/DatenbankDatei.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLoggingCategory>
#include <QPair>

Q_LOGGING_CATEGORY(lcDatenbankDatei, "quarn.dbdatei", QtWarningMsg)

namespace DatenbankDatei {

namespace {

constexpr int kKopfLaenge = 100;
// SQLite's primary result codes (sqlite3.h), as the driver gives them.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADb = 26;

const QStringList& Begleiter()
{
    static const QStringList endungen{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    return endungen;
}

// Four header bytes read as one big-endian number: bytes 00 00 02 67 give 615.
quint32 Gross32(const QByteArray& kopf, int pos)
{
    return (quint32(quint8(kopf.at(pos))) << 24) | (quint32(quint8(kopf.at(pos + 1))) << 16)
           | (quint32(quint8(kopf.at(pos + 2))) << 8) | quint32(quint8(kopf.at(pos + 3)));
}

// Only a log with content counts; an empty "-wal" holds no pages missing from the file.
bool HatLog(const QString& file)
{
    const QFileInfo log(file + QStringLiteral("-wal"));
    return log.isFile() && log.size() > 0;
}

// Whether the name and every name of its journal files are free.
bool Frei(const QString& name)
{
    if (QFileInfo::exists(name))
        return false;
    for (const QString& endung : Begleiter())
        if (QFileInfo::exists(name + endung))
            return false;
    return true;
}

// Moves the file and its journal files; undoes what was moved when a move fails.
bool Verschieben(const QString& von, const QString& nach)
{
    if (!Frei(nach))
        return false;
    QList<QPair<QString, QString>> bewegt;
    QList<QPair<QString, QString>> schritte{{von, nach}};
    for (const QString& endung : Begleiter())
        if (QFileInfo::exists(von + endung))
            schritte.append({von + endung, nach + endung});
    for (const auto& schritt : std::as_const(schritte)) {
        if (!QFile::rename(schritt.first, schritt.second)) {
            qCWarning(lcDatenbankDatei) << "nicht umbenannt:" << schritt.first << "nach" << schritt.second;
            for (auto it = bewegt.crbegin(); it != bewegt.crend(); ++it)
                QFile::rename(it->second, it->first);
            return false;
        }
        bewegt.append(schritt);
    }
    return true;
}

}   // namespace

TKopf PruefeKopf(const QString& file)
{
    QFile f(file);
    // The file is checked to be a regular file before size or open, so a missing file or a folder
    // gives Fehlt.
    if (!QFileInfo(file).isFile())
        return TKopf::Fehlt;
    const qint64 groesse = f.size();
    if (groesse == 0)
        return TKopf::Leer;
    // Unreadable for this user: SQLite will say so itself.
    if (!f.open(QIODevice::ReadOnly))
        return TKopf::Sqlite;
    const QByteArray kopf = f.read(kKopfLaenge);
    if (kopf.size() < kKopfLaenge || !kopf.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return TKopf::Fremd;
    // The page size is a big-endian 16-bit value at offset 16; 1 stands for 65536, which 16 bits
    // cannot hold.
    qint64 seite = (quint32(quint8(kopf.at(16))) << 8) | quint8(kopf.at(17));
    if (seite == 1)
        seite = 65536;
    // A power of two from 512 to 65536: 4096 & 4095 is 0, 3000 & 2999 is not.
    if (seite < 512 || seite > 65536 || (seite & (seite - 1)) != 0)
        return TKopf::Fremd;
    const quint32 seiten = Gross32(kopf, 28);
    // The page count at offset 28 is used only when it is not zero and the numbers at offsets 24
    // and 92 match.
    const bool zahlGueltig = seiten > 0 && Gross32(kopf, 24) == Gross32(kopf, 92);
    // 615 pages of 4096 bytes need 2519040 bytes; a 1.2 MB file is shorter, so it is cut.
    if (zahlGueltig && !HatLog(file) && qint64(seiten) * seite > groesse)
        return TKopf::Abgeschnitten;
    return TKopf::Sqlite;
}

bool IstBeschaedigt(const QSqlError& error)
{
    bool ok = false;
    // The low byte of an extended code is its primary code (267 masks to 11); a code that is no
    // number leaves ok false and gives false.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == kSqliteCorrupt || code == kSqliteNotADb);
}

bool Schreibgeschuetzt(const QString& file)
{
    const QFileInfo datei(file);
    const QFileInfo ordner(datei.absolutePath());
    // A folder or file that does not exist is not counted as refusing writes.
    if (ordner.isDir() && !ordner.isWritable())
        return true;
    return datei.exists() && !datei.isWritable();
}

QString Beiseitelegen(const QString& file, TDateTime jetzt)
{
    const QString basis = file + QStringLiteral(".beschaedigt-")
                          + ToQDateTime(jetzt).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = basis;
    // The base name is tried first, then "-2", "-3", … until neither the name nor any companion
    // name exists.
    for (int nummer = 2; !Frei(name); ++nummer)
        name = basis + QLatin1Char('-') + QString::number(nummer);
    return Verschieben(file, name) ? name : QString();
}

bool Zuruecklegen(const QString& beiseite, const QString& file)
{
    return Verschieben(beiseite, file);
}

}   // namespace DatenbankDatei
