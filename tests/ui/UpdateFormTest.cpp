// The update window against a server on 127.0.0.1: it shows the offered
// version with size and SHA-256, what is new as plain text, and the fetched
// file for the package manager; a file with a wrong checksum is dropped and
// said so. Nothing is started.
#include "ui/UpdateForm.h"

#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "tests/online/LokalerServer.h"
#include "tests/support/TempProgramFolder.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Shared by the tests that drive TUpdateForm against TLokalerServer: Bediene sets what the server
// answers, and Lauf runs one update check to its end.
class UpdateFormTest : public ::testing::Test {
protected:
    // The program's paths point into the test's own folder, so the fetched file is expected under
    // its Pfade().Temp.
    void SetUp() override { ASSERT_TRUE(InitPaths(folder.Path())); }
    void Bediene(const QByteArray& sha)
    {
        // The offered file is declared as 3 bytes to match programm ("abc"), and the info line
        // carries a script tag so a test can see it shown as text rather than markup.
        const QByteArray version = "[version]\nProgramm=2.4.10\n[files]\nProgfile=quarnlog.deb\nProgsize=3\nProgsha256=" + sha
                                 + "\n[info]\n\"1=Neu: <script>x</script>\"\n";
        // Only the request for version2.cfg gets the version file; any other request, the
        // download, gets programm as it is when the request comes in.
        server.antwort = [this, version](const QByteArray& a) {
            return TLokalerServer::Json(a.startsWith("GET /update/version2.cfg ") ? version : programm);
        };
    }
    QString Lauf(TUpdateForm& f)
    {
        // "-" marks a callback not yet run; it stays "-" if the 5 s timer ends the loop first,
        // while the failing tests expect an empty string from the callback.
        QString datei = QStringLiteral("-");
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        f.UpdateQuarn([&](const QString& d) {
            datei = d;
            loop.quit();
        });
        // UpdateQuarn may call back before it returns; quit() has then already run on a loop not
        // yet started, and exec() would wait out the full 5 s, so it is skipped.
        if (datei == QLatin1String("-"))
            loop.exec();
        return datei;
    }

    TTempProgramFolder folder;
    TLokalerServer server;
    // Three bytes, matching Progsize=3 in Bediene; its SHA-256 is the checksum the passing test
    // offers.
    QByteArray programm = "abc";
};

TEST_F(UpdateFormTest, ZeigtVersionGroessePruefsummeUndDieDatei)
{
    const QByteArray sha = QCryptographicHash::hash(programm, QCryptographicHash::Sha256).toHex();
    Bediene(sha);
    TUpdateForm f(nullptr, server.Url(QStringLiteral("/update/")));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Update quarnlog"));
    EXPECT_EQ(f.Label(QStringLiteral("LabelNew"))->text(), QStringLiteral("-prüfen-"));
    const QString datei = Lauf(f);
    EXPECT_EQ(datei, QDir(Pfade().Temp).filePath(QStringLiteral("quarnlog.deb")));
    EXPECT_EQ(f.Label(QStringLiteral("LabelVersion"))->text(), QStringLiteral("2.4.8"));
    EXPECT_EQ(f.Label(QStringLiteral("LabelNew"))->text(), QStringLiteral("2.4.10"));
    EXPECT_EQ(f.Label(QStringLiteral("LabelGroesse"))->text(), QStringLiteral("3 Bytes"));
    EXPECT_EQ(f.Label(QStringLiteral("LabelSha256"))->text(), QString::fromLatin1(sha));
    EXPECT_EQ(f.Label(QStringLiteral("LabelSha256"))->textFormat(), Qt::PlainText);
    // The quotes around the info line are gone, and the tag comes through as literal characters.
    EXPECT_EQ(f.InfoPanel()->toPlainText(), QStringLiteral("1=Neu: <script>x</script>"));
    EXPECT_TRUE(f.Label(QStringLiteral("LabelDownload"))->text().contains(QDir::toNativeSeparators(datei)));
    EXPECT_EQ(f.GlobalProgress()->value(), 100);
    EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());   // nothing asked, nothing started
}

// Answers the version file at once, but sends the installer's first half
// slowly, piece by piece, and holds the rest back until told: the window is
// looked at while the file comes (the network layer reports progress at
// most every 100 ms, so the pieces are spread over a while).
class THalbServer : public QObject {
public:
    // The whole installer: the announced Content-Length and the offered size and SHA-256 are all
    // taken from it.
    QByteArray programm;
    QTcpServer server;
    // The socket of the download; null until the file is requested, and null again once Qt deletes
    // the socket after it disconnects.
    QPointer<QTcpSocket> offen;
    QTimer takt;
    // Bytes of programm written so far.
    int gesendet = 0;

