// The update window against a server on 127.0.0.1: it shows the offered
// version with size and SHA-256, what is new as plain text, and the fetched
// file for the package manager; a file with a wrong checksum is dropped and
// said so. Nothing is started.
#include "ui/UpdateForm.h"

#include "core/Pfade.h"
#include "tests/online/LokalerServer.h"
#include "tests/support/TempProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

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

} // namespace
