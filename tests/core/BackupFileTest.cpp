/*
 * Checks TBackupFile, which packs files into an archive, spreads it over numbered volumes when
 * MaxSize is set, and unpacks it again, including from damaged or hand-built input. The archive
 * starts with three little-endian ints: title length, total size and file count. For each file
 * come the name length and name, a DOS date-time, the four-byte mark "EC2\0", and chunks with a
 * signed length (negative means stored bytes, positive means a zlib stream), then 0. A final 0
 * ends the archive. TLeser walks these bytes to check the layout, and Archiv builds them by hand.
 * The fixture's script collects messages meant for the user, so tests can assert that none
 * appeared.
 */
#include "core/BackupFile.h"

#include "core/DialogScript.h"
#include "core/DialogService.h"
#include "core/QuarnException.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <functional>

namespace {

// The fixed seed makes the same call return the same bytes, so a later call can rebuild the
// expected content, as the last test does with seed 11.
QByteArray Zufall(int n, quint32 seed)
{
    QRandomGenerator r(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(r.bounded(256));
    return b;
}

// Missing parent folders are created first. The data is flushed before the time is set, so that no
// buffered write at close moves the modification time again.
void Schreibe(const QString& pfad, const QByteArray& inhalt, const QDateTime& zeit = {})
{
    QDir().mkpath(QFileInfo(pfad).absolutePath());
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.flush();
    if (zeit.isValid())
        f.setFileTime(zeit, QFileDevice::FileModificationTime);
    f.close();
}

// A missing file reads as "<fehlt>" and not as empty, so an absent file never matches an empty one
// such as the -wal file.
QByteArray Lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// A reader of the archive's bytes, to check the layout itself.
struct TLeser {
    QByteArray b;
    qsizetype pos = 0;
    // Reads four bytes as a little-endian int at pos and moves past them.
    qint32 Int()
    {
        const qint32 v = qFromLittleEndian<qint32>(b.constData() + pos);
        pos += 4;
        return v;
    }
    // At the end of the buffer mid returns fewer bytes, so a short archive shows up as a mismatch
    // rather than a crash.
    QByteArray Bytes(qsizetype n)
    {
        const QByteArray r = b.mid(pos, n);
        pos += n;
        return r;
    }
};

// Assumes one chunk unpacks to at most kChunk bytes. Input that is not zlib, or that unpacks to
// more, returns "<kaputt>".
QByteArray Entpacke(const QByteArray& z)
{
    QByteArray aus(TBackupFile::kChunk, Qt::Uninitialized);
    uLongf n = uLongf(aus.size());
    if (uncompress(reinterpret_cast<Bytef*>(aus.data()), &n, reinterpret_cast<const Bytef*>(z.constData()), uLong(z.size())) != Z_OK)
        return "<kaputt>";
    return aus.left(qsizetype(n));
}

QByteArray IntBytes(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(v, b.data());
    return b;
}

// An archive put together by hand, as a damaged or hostile one would be.
QByteArray Archiv(const QList<QPair<QByteArray, QByteArray>>& eintraege)
{
    // The header has no title and a total size of 0. Each entry has date -1, one stored chunk only
    // when the data is not empty, and the ending 0.
    QByteArray a = IntBytes(0) + IntBytes(0) + IntBytes(qint32(eintraege.size()));
    for (const auto& [name, daten] : eintraege) {
        a += IntBytes(qint32(name.size())) + name + IntBytes(-1) + QByteArray("EC2\0", 4);
        if (!daten.isEmpty())
            a += IntBytes(-qint32(daten.size())) + daten;
        a += IntBytes(0);
    }
    return a + IntBytes(0);
}

// Each test gets its own temporary folder, and P resolves paths inside it.
class BackupFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TDialogScript script;
    QString P(const QString& rel) const { return dir.filePath(rel); }
};

TEST_F(BackupFileTest, RoundTripKeepsContentAndDates)
{
    const QDateTime zeit(QDate(2021, 3, 14), QTime(15, 9, 26));
    const QByteArray text = "Flugbuch\r\nFRA-JFK\r\n";
    Schreibe(P("quelle/quarnpers.s3db"), Zufall(50000, 7) + QByteArray(40000, '\0'), zeit);
    Schreibe(P("quelle/quarnpers.s3db-wal"), QByteArray(), zeit);
    Schreibe(P("quelle/Zodavi.ini"), text, zeit);
    Schreibe(P("quelle/anderes.txt"), "nicht dabei");

    TBackupFile b;
    b.CompressionLevel = TCompressionLevel::clFastest;
    b.BackupTitle = QStringLiteral("Sicherung");
    const QString archiv = P("Backup/backupquarn210314.qv");
    QDir().mkpath(P("Backup"));
    // The pattern matches the .s3db and -wal files, the .s3db listed again is stored once, and
    // anderes.txt matches nothing. That makes 3 files and 50000 + 40000 + 19 bytes.
    ASSERT_TRUE(b.Backup({P("quelle/quarnpers*.*"), P("quelle/Zodavi.ini"), P("quelle/quarnpers.s3db")}, archiv));
    EXPECT_EQ(b.FilesTotal(), 3);
    EXPECT_EQ(b.FilesProcessed(), 3);
    EXPECT_EQ(b.SizeTotal(), 90000 + text.size());
    EXPECT_GT(b.CompressionRate(), 0);

    QStringList liste;
    TBackupFile t;
    // A fresh instance reads the title from the archive and sets FilesTotal from it.
    EXPECT_EQ(t.GetArchiveTitle(archiv, &liste), QStringLiteral("Sicherung"));
    EXPECT_EQ(t.FilesTotal(), 3);

    TBackupFile r;
    ASSERT_TRUE(r.Restore(archiv, P("ziel")));
    EXPECT_EQ(r.FilesProcessed(), 3);
    for (const QString& n : {QStringLiteral("quarnpers.s3db"), QStringLiteral("quarnpers.s3db-wal"), QStringLiteral("Zodavi.ini")}) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_EQ(Lies(P("ziel/") + n), Lies(P("quelle/") + n));
        // The time survives the DOS date-time, whose seconds have a step of two; 26 seconds is
        // even.
        EXPECT_EQ(QFileInfo(P("ziel/") + n).lastModified(), zeit);
    }
    EXPECT_FALSE(QFileInfo::exists(P("ziel/anderes.txt")));
    EXPECT_TRUE(script.Meldungen().isEmpty());
}