    THalbServer()
    {
        // Port 0 lets the system pick a free port, which Url() reads back.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { Anfrage(s); });
            }
        });
        connect(&takt, &QTimer::timeout, this, [this] {
            // For 400000 bytes each tick writes 10000; no piece goes out that would pass the half,
            // so after 20 ticks of 20 ms exactly 200000 bytes are out and the rest waits for
            // Rest().
            const int stueck = programm.size() / 40;
            if (!offen || gesendet + stueck > programm.size() / 2)
                return;
            offen->write(programm.mid(gesendet, stueck));
            gesendet += stueck;
        });
    }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/update/").arg(server.serverPort()); }
    // Sends all that is still held back and closes the socket, which ends the download; the timer
    // stops first so no further piece follows.
    void Rest()
    {
        takt.stop();
        if (offen) {
            offen->write(programm.mid(gesendet));
            offen->disconnectFromHost();
        }
    }

private:
    void Anfrage(QTcpSocket* s)
    {
        // A request may arrive over several reads, so the bytes so far are kept on the socket as a
        // property until the blank line that ends the header is in.
        const QByteArray kopf = s->property("kopf").toByteArray() + s->readAll();
        s->setProperty("kopf", kopf);
        // "beantwortet" keeps a socket from being answered twice when more bytes follow its
        // header.
        if (!kopf.contains("\r\n\r\n") || s->property("beantwortet").toBool())
            return;
        s->setProperty("beantwortet", true);
        if (kopf.startsWith("GET /update/version2.cfg ")) {
            const QByteArray sha = QCryptographicHash::hash(programm, QCryptographicHash::Sha256).toHex();
            // The real size and SHA-256 of programm are offered, so the finished download passes
            // the check.
            s->write(TLokalerServer::Json("[version]\nProgramm=2.4.10\n[files]\nProgfile=quarnlog.deb\nProgsize="
                                          + QByteArray::number(programm.size()) + "\nProgsha256=" + sha + "\n"));
            s->disconnectFromHost();
            return;
        }
        offen = s;
        // The header announces the full length while the body only trickles in, so the client
        // keeps waiting until Rest().
        s->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\nContent-Length: "
                 + QByteArray::number(programm.size()) + "\r\n\r\n");
        takt.start(20);
    }
};

TEST_F(UpdateFormTest, ZeigtBytesUndGeschwindigkeitWaehrendDesDownloads)
{
    THalbServer halb;
    // 400000 bytes: pieces of 10000, with half, 200000, sent before Rest().
    halb.programm = QByteArray(400000, 'p');
    TUpdateForm f(nullptr, halb.Url());
    EXPECT_EQ(f.Downloadprogress()->value(), 0);
    int wert = -1, maximum = -1;
    int gauge = -1;
    QString bytes, geschwindigkeit;
    QTimer blick;
    // Polled every 5 ms while Lauf runs its loop; wert stays -1 until the first look that sees
    // progress, so the values are those of a download still under way.
    QObject::connect(&blick, &QTimer::timeout, &f, [&] {
        // Part of the file is in: what the window shows now, then the rest.
        if (wert >= 0 || f.Downloadprogress()->value() <= 0)
            return;
        wert = f.Downloadprogress()->value();
        maximum = f.Downloadprogress()->maximum();
        bytes = f.Downloadprogress()->text();
        geschwindigkeit = f.Label(QStringLiteral("LabelDownload"))->text();
        gauge = f.Gauge()->value();
        halb.Rest();
    });
    blick.start(5);
    const QString datei = Lauf(f);
    EXPECT_EQ(datei, QDir(Pfade().Temp).filePath(QStringLiteral("quarnlog.deb")));
    EXPECT_GT(wert, 0);
    // At most the half that was sent before Rest().
    EXPECT_LE(wert, 200000);
    EXPECT_EQ(maximum, 400000);
    // German grouping, e.g. 200000 shows as "200.000 von 400.000 Bytes".
    EXPECT_EQ(bytes, QLocale(QLocale::German).toString(wert) + QStringLiteral(" von 400.000 Bytes"));
    // Such as "12,8 kB/s": dot-grouped digits, a comma and one decimal.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9.]+,[0-9] kB/s$")).match(geschwindigkeit).hasMatch())
        << geschwindigkeit.toStdString();
    // The gauge shows GaugeWert of the speed text, rounded and clamped to 0..100.
    EXPECT_EQ(gauge, qBound(0, qRound(TUpdateForm::GaugeWert(geschwindigkeit)), 100));
    EXPECT_EQ(f.Downloadprogress()->value(), f.Downloadprogress()->maximum());
}

