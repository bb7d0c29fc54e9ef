// The export window: the targets without a counterpart disabled, the
// options written to the settings at once, "Flug" and "Schicht" exclusive,
// and a run from the window with its result in "Information" or a message.
#include "tests/model/UmlaufFixture.h"

#include "core/DialogScript.h"
#include "core/Einstellungen.h"
#include "core/ViewFactory.h"
#include "reports/Fenster/ExportForm.h"
#include "reports/Fenster/Zeitraumframe.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace umlauftest;

namespace {

class ExportFormTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Einstellungen().Export = {};
        Einstellungen().Export.Typ = 1;
        Einstellungen().Path.ICAL = tmp.path();
        Aktuell().SetAktDay(D(2021, 7, 15));
    }
    void TearDown() override
    {
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Einstellungen().Export = {};
        Einstellungen().Path.ICAL.clear();
        UmlaufTest::TearDown();
    }
    TExportForm* Oeffnen()
    {
        view = CreateView<TExportViewModel>(QStringLiteral("ExportView"), nullptr, new TExportViewModel, true);
        auto* form = dynamic_cast<TExportForm*>(static_cast<TMyViewProxy<TExportViewModel>*>(view.get())->ActualView());
        if (form)
            form->show();
        return form;
    }
    QTemporaryDir tmp;
    std::shared_ptr<IMyViewOf<TExportViewModel>> view;
};

TEST_F(ExportFormTest, TargetsWithoutCounterpartAreDisabled)
{
    TExportForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Export nach..."));
    EXPECT_FALSE(form->ZielButton(0)->isEnabled());
    EXPECT_EQ(form->ZielButton(0)->toolTip(), QStringLiteral("unter Linux nicht verfügbar"));
    for (int typ : {4, 5, 6})
        EXPECT_FALSE(form->ZielButton(typ)->isEnabled()) << typ;
    EXPECT_TRUE(form->ZielButton(2)->isEnabled());
    EXPECT_TRUE(form->ZielButton(1)->isChecked());
    EXPECT_FALSE(form->Option(QStringLiteral("NurLoesch"))->isVisible());
    form->ZielButton(3)->click();
    EXPECT_EQ(Einstellungen().Export.Typ, 3);
    // The window shows the current month.
    EXPECT_EQ(form->Zeitraum()->CreateFilename(), QStringLiteral("quarn 0701-0731.ics"));
    const QString ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots");
    QDir().mkpath(ordner);
    form->grab().save(ordner + QStringLiteral("/ExportView.png"));
}

TEST_F(ExportFormTest, OptionsGoToTheSettingsAndFlugExcludesSchicht)
{
    TExportForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    form->Option(QStringLiteral("UTK"))->click();
    EXPECT_FALSE(Einstellungen().Export.UTK);
    form->Option(QStringLiteral("Schicht"))->click();
    EXPECT_TRUE(Einstellungen().Export.Schicht);
    EXPECT_FALSE(Einstellungen().Export.Flug);
    form->Option(QStringLiteral("Schicht"))->click();
    EXPECT_TRUE(Einstellungen().Export.Flug);
}

TEST_F(ExportFormTest, StartWritesTheFileOrShowsWhyNot)
{
    TDialogScript script;
    TExportForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    form->StartButton()->click();
    const QString datei = QDir(tmp.path()).filePath(QStringLiteral("quarn 0701-0731.ics"));
    EXPECT_TRUE(QFile::exists(datei));
    EXPECT_EQ(form->Information()->text(), QStringLiteral("Datei erzeugt: ") + datei);
    EXPECT_TRUE(script.Calls().isEmpty());
    EXPECT_TRUE(form->StartButton()->isEnabled());

    // A file where the folder should be: a message, the button back.
    QFile sperre(tmp.filePath(QStringLiteral("sperre")));
    ASSERT_TRUE(sperre.open(QIODevice::WriteOnly));
    sperre.close();
    Einstellungen().Path.ICAL = sperre.fileName();
    form->StartButton()->click();
    ASSERT_EQ(script.Calls().size(), 1);
    EXPECT_TRUE(script.Calls().at(0).Text.startsWith(QStringLiteral("Der Ordner"))) << qPrintable(script.Calls().at(0).Text);
    EXPECT_TRUE(form->StartButton()->isEnabled());
}

}   // namespace