TEST_F(BackupFileTest, LayoutOfTheArchiveByte_for_byte)
{
    // A run of zeros compresses, random bytes are stored as they are, and the
    // last short run of stored blocks without compression still fits as zlib.
    const QByteArray nullen(16384, '\0');
    const QByteArray zufall = Zufall(16384, 11);
    const QByteArray rest = Zufall(100, 12);
    const QDateTime zeit(QDate(2020, 12, 31), QTime(23, 58, 10));
    Schreibe(P("a.bin"), nullen + zufall, zeit);
    Schreibe(P("b.bin"), nullen + rest, zeit);
    Schreibe(P("leer.bin"), QByteArray(), zeit);

    // Both levels are checked: random bytes stay stored at either level, and only the zero run
    // differs.
    for (const auto level : {TCompressionLevel::clFastest, TCompressionLevel::clNone}) {
        SCOPED_TRACE(int(level));
        TBackupFile b;
        b.CompressionLevel = level;
        QBuffer puffer;
        puffer.open(QIODevice::ReadWrite);
        ASSERT_TRUE(b.BackupToStream({P("a.bin"), P("b.bin"), P("leer.bin")}, &puffer));
        TLeser l{puffer.data()};
        EXPECT_EQ(l.Int(), 0);                       // no title
        // a.bin is 32768 bytes, b.bin 16484 and leer.bin 0.
        EXPECT_EQ(l.Int(), 2 * 16384 + 16384 + 100);  // total size
        EXPECT_EQ(l.Int(), 3);
        // a.bin
        EXPECT_EQ(l.Bytes(l.Int()), P("a.bin").toUtf8());
        // Date in the high 16 bits as (year-1980)<<9 | month<<5 | day, time in the low 16 bits as
        // hour<<11 | minute<<5 | seconds/2. For 2020-12-31 23:58:10 that is 40, 12, 31 and 23, 58,
        // 5.
        EXPECT_EQ(l.Int(), (((2020 - 1980) << 9 | 12 << 5 | 31) << 16) | (23 << 11 | 58 << 5 | 5));
        EXPECT_EQ(l.Bytes(4), QByteArray("EC2\0", 4));
        qint32 n = l.Int();
        if (level == TCompressionLevel::clNone) {
            EXPECT_EQ(n, -16384);
            EXPECT_EQ(l.Bytes(16384), nullen);
        } else {
            ASSERT_GT(n, 0);
            EXPECT_EQ(Entpacke(l.Bytes(n)), nullen);
        }
        EXPECT_EQ(l.Int(), -16384);
        EXPECT_EQ(l.Bytes(16384), zufall);
        EXPECT_EQ(l.Int(), 0);
        // b.bin: its last run of 100 bytes is a zlib stream at every level
        EXPECT_EQ(l.Bytes(l.Int()), P("b.bin").toUtf8());
        l.Int();
        EXPECT_EQ(l.Bytes(4), QByteArray("EC2\0", 4));
        n = l.Int();
        // b.bin's zero chunk is skipped in whatever form the level gave it.
        l.Bytes(std::abs(n));
        n = l.Int();
        ASSERT_GT(n, 100);
        EXPECT_EQ(Entpacke(l.Bytes(n)), rest);
        EXPECT_EQ(l.Int(), 0);
        // the empty file: mark and end of part
        EXPECT_EQ(l.Bytes(l.Int()), P("leer.bin").toUtf8());
        l.Int();
        EXPECT_EQ(l.Bytes(4), QByteArray("EC2\0", 4));
        // An empty file has no chunk, only the ending 0.
        EXPECT_EQ(l.Int(), 0);
        EXPECT_EQ(l.Int(), 0);   // end marker
        // Nothing may follow the end marker.
        EXPECT_EQ(l.pos, l.b.size());
    }
}

