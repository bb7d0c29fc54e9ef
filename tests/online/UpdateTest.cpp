// The update check against a server on 127.0.0.1: version comparison, the
// version file, the answer that never comes, and the download kept only with
// the right size and checksum.
#include "online/Update.h"

#include "tests/online/LokalerServer.h"
#include "tests/support/TempProgramFolder.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Spins a nested event loop so network callbacks can run, asking fertig every 5 ms and quitting
// once it says true. The loop also quits after 5 s whatever fertig says, so callers must check
// their own state afterwards rather than assume the condition held.
template <class F>
void Warte(F&& fertig)
{
    QEventLoop loop;
    // The ceiling keeps a callback that never comes from hanging the test; the caller then still
    // sees its starting sentinel and fails its check.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, &loop, [&] {
        if (fertig())
            loop.quit();
    });
    t.start(5);
    loop.exec();
}

TEST(Update, IsNewerVersion)
{
    struct Fall {
        const char* neu;
        bool neuer;
    };
    for (const Fall& f : {Fall{"2.4.10", true}, Fall{"2.5", true}, Fall{"2.4.8.1", false}, Fall{"2.4.8b", true},
                          Fall{"2.4.8", false}, Fall{"2.4.7", false}, Fall{"---", false}, Fall{"10.0", true}})
        EXPECT_EQ(TUpdate::IsNewerVersion(QString::fromLatin1(f.neu), QStringLiteral("2.4.8")), f.neuer) << f.neu;
}

// The file uses CRLF line ends, puts Progfile and Progsize on one line joined by a comma, gives
// the checksum in capitals and quotes the info line. The read must split the comma line, lowercase
// the checksum and strip the quotes while keeping the comma inside the text.
TEST(Update, VersionsdateiWieKommaliste)
{
    const TVersionInfo v = TUpdate::LiesVersionsdatei(
        "[version]\r\nProgramm=2.4.10\r\n[files]\r\nProgfile=q.deb,Progsize=3\r\n"
        "Progsha256=BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD\r\n"
        "[info]\r\n\"1=Neu, schneller <b>Import</b>\"\r\n");
    EXPECT_EQ(v.Programm, QStringLiteral("2.4.10"));
    EXPECT_EQ(v.Progfile, QStringLiteral("q.deb"));
    EXPECT_EQ(v.Progsize, 3);
    EXPECT_EQ(v.Progsha256, QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(v.Info, QStringLiteral("1=Neu, schneller <b>Import</b>"));
    // A file with no Programm entry yields "---", which the cases above show is never newer.
    EXPECT_EQ(TUpdate::LiesVersionsdatei("[files]\nProgfile=x").Programm, QStringLiteral("---"));
}

// Serves a version file and the program bytes from one local server; programm is the download body
// and may be changed before the version file is built.
class UpdateServerTest : public ::testing::Test {
protected:
    TLokalerServer server;
    QByteArray programm = "abc";
    // Progsize is taken from programm at call time, so a test that replaces programm first, as
    // FortschrittMeldetBytesUndGeschwindigkeit does, still announces the right size.
    QByteArray Versionsdatei(const QByteArray& sha, const QByteArray& name = "q.deb")
    {
        return "[version]\nProgramm=2.4.10\n[files]\nProgfile=" + name + "\nProgsize=" + QByteArray::number(programm.size()) + "\nProgsha256=" + sha + "\n";
    }
    void Bediene(const QByteArray& version)
    {
        // Only the request line for the version file gets the version text. Every other request,
        // the download included, gets programm, read through this at request time.
        server.antwort = [this, version](const QByteArray& a) {
            if (a.startsWith("GET /update/version2.cfg "))
                return TLokalerServer::Json(version);
            return TLokalerServer::Json(programm);
        };
    }
    // Starts at 99, a value no result takes in these tests, and waits until the callback
    // overwrites it. If no callback comes within Warte's 5 s, 99 is returned and the caller's
    // assertion fails.
    int Pruefe(TUpdate& u)
    {
        int ergebnis = 99;
        u.CheckUpdateAvail([&](int r) { ergebnis = r; });
        Warte([&] { return ergebnis != 99; });
        return ergebnis;
    }
};

TEST_F(UpdateServerTest, GepruefteDateiWirdBehalten)
{
    // The checksum is the hex SHA-256 of programm itself, so the downloaded bytes match and the
    // file must be kept.
    Bediene(Versionsdatei(QCryptographicHash::hash(programm, QCryptographicHash::Sha256).toHex()));
    TUpdate u(server.Url(QStringLiteral("/update/")));
    ASSERT_EQ(Pruefe(u), 1);
    QTemporaryDir dir;
    // fehler starts as "-" because success reports an empty error, so the wait needs a value that
    // neither outcome produces.
    QString datei, fehler = QStringLiteral("-");
    u.LadeHerunter(dir.path(), [&](const QString& d, const QString& f) { datei = d; fehler = f; });
    Warte([&] { return fehler != QLatin1String("-"); });
    EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    EXPECT_EQ(datei, dir.filePath(QStringLiteral("q.deb")));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), programm);
}