TEST(UpdateFormGauge, ZahlVorDemKGeteiltDurchHundert)
{
    struct Fall {
        const char* text;
        double wert;
    };
    // The number before "k" over 100: "12,8" is 12.8 → 0.128, "1.500,0" is 1500 → 15.0, "3.5" is
    // 3.5 → 0.035; text without a number gives 0.
    for (const Fall& f : {Fall{"12,8 kB/s", 0.128}, Fall{"1.500,0 kB/s", 15.0}, Fall{"3.5 kB/s", 0.035},
                          Fall{"schnell", 0.0}, Fall{"", 0.0}})
        EXPECT_DOUBLE_EQ(TUpdateForm::GaugeWert(QString::fromUtf8(f.text)), f.wert) << f.text;
}

TEST_F(UpdateFormTest, FalschePruefsummeVerwirftDieDatei)
{
    // 64 hex digits, the length of a SHA-256, but not the hash of "abc", so the file arrives and
    // then fails the check.
    Bediene(QByteArray(64, 'a'));
    TUpdateForm f(nullptr, server.Url(QStringLiteral("/update/")));
    EXPECT_TRUE(Lauf(f).isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(Pfade().Temp).filePath(QStringLiteral("quarnlog.deb"))));
    EXPECT_TRUE(f.Label(QStringLiteral("Labelerror"))->text().contains(QStringLiteral("Prüfsumme")));
    ASSERT_EQ(folder.Dialogs().Calls().size(), 1);
    EXPECT_EQ(folder.Dialogs().Calls().first().Titel, QStringLiteral("Fehler"));
}

TEST_F(UpdateFormTest, OhneServerKeineNeueVersion)
{
    TUpdateForm f(nullptr, QStringLiteral("http://127.0.0.1:1/update/"));
    EXPECT_TRUE(Lauf(f).isEmpty());
    EXPECT_EQ(f.Label(QStringLiteral("LabelNew"))->text(), QStringLiteral("---"));
    EXPECT_FALSE(f.Label(QStringLiteral("Labelerror"))->text().isEmpty());
}

TEST_F(UpdateFormTest, PruefungBeimStartSetztDenNaechstenTermin)
{
    // The rows change NextCheckUpdate; the whole settings object is put back after the last row.
    const TEinstellungen alt = Einstellungen();
    const TDateTime heute = EncodeDate(2024, 6, 15);
    struct Fall {
        const char* version;   // offered; nullptr: no server
        TDateTime termin;      // stored next check
        std::optional<bool> antwort;
        int ergebnis;
        TDateTime naechster;
    };
    // Rows: a stored date after heute is not due, gives -1 and asks no server; a due check
    // offering 2.4.10 asks once, and yes gives 1 and heute+5, no gives 1 and heute+20; offering
    // 2.4.8 asks nothing, gives 0 and heute+20; without a server -1 and heute+1.
    const Fall faelle[] = {
        {"2.4.10", heute + 1, std::nullopt, -1, heute + 1},   // not due: the server is not asked
        {"2.4.10", 0, true, 1, heute + 5},
        {"2.4.10", heute, false, 1, heute + 20},
        {"2.4.8", heute - 3, std::nullopt, 0, heute + 20},
        {nullptr, 0, std::nullopt, -1, heute + 1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.version ? f.version : "kein Server");
        server.anfragen.clear();
        folder.Dialogs().Clear();
        // A row without a version gets an empty body, though it points at port 1 and reaches no
        // server.
        const QByteArray version = f.version ? QByteArray("[version]\nProgramm=") + f.version + "\n" : QByteArray();
        server.antwort = [version](const QByteArray&) { return TLokalerServer::Json(version); };
        // The queued answer is taken by the yes/no question; rows without one expect no question.
        if (f.antwort)
            folder.Dialogs().PushJaNein(*f.antwort);
        Einstellungen().Start.NextCheckUpdate = f.termin;
        // 99 marks a callback not yet called, for the same reason as "-" in Lauf.
        int ergebnis = 99;
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        PruefeUpdateBeimStart(nullptr, [&](int r) {
            ergebnis = r;
            loop.quit();
        }, f.version ? server.Url(QStringLiteral("/update/")) : QStringLiteral("http://127.0.0.1:1/update/"));
        if (ergebnis == 99)
            loop.exec();
        EXPECT_EQ(ergebnis, f.ergebnis);
        EXPECT_EQ(Einstellungen().Start.NextCheckUpdate, f.naechster);
        EXPECT_EQ(folder.Dialogs().Fragen().size(), f.antwort ? 1 : 0);
        if (f.antwort) {
            EXPECT_TRUE(folder.Dialogs().Calls().first().Text.contains(QStringLiteral("Update 2.4.10")));
        }
        // Only rows whose date lies after heute must leave the server unasked.
        if (f.termin > heute) {
            EXPECT_TRUE(server.anfragen.isEmpty());
        }
        // Any window named "UpdateForm" the check left open is closed, and the events are
        // processed so it is gone before the next row.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("UpdateForm"))
                w->close();
        QCoreApplication::processEvents();
    }
    Einstellungen() = alt;
}

} // namespace