TEST_F(BackupFileTest, VolumesContinueInNumberedFiles)
{
    const QByteArray daten = Zufall(100000, 3);
    Schreibe(P("q/gross.bin"), daten);
    Schreibe(P("q/klein.txt"), "ok");
    TBackupFile b;
    // 100000 random bytes hardly compress, so a limit of 40000 bytes needs several volumes;
    // OnNeedDisk is asked for each number from 2 on.
    b.MaxSize = 40000;
    QList<int> gefragt;
    b.OnNeedDisk = [&](quint16 n, bool&) { gefragt << n; };
    const QString archiv = P("v/backupquarn201231.qv");
    QDir().mkpath(P("v"));
    ASSERT_TRUE(b.Backup({P("q/*.*")}, archiv));
    EXPECT_EQ(gefragt, (QList<int>{2, 3, 4}));
    EXPECT_TRUE(QFileInfo::exists(P("v/backupquarn201231.002")));
    EXPECT_TRUE(QFileInfo::exists(P("v/backupquarn201231.003")));
    EXPECT_LE(QFileInfo(archiv).size(), 40000);

    TBackupFile r;
    r.OnNeedDisk = [](quint16, bool&) {};
    ASSERT_TRUE(r.Restore(archiv, P("z")));
    EXPECT_EQ(Lies(P("z/gross.bin")).size(), daten.size());
    EXPECT_TRUE(Lies(P("z/gross.bin")) == daten);
    EXPECT_EQ(Lies(P("z/klein.txt")), "ok");

    // Cancelling the request for the next disk stops without a message.
    TBackupFile c;
    c.MaxSize = 40000;
    // Declining the first request ends the backup with false, LastError 0 and no message.
    c.OnNeedDisk = [](quint16, bool& weiter) { weiter = false; };
    EXPECT_FALSE(c.Backup({P("q/*.*")}, P("v/abgebrochen.qv")));
    EXPECT_EQ(c.LastError(), 0);
    EXPECT_TRUE(script.Meldungen().isEmpty());
    // The extension is replaced by the volume number in three digits, so 10 gives .010.
    EXPECT_EQ(TBackupFile::VolumeName(QStringLiteral("/b/x.qv"), 10), QStringLiteral("/b/x.010"));
    EXPECT_EQ(TBackupFile::VolumeName(QStringLiteral("/b/x.qv"), 100), QStringLiteral("/b/x.100"));
}

