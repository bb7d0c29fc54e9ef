// The main window's iCal import command: file dialog in the "bdfl" folder,
// the import, and the rotations rebuilt from the earliest changed day; the
// roster chart's commands whose windows are not there yet.

#include "ui/Mainform.h"
#include "ui/Detailframe.h"

#include "core/DetailMessage.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "model/UmlObj.h"

#include "tests/model/UmlaufFixture.h"
#include "ui/LayoverForm.h"
#include "tests/ui/MainformFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTimer>

using namespace umlauftest;

namespace {

// Adds nothing to MainformFixture; the own name only groups these tests as a suite of their own.
class MainformIcalTest : public MainformFixture { };

TEST_F(MainformIcalTest, TheMenuCommandImportsTheChosenRosterAndRebuildsTheRotations)
{
    // Points the bdfl folder into the test folder and creates it, so the calendar file can be
    // written there before the window is built.
    Pfade().Bdfl = folder.Path() + QStringLiteral("bdfl/");
    QDir().mkpath(Pfade().Bdfl);
    // Two flight events on 02.07.2024, FRA-MUC at 06:30 and MUC-FRA at 10:00 UTC, with CRLF line
    // ends; the checks below expect both in flugdat in this order.
    folder.WriteFile(QStringLiteral("bdfl/juli.ics"),
                     "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
                     "BEGIN:VEVENT\r\nDTSTART:20240702T063000Z\r\nDTEND:20240702T080000Z\r\n"
                     "SUMMARY:LH400: FRA-MUC\r\nCATEGORIES:DP-FLT\r\nEND:VEVENT\r\n"
                     "BEGIN:VEVENT\r\nDTSTART:20240702T100000Z\r\nDTEND:20240702T110000Z\r\n"
                     "SUMMARY:LH401: MUC-FRA\r\nCATEGORIES:DP-FLT\r\nEND:VEVENT\r\n"
                     "END:VCALENDAR\r\n");
    // trigger() runs the whole command, dialog and import included, before it returns, so the
    // dialog's answer has to be queued beforehand.
    folder.Dialogs().PushOpenDialog({folder.File(QStringLiteral("bdfl/juli.ics"))});

    TMainform form;
    // The command is found by its object name; a renamed action stops the test here instead of
    // passing silently.
    QAction* action = form.findChild<QAction*>(QStringLiteral("EinlesenICAL"));
    ASSERT_NE(action, nullptr);
    action->trigger();

    const auto& calls = folder.Dialogs().Calls();
    ASSERT_FALSE(calls.isEmpty());
    // The first recorded dialog call carries the filter string in Text and, in Titel, the folder
    // compared with Pfade().Programm.
    EXPECT_EQ(calls.at(0).Text, "ICAL Datei|*.ics");
    EXPECT_EQ(calls.at(0).Titel, Pfade().Programm);
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Import beendet"});
    // Leaving out 'LAY' rows keeps layover rows out of the comparison, and ordering by Tag, Leg
    // checks that the legs kept their flight order.
    EXPECT_EQ(Rows(QStringLiteral("select Flugnr from flugdat where Bez <> 'LAY' order by Tag, Leg")),
              (QStringList{"LH400", "LH401"}));
    // Both legs of the one day end up in a single flugbuch row.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from flugbuch")), QStringList{"1"});
    // LastModified is expected back at 0 once the command and its rebuild have finished.
    EXPECT_DOUBLE_EQ(Aktuell().LastModified(), 0);
}

}   // namespace

namespace {

TEST_F(MainformIcalTest, TheRosterChartsDetailGoesToTheDetailTabAndLayoverOpensItsWindow)
{
    TMainform form;
    ASSERT_NE(form.Einsatzplan(), nullptr);
    TUmlObj uml;
    auto& bus = TMyMessageManager::Instance();
    // A detail message with no sender and an empty TUmlObj is enough for the main window to create
    // the detail frame and switch to its tab.
    bus.Send<TDetailMessage>(nullptr, &uml);
    ASSERT_NE(form.Detail(), nullptr);
    // The cast only makes the two pointer types comparable; the detail frame itself is expected to
    // be the tab's current page.
    EXPECT_EQ(form.Tabs()->currentWidget(), reinterpret_cast<QWidget*>(form.Detail()));
    // Without the layover window in the program the main window says so.
    UnregisterView(QStringLiteral("LayoverView"));
    // Show and Check are both sent without the view, yet only one notice is expected, so Check
    // must not add a second one.
    bus.Send<TLayoverMessage>(nullptr, TLayoverState::ly_Show, QStringLiteral("JFK"));
    bus.Send<TLayoverMessage>(nullptr, TLayoverState::ly_Check, QStringLiteral("JFK"));
    // Registering again before the check keeps the view there for the second half, even when the
    // expectation below fails.
    RegisterView<TLayoverForm>(QStringLiteral("LayoverView"));
    EXPECT_EQ(folder.Dialogs().Meldungen(), (QStringList{"Die Layoverinformation ist noch nicht verfügbar."}));
    // With it, the window opens (closed here as soon as it shows).
    folder.Dialogs().Clear();
    QString titel;
    // The layover window is modal, so the Show below blocks in its event loop; this zero-delay
    // timer runs inside that loop, records the title and closes the window so the send can return.
    QTimer::singleShot(0, [&titel] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            titel = w->windowTitle();
            w->close();
        }
    });
    bus.Send<TLayoverMessage>(nullptr, TLayoverState::ly_Show, QStringLiteral("JFK"));
    // An empty title means no modal widget came up while the send ran.
    EXPECT_EQ(titel, QStringLiteral("Layover-Info"));
    EXPECT_FALSE(folder.Dialogs().Meldungen().join(QLatin1Char('|')).contains(QStringLiteral("nicht verfügbar")))
        << folder.Dialogs().Meldungen().join(QLatin1Char('|')).toStdString();
}

}   // namespace
