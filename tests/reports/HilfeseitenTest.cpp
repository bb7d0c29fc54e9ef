// The help pages of the export window ("How to export") and of the globe
// ("How to use"), and the version history: shipped beside the program, opened in the browser window
// rather than a box saying the page is missing, and naming what the window
// shows.
#include "tests/model/UmlaufFixture.h"
#include "tests/support/BrowserAttrappe.h"

#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "core/ViewFactory.h"
#include "reports/EarthViewModel.h"
#include "reports/Fenster/ExportForm.h"
#include "reports/Fenster/Zeitraumframe.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QToolButton>

using namespace umlauftest;

namespace {

class HilfeseitenTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Einstellungen().Export = {};
        Einstellungen().Export.Typ = 1;
    }
    void TearDown() override
    {
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Einstellungen().Export = {};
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
    // The text of a shipped page as a reader sees it.
    QString Seitentext(const QString& seite)
    {
        return QTextDocumentFragment::fromHtml(QString::fromUtf8(folder.ReadFile(seite))).toPlainText().simplified();
    }
    std::shared_ptr<IMyViewOf<TExportViewModel>> view;
};

QPushButton* Knopf(QWidget* fenster, const QString& text)
{
    for (QPushButton* b : fenster->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

TEST_F(HilfeseitenTest, ThePagesAreShippedBesideTheProgram)
{
    EXPECT_EQ(folder.HilfeAnlegen(), (QStringList{"history.html", "infoearth.html", "infoexport.html"}));
}

TEST_F(HilfeseitenTest, HowToExportOpensTheShippedPageOverTheWindow)
{
    TBrowserAttrappe::Eintragen browser;
    ASSERT_TRUE(folder.HilfeAnlegen().contains(QStringLiteral("infoexport.html")));
    TExportForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    QPushButton* howTo = Knopf(form, QStringLiteral("How to export"));
    ASSERT_NE(howTo, nullptr);
    howTo->click();
    ASSERT_EQ(browser.Geoeffnet().size(), 1u);
    const TBrowserAttrappe::Seite& s = browser.Geoeffnet().at(0);
    EXPECT_EQ(s.Datei, QStringLiteral("infoexport.html"));
    EXPECT_EQ(s.Titel, QStringLiteral("How to export..."));
    EXPECT_EQ(s.Ziel, QUrl::fromLocalFile(QDir(Pfade().Programm).absoluteFilePath(QStringLiteral("infoexport.html"))));
    EXPECT_EQ(s.Owner, form);
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty()) << qPrintable(folder.Dialogs().Meldungen().join('\n'));
}

TEST_F(HilfeseitenTest, HowToUseOfTheGlobeOpensItsShippedPage)
{
    TBrowserAttrappe::Eintragen browser;
    ASSERT_TRUE(folder.HilfeAnlegen().contains(QStringLiteral("infoearth.html")));
    TEarthViewModel vm;
    vm.ShowHowto();
    ASSERT_EQ(browser.Geoeffnet().size(), 1u);
    const TBrowserAttrappe::Seite& s = browser.Geoeffnet().at(0);
    EXPECT_EQ(s.Datei, QStringLiteral("infoearth.html"));
    EXPECT_EQ(s.Titel, QStringLiteral("How to use..."));
    EXPECT_EQ(s.Ziel, QUrl::fromLocalFile(QDir(Pfade().Programm).absoluteFilePath(QStringLiteral("infoearth.html"))));
    EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty()) << qPrintable(folder.Dialogs().Meldungen().join('\n'));
}

// Every caption the export window shows (targets, range, the pages of
// "Einstellungen" with their switches and folders, the buttons) is named on
// its page.
TEST_F(HilfeseitenTest, TheExportPageNamesEveryControlOfTheWindow)
{
    ASSERT_TRUE(folder.HilfeAnlegen().contains(QStringLiteral("infoexport.html")));
    const QString seite = Seitentext(QStringLiteral("infoexport.html"));
    TExportForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    QStringList namen{form->windowTitle()};
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        if (!b->isHidden())
            namen << b->text().remove(QLatin1Char('&'));
        if (auto* t = qobject_cast<QToolButton*>(b); t && t->menu())
            for (QAction* a : t->menu()->actions())
                namen << a->text();
    }
    for (QLabel* l : form->findChildren<QLabel*>())
        namen << QTextDocumentFragment::fromHtml(l->text()).toPlainText();
    for (QTabWidget* t : form->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            namen << t->tabText(i);
    namen.removeAll(QString());
    namen.removeAll(QStringLiteral("..."));
    namen.removeDuplicates();
    EXPECT_GT(namen.size(), 40);
    for (const QString& name : std::as_const(namen))
        EXPECT_TRUE(seite.contains(name.simplified())) << qPrintable(name);
}

// What the page says of the range: "..." opens a day calendar while no
// range button is down, the list of years and months while one is; and the
// file names it gives as examples are those the window proposes.
TEST_F(HilfeseitenTest, TheExportPageSaysWhatTheRangeButtonsDo)
{
    ASSERT_TRUE(folder.HilfeAnlegen().contains(QStringLiteral("infoexport.html")));
    const QString seite = Seitentext(QStringLiteral("infoexport.html"));
    EXPECT_TRUE(seite.contains(QStringLiteral("Solange keiner der Knöpfe Monat, Quartal und Jahr gedrückt ist, "
                                              "öffnet der Knopf ... neben einem Datum einen Kalender")));
    EXPECT_TRUE(seite.contains(QStringLiteral("Jetzt öffnet ... statt des Kalenders eine Auswahl der Jahre")));
    TExportForm* form = Oeffnen();
    ASSERT_NE(form, nullptr);
    TZeitraumframe* z = form->Zeitraum();
    z->SetZeitraum(EncodeDate(2021, 7, 1), EncodeDate(2021, 7, 31));
    EXPECT_TRUE(seite.contains(z->CreateFilename())) << qPrintable(z->CreateFilename());
    for (QToolButton* knopf : {z->Monatbutton(), z->QuartalButton(), z->Jahrbutton()}) {
        SCOPED_TRACE(knopf->text().toStdString());
        knopf->click();
        EXPECT_TRUE(seite.contains(z->CreateFilename())) << qPrintable(z->CreateFilename());
        knopf->click();
    }
}

}   // namespace