// A volume must hold one chunk with the records around it. A smaller size
// would ask for the next volume again and again without writing a byte:
// it is refused before anything is written. The handler gives up after a
// few requests, so that the test ends also when the size is not refused.
TEST_F(BackupFileTest, AVolumeSmallerThanOneChunkIsRefused)
{
    const QByteArray daten = Zufall(60000, 5);
    Schreibe(P("q/gross.bin"), daten);
    QDir().mkpath(P("v"));
    // Every size is refused with code 8 before any volume is requested and before the archive file
    // exists: 1, 10000, kChunk itself, one byte below kKleinsterTeil, and a negative size.
    for (const qint32 groesse : {1, 10000, qint32(TBackupFile::kChunk), TBackupFile::kKleinsterTeil - 1, -40000}) {
        SCOPED_TRACE(groesse);
        TBackupFile b;
        b.MaxSize = groesse;
        int gefragt = 0;
        b.OnNeedDisk = [&](quint16, bool& weiter) { weiter = ++gefragt < 50; };
        QStringList fehler;
        b.OnError = [&](int, const QString& text) { fehler << text; };
        const QString archiv = P("v/klein.qv");
        EXPECT_FALSE(b.Backup({P("q/*.*")}, archiv));
        EXPECT_EQ(gefragt, 0);
        EXPECT_EQ(b.LastError(), 8);
        ASSERT_EQ(fehler.size(), 1);
        EXPECT_TRUE(fehler.first().contains(QStringLiteral("zu klein"))) << qPrintable(fehler.first());
        EXPECT_FALSE(QFileInfo::exists(archiv));
    }
    // The smallest size that is taken stores and restores the file.
    TBackupFile b;
    // At the smallest accepted size, 60000 random bytes need at least three more volumes, and each
    // volume stays within the limit.
    b.MaxSize = TBackupFile::kKleinsterTeil;
    int gefragt = 0;
    b.OnNeedDisk = [&](quint16, bool& weiter) { weiter = ++gefragt < 50; };
    const QString archiv = P("v/knapp.qv");
    ASSERT_TRUE(b.Backup({P("q/*.*")}, archiv));
    EXPECT_GE(gefragt, 3);
    EXPECT_LE(QFileInfo(archiv).size(), TBackupFile::kKleinsterTeil);
    EXPECT_LE(QFileInfo(TBackupFile::VolumeName(archiv, 2)).size(), TBackupFile::kKleinsterTeil);
    TBackupFile r;
    r.OnNeedDisk = [](quint16, bool&) {};
    ASSERT_TRUE(r.Restore(archiv, P("z")));
    EXPECT_TRUE(Lies(P("z/gross.bin")) == daten);
}

