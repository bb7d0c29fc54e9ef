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
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace {

class UpdateFormTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitPaths(folder.Path())); }
    void Bediene(const QByteArray& sha)
    {
        const QByteArray version = "[version]\nProgramm=2.4.10\n[files]\nProgfile=quarnlog.deb\nProgsize=3\nProgsha256=" + sha
                                 + "\n[info]\n\"1=Neu: <script>x</script>\"\n";
        server.antwort = [this, version](const QByteArray& a) {
            return TLokalerServer::Json(a.startsWith("GET /update/version2.cfg ") ? version : programm);
        };
    }
    QString Lauf(TUpdateForm& f)
    {
        QString datei = QStringLiteral("-");
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        f.UpdateQuarn([&](const QString& d) {
            datei = d;
            loop.quit();
        });
        if (datei == QLatin1String("-"))
            loop.exec();
        return datei;
    }

    TTempProgramFolder folder;
    TLokalerServer server;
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
    EXPECT_EQ(f.InfoPanel()->toPlainText(), QStringLiteral("1=Neu: <script>x</script>"));
    EXPECT_TRUE(f.Label(QStringLiteral("LabelDownload"))->text().contains(QDir::toNativeSeparators(datei)));
    EXPECT_EQ(f.GlobalProgress()->value(), 100);
    EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());   // nothing asked, nothing started
}

TEST_F(UpdateFormTest, FalschePruefsummeVerwirftDieDatei)
{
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
    const TEinstellungen alt = Einstellungen();
    const TDateTime heute = EncodeDate(2024, 6, 15);
    struct Fall {
        const char* version;   // offered; nullptr: no server
        TDateTime termin;      // stored next check
        std::optional<bool> antwort;
        int ergebnis;
        TDateTime naechster;
    };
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
        const QByteArray version = f.version ? QByteArray("[version]\nProgramm=") + f.version + "\n" : QByteArray();
        server.antwort = [version](const QByteArray&) { return TLokalerServer::Json(version); };
        if (f.antwort)
            folder.Dialogs().PushJaNein(*f.antwort);
        Einstellungen().Start.NextCheckUpdate = f.termin;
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
        if (f.termin > heute) {
            EXPECT_TRUE(server.anfragen.isEmpty());
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("UpdateForm"))
                w->close();
        QCoreApplication::processEvents();
    }
    Einstellungen() = alt;
}

} // namespace