TEST_F(UpdateServerTest, FalschePruefsummeVerwirftDieDatei)
{
    // A checksum of 64 'a' does not match "abc", and the file name has parent-folder parts. The
    // test expects no file name back, an error naming the checksum, and nothing left in the
    // download folder.
    Bediene(Versionsdatei(QByteArray(64, 'a'), "..\\..\\q.deb"));
    TUpdate u(server.Url(QStringLiteral("/update/")));
    ASSERT_EQ(Pruefe(u), 1);
    QTemporaryDir dir;
    // Here an empty fehler means not yet done, since this run can only end with an error text.
    QString datei, fehler;
    u.LadeHerunter(dir.path(), [&](const QString& d, const QString& f) { datei = d; fehler = f; });
    Warte([&] { return !fehler.isEmpty(); });
    EXPECT_TRUE(datei.isEmpty());
    EXPECT_TRUE(fehler.contains(QStringLiteral("Prüfsumme"))) << fehler.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(UpdateServerTest, OhnePruefsummeKeinDownload)
{
    Bediene("[version]\nProgramm=2.4.10\n[files]\nProgfile=q.deb\n");
    TUpdate u(server.Url(QStringLiteral("/update/")));
    ASSERT_EQ(Pruefe(u), 1);
    QString fehler;
    u.LadeHerunter(QDir::tempPath(), [&](const QString&, const QString& f) { fehler = f; });
    // Checked with no wait: without a checksum the error must be reported before LadeHerunter
    // returns, and no download request is made.
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_EQ(server.anfragen.size(), 1);   // only the version file
}

TEST(Update, GeschwindigkeitAlsText)
{
    struct Fall {
        qint64 bytes, ms;
        const char* text;
    };
    // 12800 bytes in 1000 ms give 12,8 kB/s, so kB here is 1000 bytes. 1500000 bytes give 1.500,0,
    // with German grouping and a decimal comma. Zero milliseconds and zero bytes must both give
    // 0,0.
    for (const Fall& f : {Fall{12800, 1000, "12,8 kB/s"}, Fall{1500000, 1000, "1.500,0 kB/s"}, Fall{500, 0, "0,0 kB/s"},
                          Fall{0, 20, "0,0 kB/s"}})
        EXPECT_EQ(TUpdate::Geschwindigkeit(f.bytes, f.ms), QString::fromUtf8(f.text)) << f.bytes << " " << f.ms;
}

TEST_F(UpdateServerTest, FortschrittMeldetBytesUndGeschwindigkeit)
{
    // Set before Versionsdatei so that Progsize and the checksum describe the 300000 bytes.
    programm = QByteArray(300000, 'q');
    Bediene(Versionsdatei(QCryptographicHash::hash(programm, QCryptographicHash::Sha256).toHex()));
    TUpdate u(server.Url(QStringLiteral("/update/")));
    ASSERT_EQ(Pruefe(u), 1);
    QTemporaryDir dir;
    QString fehler = QStringLiteral("-");
    qint64 letzte = 0, gesamt = -1;
    QStringList texte;
    u.LadeHerunter(dir.path(), [&](const QString&, const QString& f) { fehler = f; },
                   [&](qint64 empfangen, qint64 alle, const QString& text) {
                       // Received counts must never go down, and the last report must equal the
                       // whole size with the total known.
                       EXPECT_GE(empfangen, letzte);
                       letzte = empfangen;
                       gesamt = alle;
                       texte << text;
                   });
    Warte([&] { return fehler != QLatin1String("-"); });
    EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    EXPECT_EQ(letzte, programm.size());
    EXPECT_EQ(gesamt, programm.size());
    ASSERT_FALSE(texte.isEmpty());
    EXPECT_TRUE(texte.last().endsWith(QStringLiteral(" kB/s"))) << texte.last().toStdString();
}

TEST_F(UpdateServerTest, KeineAntwortZaehltAlsMinusEins)
{
    // A 404 for the version file counts the same as no answer.
    server.antwort = [](const QByteArray&) { return QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"); };
    TUpdate fehlt(server.Url(QStringLiteral("/update/")));
    EXPECT_EQ(Pruefe(fehlt), -1);
    // A server that never answers: the time limit (shortened here) gives -1.
    QTcpServer stumm;
    // Port 0 lets the system pick a free port; this server accepts connections but never reads or
    // answers them.
    stumm.listen(QHostAddress::LocalHost, 0);
    TUpdate u(QStringLiteral("http://127.0.0.1:%1/update/").arg(stumm.serverPort()));
    // Shortened to 200 ms so the time limit, not Warte's 5 s ceiling, ends the check.
    u.SetTimeoutMs(200);
    EXPECT_EQ(Pruefe(u), -1);
}

} // namespace