TEST_F(BackupFileTest, DamagedArchivesAreRefused)
{
    Schreibe(P("a.txt"), "Inhalt");
    TBackupFile b;
    ASSERT_TRUE(b.Backup({P("a.txt")}, P("gut.qv")));
    const QByteArray gut = Lies(P("gut.qv"));

    struct TFall {
        const char* name;
        QByteArray bytes;
        const char* meldung;
    };
    // Replacing the mark breaks every entry's mark.
    QByteArray ohneMarke = gut;
    ohneMarke.replace("EC2", "XY2");
    QByteArray riesigerChunk = Archiv({{"x", "abc"}});
    // The stored length -3 becomes a positive length of 1e9, claiming a zlib chunk of that size.
    riesigerChunk.replace(IntBytes(-3), IntBytes(1'000'000'000));
    QByteArray riesigerName = IntBytes(0) + IntBytes(0) + IntBytes(1) + IntBytes(2'000'000'000);
    // A bad mark and sizes beyond reason give the "not a valid archive" message. A cut-off
    // archive, a two-byte header and a title length of 0x7fffffff give the "cannot be read"
    // message.
    const TFall faelle[] = {
        {"mark", ohneMarke, "Die Datei ist kein gültiges Sicherungsarchiv."},
        {"chunk", riesigerChunk, "Die Datei ist kein gültiges Sicherungsarchiv."},
        {"name", riesigerName, "Die Datei ist kein gültiges Sicherungsarchiv."},
        {"cut", gut.left(gut.size() - 6), "Das Archiv kann nicht gelesen werden."},
        {"header", QByteArray("\x05\0", 2), "Das Archiv kann nicht gelesen werden."},
        {"title", IntBytes(0x7fffffff), "Das Archiv kann nicht gelesen werden."},
    };
    for (const TFall& f : faelle) {
        SCOPED_TRACE(f.name);
        Schreibe(P("kaputt.qv"), f.bytes);
        TBackupFile r;
        try {
            // Restore throws EQuarnException for these bytes. RestoreFromStream on the same bytes
            // returns false, and a missing archive file makes Restore return false.
            r.Restore(P("kaputt.qv"), P(QStringLiteral("z-") + f.name));
            ADD_FAILURE() << "no error";
        } catch (const EQuarnException& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(f.meldung));
        }
        QBuffer puffer;
        puffer.setData(f.bytes);
        puffer.open(QIODevice::ReadOnly);
        EXPECT_FALSE(TBackupFile().RestoreFromStream(&puffer, P("z2")));
    }
    EXPECT_FALSE(TBackupFile().Restore(P("gibtsnicht.qv"), P("z")));
    EXPECT_TRUE(script.Meldungen().isEmpty());
}

TEST_F(BackupFileTest, HostileNamesStayInsideTheTarget)
{
    // The names climb out with "..", begin with a drive letter or start with a network share
    // prefix.
    Schreibe(P("archiv.qv"), Archiv({{"../x1", "eins"}, {"C:\\Windows\\x2", "zwei"}, {"a/../../x3", "drei"},
                                      {"..", "vier"}, {"\\\\server\\share\\x5", "fuenf"}}));
    TBackupFile r;
    // Without the full path only the last part of each name is used, so every file lands directly
    // in the target, and nothing is written to its parent.
    ASSERT_TRUE(r.Restore(P("archiv.qv"), P("ziel/innen")));
    EXPECT_EQ(Lies(P("ziel/innen/x1")), "eins");
    EXPECT_EQ(Lies(P("ziel/innen/x2")), "zwei");
    EXPECT_EQ(Lies(P("ziel/innen/x3")), "drei");
    EXPECT_EQ(Lies(P("ziel/innen/x5")), "fuenf");
    EXPECT_EQ(QDir(P("ziel")).entryList(QDir::Files).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(P("x1")));

    // With the full path: below the target, a name that climbs out is left.
    TBackupFile v;
    // With RestoreFullPath the folders of a name are kept below the target, minus the drive and
    // share prefix. ZielName returns an empty string for a name that leaves the target, and such
    // an entry is not written.
    v.RestoreFullPath = true;
    ASSERT_TRUE(v.Restore(P("archiv.qv"), P("voll")));
    EXPECT_EQ(Lies(P("voll/Windows/x2")), "zwei");
    EXPECT_EQ(Lies(P("voll/server/share/x5")), "fuenf");
    EXPECT_FALSE(QFileInfo::exists(P("x1")));
    EXPECT_FALSE(QFileInfo::exists(P("x3")));
    EXPECT_EQ(v.ZielName(QStringLiteral("../x1"), P("voll")), QString());
}

TEST_F(BackupFileTest, CollectingAndRestoreModes)
{
    Schreibe(P("d/quarnpers.s3db"), "eins");
    Schreibe(P("d/QUARNPERS.bak"), "zwei");
    Schreibe(P("d/unter/quarnpers.old"), "drei");
    Schreibe(P("d/Zodavi.ini"), "ini");
    TBackupFile b;
    // The archive is never collected into itself, a file listed twice is stored once.
    const QStringList liste = b.CollectFiles({P("d/quarnpers*.* /s"), P("d/quarnpers.s3db"), P("d/*.qv")}, P("d/x.qv"));
    EXPECT_EQ(liste, (QStringList{P("d/unter/quarnpers.old"), P("d/QUARNPERS.bak"), P("d/quarnpers.s3db")}));
    Schreibe(P("d/x.qv"), "alt");
    // Once the target archive exists, it is left out of its own backup. With no target given, the
    // same file is collected.
    EXPECT_FALSE(b.CollectFiles({P("d/*")}, P("d/x.qv")).contains(P("d/x.qv")));
    EXPECT_TRUE(b.CollectFiles({P("d/*.*")}, {}).contains(P("d/x.qv")));

    // With SaveFileID the list read back holds one entry per file, made of path, tab and details,
    // ending in "=" and the size: "drei" gives "=4".
    b.SaveFileID = true;
    ASSERT_TRUE(b.Backup({P("d/quarnpers*.* /s"), P("d/Zodavi.ini")}, P("a.qv")));
    QStringList ids;
    TBackupFile t;
    t.GetArchiveTitle(P("a.qv"), &ids);
    ASSERT_EQ(ids.size(), 4);
    EXPECT_TRUE(ids.at(0).startsWith(P("d/unter/quarnpers.old") + QLatin1Char('\t')));
    EXPECT_TRUE(ids.at(0).endsWith(QStringLiteral("=4")));
    EXPECT_EQ(t.FilesTotal(), 4);

    // rmNoOverwrite leaves an existing file as it is and skips its data.
    Schreibe(P("z/Zodavi.ini"), "meins");
    TBackupFile r;
    r.RestoreMode = TRestoreMode::rmNoOverwrite;
    ASSERT_TRUE(r.Restore(P("a.qv"), P("z")));
    EXPECT_EQ(Lies(P("z/Zodavi.ini")), "meins");
    EXPECT_EQ(Lies(P("z/quarnpers.old")), "drei");
    // The stored file list is not restored as a file named FILE:LIST.
    EXPECT_FALSE(QFileInfo::exists(P("z/FILE:LIST")));
    TBackupFile e;
    // rmExisting writes only files that already exist in the target: quarnpers.s3db is
    // overwritten, and Zodavi.ini is not created.
    e.RestoreMode = TRestoreMode::rmExisting;
    Schreibe(P("y/quarnpers.s3db"), "x");
    ASSERT_TRUE(e.Restore(P("a.qv"), P("y")));
    EXPECT_EQ(Lies(P("y/quarnpers.s3db")), "eins");
    EXPECT_FALSE(QFileInfo::exists(P("y/Zodavi.ini")));
}

TEST_F(BackupFileTest, ErrorsAreReportedOnce)
{
    TBackupFile b;
    QList<int> fehler;
    b.OnError = [&](int code, const QString& text) {
        fehler << code;
        EXPECT_EQ(text, QStringLiteral("Das Archiv kann nicht geschrieben werden."));
    };
    Schreibe(P("a.txt"), "x");
    // The archive's folder does not exist, so opening it fails and OnError gets code 4, once.
    EXPECT_FALSE(b.Backup({P("a.txt")}, P("fehlt/ordner/a.qv")));
    EXPECT_EQ(fehler, QList<int>{4});

    // Without a handler the message goes to the user.
    TBackupFile c;
    EXPECT_FALSE(c.Backup({P("a.txt")}, P("fehlt/ordner/a.qv")));
    ASSERT_EQ(script.Meldungen().size(), 1);
    EXPECT_TRUE(script.Meldungen().at(0).contains(QStringLiteral("Das Archiv kann nicht geschrieben werden.")));

    EXPECT_EQ(TBackupFile::FromDosDateTime(TBackupFile::DosDateTime(QDateTime(QDate(2026, 2, 28), QTime(6, 30, 58)))),
              QDateTime(QDate(2026, 2, 28), QTime(6, 30, 58)));
    // A time before 1980 has no DOS date-time and gives -1.
    EXPECT_EQ(TBackupFile::DosDateTime(QDateTime(QDate(1970, 1, 1), QTime(0, 0))), -1);
}

// The archive of the day is replaced only by a complete one: a backup killed
// half-way, stopped or failing leaves the earlier archive under its name as
// it was, and nothing else in the folder.
using BackupFileDeathTest = BackupFileTest;

TEST_F(BackupFileDeathTest, AKilledOrStoppedBackupKeepsTheEarlierArchiveOfTheDay)
{
    // The "threadsafe" style runs the test binary again for the child, which is needed once Qt
    // threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Schreibe(P("quelle/quarnpers.s3db"), Zufall(400000, 11));
    Schreibe(P("quelle/Zodavi.ini"), "[Profil]\r\n");
    const QString archiv = P("Backup/backupquarn261214.qv");
    QDir().mkpath(P("Backup"));
    {
        TBackupFile frueher;
        frueher.BackupTitle = QStringLiteral("Morgens");
        ASSERT_TRUE(frueher.Backup({P("quelle/quarnpers.s3db"), P("quelle/Zodavi.ini")}, archiv));
    }
    const QByteArray vorher = Lies(archiv);
    Schreibe(P("quelle/quarnpers.s3db"), Zufall(400000, 12));

    // Each run writes the same archive name as the morning's backup, with a new progress handler.
    auto sichern = [&](std::function<void(int, bool&)> beiFortschritt) {
        TBackupFile b;
        b.BackupTitle = QStringLiteral("Abends");
        b.OnProgress = [&](const QString&, int prozent, bool& weiter) { beiFortschritt(prozent, weiter); };
        b.OnError = [](int, const QString&) {};
        return b.Backup({P("quelle/quarnpers.s3db"), P("quelle/Zodavi.ini")}, archiv);
    };
    // Killed in the middle of the data: the child ends at once, as under a kill.
    EXPECT_EXIT(sichern([](int prozent, bool&) {
                    // std::_Exit ends the child without destructors or cleanup, so the archive
                    // must stay untouched until a run completes.
                    if (prozent >= 50)
                        std::_Exit(9);
                }),
                ::testing::ExitedWithCode(9), "");
    EXPECT_EQ(Lies(archiv), vorher);
    // Stopped by the user half-way.
    EXPECT_FALSE(sichern([](int prozent, bool& weiter) {
        if (prozent >= 50)
            weiter = false;
    }));
    EXPECT_EQ(Lies(archiv), vorher);

    TBackupFile r;
    ASSERT_TRUE(r.Restore(archiv, P("ziel")));
    // The content is the morning's, built again from seed 11.
    EXPECT_EQ(Lies(P("ziel/quarnpers.s3db")), Zufall(400000, 11));
    // Only the stopped run's half is gone; the killed one's may stay beside
    // the archive under a name of its own, never under the archive's.
    for (const QString& n : QDir(P("Backup")).entryList(QDir::Files))
        EXPECT_TRUE(n == QStringLiteral("backupquarn261214.qv") || !n.endsWith(QStringLiteral(".qv"))) << n.toStdString();

    // A complete run replaces it.
    EXPECT_TRUE(sichern([](int, bool&) {}));
    TBackupFile neu;
    // The complete evening run has replaced the archive, so its title is now "Abends".
    EXPECT_EQ(neu.GetArchiveTitle(archiv, nullptr), QStringLiteral("Abends"));
}

}   // namespace
