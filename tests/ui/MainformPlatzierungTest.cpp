// The main window's place across starts: the roster chart keeps the height
// it was left at. Every start is a program of its own, as a user's are: the
// test starts this test program ten times, each on a screen of 1600 x 1000
// (the offscreen platform's screen from a configuration file) with the
// window maximised, and hands the window-state file from one start to the
// next.

#include "ui/Mainform.h"

#include "core/IniFile.h"
#include "core/Pfade.h"

#include "tests/ui/MainformFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest/QTest>

using namespace umlauftest;

namespace {

const char* const kFensterstand = "QUARN_TEST_FENSTERSTAND";

class MainformPlatzierungTest : public MainformFixture {
protected:
    void SetUp() override
    {
        MainformFixture::SetUp();
        Einstellungen().Speichern.Datum = Clock::Date();   // no backup due
        Einstellungen().TipOfTheDay.OnStart = false;
    }
    static int PanelHoehe(const QString& ini)
    {
        return TIniFile(ini).ReadInteger(QStringLiteral("Main\\props"), QStringLiteral("Panel1_Height"), 0);
    }
};

// One start of the test below: the window-state file it names is the
// program folder's, before the start and after it. Nothing to do alone.
TEST_F(MainformPlatzierungTest, OneStartOfTheTestBelow)
{
    const QString stand = qEnvironmentVariable(kFensterstand);
    if (stand.isEmpty())
        GTEST_SKIP() << "started by TenStartsKeepTheHeightOfTheRosterChart";
    const QString ini = QDir(Pfade().Programm).filePath(WindowStateFileName());
    if (QFileInfo::exists(stand))
        ASSERT_TRUE(QFile::copy(stand, ini));
    const int gespeichert = QFileInfo::exists(stand) ? PanelHoehe(stand) : 0;
    {
        TMainform form;
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        ASSERT_EQ(form.screen()->size(), QSize(1600, 1000));
        EXPECT_TRUE(form.isMaximized());
        if (gespeichert > 0)
            EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("Panel1"))->height(), gespeichert);
        form.close();
    }
    QFile::remove(stand);
    ASSERT_TRUE(QFile::copy(ini, stand));
}

TEST_F(MainformPlatzierungTest, TenStartsKeepTheHeightOfTheRosterChart)
{
    if (!qEnvironmentVariableIsEmpty(kFensterstand))
        GTEST_SKIP();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bildschirm = dir.filePath(QStringLiteral("bildschirm.json"));
    {
        QFile f(bildschirm);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"screens": [{"name": "Bildschirm", "x": 0, "y": 0, "width": 1600, "height": 1000,
                    "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    }
    const QString stand = dir.filePath(QStringLiteral("quarn2.ini"));
    QList<int> hoehen;
    for (int start = 1; start <= 10; ++start) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + bildschirm);
        env.insert(QString::fromLatin1(kFensterstand), stand);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=MainformPlatzierungTest.OneStartOfTheTestBelow")});
        ASSERT_TRUE(p.waitForFinished(120000)) << "start " << start;
        const QByteArray ausgabe = p.readAll();
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << ausgabe.constData();
        ASSERT_EQ(p.exitCode(), 0) << "start " << start << "\n" << ausgabe.constData();
        hoehen << PanelHoehe(stand);
    }
    SCOPED_TRACE(testing::PrintToString(std::vector<int>(hoehen.begin(), hoehen.end())));
    ASSERT_GT(hoehen.first(), 0);
    for (int h : hoehen)
        EXPECT_EQ(h, hoehen.first());
}

}   // namespace
