// The main window's start and its frame: the order of the creation steps,
// the caption, the month selector and its calendar menu, the company's
// menus, the page change, the closing picture and the update check.

#include "ui/Mainform.h"

#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Pfade.h"
#include "model/Hinweis.h"

#include "tests/ui/MainformFixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

using namespace umlauftest;

namespace {

// Extends the shared main-window fixture with a log of bus traffic. Mitschreiben subscribes three
// handlers that append to Gesendet, and the ids they return are kept by message type so that
// TearDown can remove each one.
class MainformStartTest : public MainformFixture {
protected:
    void TearDown() override
    {
        // Unsubscribing must come before the base teardown. Each handler captures this fixture's
        // pointer, so one left subscribed would write into a destroyed object on a later send.
        auto& bus = TMyMessageManager::Instance();
        for (int id : m_info)
            bus.Unsubscribe<TInfoMessage>(id);
        for (int id : m_check)
            bus.Unsubscribe<TCheckMessage>(id);
        for (int id : m_layover)
            bus.Unsubscribe<TLayoverMessage>(id);
        MainformFixture::TearDown();
    }
    // Status texts, check messages and layover checks as they are sent.
    void Mitschreiben()
    {
        auto& bus = TMyMessageManager::Instance();
        // Each call adds its own set of handlers and ids. Calling it twice would record every
        // message twice, so each test calls it once, at the point where recording should begin.
        m_info << bus.SubscribeToMessage<TInfoMessage>([this](const QObject*, TInfoMessage& m) { Gesendet << m.Text(); });
        m_check << bus.SubscribeToMessage<TCheckMessage>([this](const QObject*, TCheckMessage& m) {
            // The cast value of m.Typ() is used as the index, so the order of these five names
            // must follow the enum's integer values 0 to 4.
            static const char* const namen[] = {"Termine", "Landung", "Tailsign", "Geburtstag", "Einsatz"};
            Gesendet << QStringLiteral("Check ") + QString::fromLatin1(namen[int(m.Typ())]);
        });
        m_layover << bus.SubscribeToMessage<TLayoverMessage>([this](const QObject*, TLayoverMessage& m) {
            // Other layover states are dropped, so "Layover-Check" is a single marker that a test
            // can wait for.
            if (m.State() == TLayoverState::ly_Check)
                Gesendet << QStringLiteral("Layover-Check");
        });
    }
    // Returns the caption of the current tab, which is how the tests tell which page the form
    // shows.
    static QString Aktiv(const TMainform& f) { return f.Tabs()->tabText(f.Tabs()->currentIndex()); }

    // Entries are kept in the order they were sent, so the expected lists also check the sequence,
    // not just the content.
    QStringList Gesendet;
    QList<int> m_info, m_check, m_layover;
};

TEST_F(MainformStartTest, CreationRunsItsStepsInOrder)
{
    // Recording starts before the form exists, because the constructor itself sends the whole list
    // below, including two "Fertig!" entries.
    Mitschreiben();
    TMainform form;
    EXPECT_EQ(Gesendet, (QStringList{"Lade Layout...", "Lade Einsatzplan...", "Lade Flüge...", "Check Flugbuch...",
                                     "Check Termine", "Check Landung", "Check Geburtstag", "Check Tailsign",
                                     "Check Einsatz", "Fertig!", "Fertig!"}));
    QStringList schritte;
    // Every creation step is listed by name in order, with a time that is never negative.
    for (const TStartschritt& s : form.Startschritte()) {
        schritte << s.Name;
        EXPECT_GE(s.Mikrosekunden, 0);
    }
    EXPECT_EQ(schritte, (QStringList{"Zufall", "Titel", "Datenbankversion", "Layout", "Platzierung", "Sicherungsordner",
                                     "Neuaufbau", "Einsatzplan", "Flugbuch", "Hinweise", "Profil", "Pruefungen",
                                     "Tipp des Tages", "Seitenwechsel"}));
    EXPECT_EQ(Aktiv(form), "Flugbuch");
    // A normal start opens no dialog. Without a backup path in the settings, the start fills in
    // Pfade().Backup.
    EXPECT_TRUE(folder.Dialogs().Calls().isEmpty());
    EXPECT_EQ(Einstellungen().Speichern.Pfad, Pfade().Backup);
}

TEST_F(MainformStartTest, AnUncheckedLogbookIsCheckedFirstAndAMissingNameOpensTheProfile)
{
    // Version 0 marks the logbook as unchecked, and the empty user name triggers the profile step.
    priv->SetVersion(0);
    Einstellungen().User.Name.clear();
    {
        // With no flights, nothing is asked, even though the version is 0.
        TMainform leer;
        EXPECT_TRUE(folder.Dialogs().Fragen().isEmpty()) << "an empty logbook has nothing to check";
    }
    Speichere(Flight("FRA", "MUC", DT(2024, 6, 1, 6, 0), 60));
    // After one saved flight, the first question is the logbook check, and the last start step
    // switches to the profile page.
    TMainform form;
    ASSERT_FALSE(folder.Dialogs().Fragen().isEmpty());
    EXPECT_TRUE(folder.Dialogs().Fragen().first().contains(QStringLiteral("Flugbuch auf Fehler überprüfen")));
    EXPECT_EQ(Aktiv(form), "Profil");
    EXPECT_NE(form.ProfilFrame(), nullptr) << "the page change of the last step makes it";
}

TEST_F(MainformStartTest, TheCaptionNamesProgramAndVersion)
{
    TMainform form;
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Quarn-Log    Version : 2.4.8"))) << qPrintable(form.windowTitle());
}

TEST_F(MainformStartTest, TheCalendarMenuSpansDecadesAroundTheYear)
{
    // Worked example for 2020: five decade submenus from 1966..1975 to 2006..2015, then the single
    // years 2016 to 2025, each with two leading spaces, then four decades up to 2056..2065.
    Aktuell().SetAktDay(D(2020, 6, 15));
    TMainform form;
    EXPECT_EQ(form.MonatEdit()->text(), "Juni 2020");
    QMenu* menu = form.BuildCalendarMenu();
    QStringList texte;
    for (QAction* a : menu->actions())
        texte << a->text();
    EXPECT_EQ(texte, (QStringList{"1966..1975", "1976..1985", "1986..1995", "1996..2005", "2006..2015", "  2016", "  2017",
                                  "  2018", "  2019", "  2020", "  2021", "  2022", "  2023", "  2024", "  2025",
                                  "2026..2035", "2036..2045", "2046..2055", "2056..2065"}));
    QStringList ersteDekade;
    for (QAction* a : menu->actions().first()->menu()->actions())
        ersteDekade << a->text();
    EXPECT_EQ(ersteDekade.first(), "1966");
    EXPECT_EQ(ersteDekade.last(), "1975");
    EXPECT_EQ(ersteDekade.size(), 10);

    // Indices 0 to 4 hold the decades, and 5 holds 2016, so index 9 is "  2020". It is checked and
    // is the default, as is month index 5 (Juni) inside it.
    QAction* jahr = menu->actions().at(9);
    EXPECT_TRUE(jahr->isChecked());
    EXPECT_EQ(menu->defaultAction(), jahr);
    const QList<QAction*> monate = jahr->menu()->actions();
    ASSERT_EQ(monate.size(), 12);
    EXPECT_EQ(monate.first()->text(), "Januar");
    EXPECT_EQ(monate.last()->text(), "Dezember");
    EXPECT_TRUE(monate.at(5)->isChecked());
    EXPECT_EQ(jahr->menu()->defaultAction(), monate.at(5));
    EXPECT_FALSE(monate.at(4)->isChecked());

    // Index 8 is 2019, and entry 2 of its submenu is März. Triggering a month sets the day to the
    // first of that month and rewrites the month field.
    menu->actions().at(8)->menu()->actions().at(2)->trigger();   // März 2019
    EXPECT_DOUBLE_EQ(Aktuell().AktDay(), D(2019, 3, 1));
    EXPECT_EQ(form.MonatEdit()->text(), "März 2019");
}

TEST_F(MainformStartTest, TheMonthButtonsKeepTheDayWithinTheMonth)
{
    TMainform form;
    struct Fall {
        TDateTime von;
        // A pointer to a member function lets one loop drive the left, right and now buttons
        // alike.
        void (TMainform::*knopf)();
        TDateTime nach;
    };
    // The day is clamped to the target month's length: 31 March 2021 goes back to 28 February, and
    // 31 January 2020 goes forward to 29 February because 2020 is a leap year. The year rolls over
    // in both directions, and MonatNow jumps to today from any start.
    const Fall faelle[] = {
        {D(2021, 3, 31), &TMainform::MonatLinksButtonClick, D(2021, 2, 28)},
        {D(2020, 1, 31), &TMainform::MonatRechtsButtonClick, D(2020, 2, 29)},
        {D(2020, 12, 15), &TMainform::MonatRechtsButtonClick, D(2021, 1, 15)},
        {D(2021, 1, 15), &TMainform::MonatLinksButtonClick, D(2020, 12, 15)},
        {D(2001, 1, 1), &TMainform::MonatNow, Clock::Date()},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(qPrintable(DateToStr(f.von)));
        Aktuell().SetAktDay(f.von);
        (form.*f.knopf)();
        EXPECT_DOUBLE_EQ(Aktuell().AktDay(), f.nach);
    }
}

TEST_F(MainformStartTest, MenusAndButtonsFollowTheCompany)
{
    struct Fall {
        const char* firma;
        bool online;
        bool importKnopf;
        bool ical;
        bool stammCLH;
    };
    // Only LH shows the online actions and the CRA button; every other company shows the import
    // button instead. CFG marks it Ical with picture 11, the others use picture 24, and only CLH
    // shows EinlesenCLHStamm.
    const Fall faelle[] = {
        {"LH", true, false, false, false},
        {"CFG", false, true, true, false},
        {"GW", false, true, false, false},
        {"CLH", false, true, false, true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.firma);
        ProfilStatus().AktFirma = QString::fromLatin1(f.firma);
        TMainform form;
        // Returns false for a missing action as well as a hidden one, so both count as not shown.
        auto sichtbar = [&form](const char* name) {
            QAction* a = form.findChild<QAction*>(QString::fromLatin1(name));
            return a && a->isVisible();
        };
        EXPECT_EQ(sichtbar("Online1"), f.online);
        EXPECT_EQ(sichtbar("Manuell1"), f.online);
        EXPECT_EQ(sichtbar("ShowNextLayover"), f.online);
        // isVisibleTo is used because the form is never shown, and in Qt isVisible is false for
        // every child of an unshown window.
        EXPECT_EQ(form.findChild<QToolButton*>(QStringLiteral("ButtonCRA"))->isVisibleTo(&form), f.online);
        QToolButton* import = form.findChild<QToolButton*>(QStringLiteral("ButtonPDFIcal"));
        EXPECT_EQ(import->isVisibleTo(&form), f.importKnopf);
        if (f.importKnopf) {
            EXPECT_EQ(import->property("Ical").toBool(), f.ical);
            EXPECT_EQ(import->property("Bild").toInt(), f.ical ? 11 : 24);
        }
        EXPECT_EQ(sichtbar("EinlesenCLHStamm"), f.stammCLH);
    }
}

TEST_F(MainformStartTest, LeavingTheProfileChecksTheDueDatesOnce)
{
    TMainform form;
    // Recording starts after construction, so the checks sent during start do not count here.
    Mitschreiben();
    form.ActProfilExecute();
    EXPECT_TRUE(Gesendet.isEmpty());
    // Going from the profile to another page sends exactly one due-date check. The second page
    // change shows that it is not repeated.
    form.Tabs()->setCurrentWidget(form.Seite(QStringLiteral("TabAirport")));
    EXPECT_EQ(Gesendet, QStringList{"Check Termine"});
    form.Tabs()->setCurrentWidget(form.Seite(QStringLiteral("TabSpesen")));
    EXPECT_EQ(Gesendet, QStringList{"Check Termine"});

    // The sh_Aircraft request leaves the page on Spesen, while sh_Flugbuch switches to the logbook
    // page.
    TMyMessageManager::Instance().Send<TMainShowMessage>(nullptr, TShowTyp::sh_Aircraft);
    EXPECT_EQ(Aktiv(form), "Spesen");
    TMyMessageManager::Instance().Send<TMainShowMessage>(nullptr, TShowTyp::sh_Flugbuch);
    EXPECT_EQ(Aktiv(form), "Flugbuch");
}

TEST_F(MainformStartTest, TheExportButtonShowsItsType)
{
    TMainform form;
    struct Fall {
        int typ;
        const char* text;
        int bild;
    };
    // Type 2 gives Google with picture 1 and type 1 gives ICAL with picture 4. Types 6 and 7, and
    // the unknown -1, all fall back to Live with picture 2.
    for (const Fall& f : {Fall{2, "Export\nGoogle", 1}, Fall{1, "Export\nICAL", 4}, Fall{6, "Export\nLive", 2},
                          Fall{7, "Export\nLive", 2}, Fall{-1, "Export\nLive", 2}}) {
        SCOPED_TRACE(f.typ);
        form.SetExportTyp(f.typ);
        EXPECT_EQ(form.ExportButton()->text(), f.text);
        EXPECT_EQ(form.ExportButton()->property("Bild").toInt(), f.bild);
    }
    EXPECT_FALSE(form.findChild<QAction*>(QStringLiteral("ExportLive"))->isEnabled());
    EXPECT_FALSE(form.findChild<QAction*>(QStringLiteral("ExportICloud"))->isEnabled());
    // The Google action carries 2 as its data, the same value that SetExportTyp maps to Google.
    EXPECT_EQ(form.findChild<QAction*>(QStringLiteral("ExportGoogle"))->data().toInt(), 2);
}

TEST_F(MainformStartTest, ClosingKeepsThePictureOnlyOfAWindowOnScreen)
{
    // A backup dated today is not due, so closing asks no backup question.
    Einstellungen().Speichern.Datum = Clock::Date();
    folder.WriteFile(QStringLiteral("start.bmp"), "alt");
    {
        // A form that never reached the screen deletes the old start.bmp and writes no new
        // picture.
        TMainform form;
        form.close();
        EXPECT_TRUE(form.AppisClosing());
    }
    EXPECT_FALSE(QFileInfo::exists(folder.File(QStringLiteral("start.bmp"))));
    EXPECT_TRUE(folder.Dialogs().Fragen().isEmpty()) << "a backup is not due";
    {
        TMainform form;
        form.show();
        // The screenshot is only taken of an exposed window, so the test waits until the window
        // manager has exposed it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.close();
    }
    ASSERT_FALSE(folder.Dialogs().Calls().isEmpty());
    EXPECT_EQ(folder.Dialogs().Calls().last().kind, TDialogScript::Kind::ScreenShot);
    EXPECT_EQ(folder.Dialogs().Calls().last().Titel, QDir(Pfade().Programm).filePath(QStringLiteral("start.bmp")));
}

// ---- the update check against a small server of the test's own

class Versionsserver : public QTcpServer {
public:
    // A local HTTP/1.0 server that answers the first request with m_antwort. An empty answer means
    // it never replies, which lets a test reach the no-answer path.
    explicit Versionsserver(QByteArray antwort) : m_antwort(std::move(antwort))
    {
        // Each connection that arrives while accepting is wired up separately. Using s as the
        // context object makes the handler go away with its socket.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    // Only the check is answered: the update window's own
                    // question stays open until the test closes the window, so
                    // that what the window would do next never races the close.
                    if (m_antwort.isEmpty() || m_beantwortet++ > 0)
                        return;   // never answers
                    // Content-Length is the byte count of m_antwort. Disconnecting after the write
                    // marks the end of the reply.
                    s->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                             + QByteArray::number(m_antwort.size()) + "\r\n\r\n" + m_antwort);
                    s->disconnectFromHost();
                });
            }
        });
        // With no port given, listen picks a free one. Basis reads it back through serverPort, so
        // parallel tests do not collide.
        listen(QHostAddress::LocalHost);
    }
    QString Basis() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }

private:
    QByteArray m_antwort;
    // Shared across all connections. The post-increment lets the first request see 0 and get an
    // answer, while every later request is left hanging.
    int m_beantwortet = 0;
};

TEST_F(MainformStartTest, TheUpdateCheckSetsTheNextDateByItsAnswer)
{
    const TDateTime heute = Clock::Date();
    struct Fall {
        const char* version;   // empty: the server never answers
        bool ja;
        int ergebnis;
        TDateTime naechste;
        const char* fenster;   // the window that opens, if any
    };
    // Newer versions give result 1: declining sets the next check in 20 days, and accepting opens
    // the update window and sets it in 5 days. The same version gives 0 and 20 days, and silence
    // gives -1 and tomorrow. Since 2.4.10 counts as newer than 2.4.8, versions are compared by
    // number, part by part, not as text.
    const Fall faelle[] = {
        {"[version]\r\nProgramm=2.4.9\r\n", false, 1, heute + 20, nullptr},
        {"[version]\r\nProgramm=2.4.10\r\n", true, 1, heute + 5, "Update quarnlog"},
        {"[version]\r\nProgramm=2.4.8\r\n", false, 0, heute + 20, nullptr},
        {"", false, -1, heute + 1, nullptr},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.version);
        folder.Dialogs().Clear();
        Versionsserver server{QByteArray(f.version)};
        ASSERT_TRUE(server.isListening());
        TMainform form;
        form.SetUpdateBasis(server.Basis());
        // This bounds how long the silent case waits before reporting -1, so it must end well
        // inside the 5000 ms limit below.
        form.SetUpdateWartezeit(1500);
        // Queues the scripted answer for the yes/no question about the update.
        folder.Dialogs().PushJaNein(f.ja);
        // The update window is modal: note its caption and close it.
        QString fenster;
        QTimer schliesser;
        QObject::connect(&schliesser, &QTimer::timeout, [&fenster] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                fenster = w->windowTitle();
                w->close();
            }
        });
        // A modal window runs its own event loop, and the timer keeps firing inside it. Every 20
        // ms the timer notes the active modal window's caption and closes it.
        schliesser.start(20);
        int ergebnis = 99;
        // The result arrives through the callback only from the event loop, never during the call
        // itself.
        form.CheckUpdate(heute, [&ergebnis](int e) { ergebnis = e; });
        EXPECT_EQ(ergebnis, 99) << "the answer never comes before the event loop runs";
        QTRY_VERIFY_WITH_TIMEOUT(ergebnis != 99, 5000);
        EXPECT_EQ(ergebnis, f.ergebnis);
        EXPECT_DOUBLE_EQ(Einstellungen().Start.NextCheckUpdate, f.naechste);
        if (f.ergebnis == 1) {
            ASSERT_EQ(folder.Dialogs().Fragen().size(), 1);
            EXPECT_TRUE(folder.Dialogs().Fragen().first().contains(
                QStringLiteral("Eine neue Version existiert.\r\rUpdate herunterladen und installieren?")));
            EXPECT_TRUE(folder.Dialogs().Fragen().first().startsWith(QStringLiteral("Update 2.4.")));
        }
        EXPECT_EQ(fenster, f.fenster ? QString::fromUtf8(f.fenster) : QString());
        // No case, including the silent server, may show a message box.
        EXPECT_TRUE(folder.Dialogs().Meldungen().isEmpty()) << folder.Dialogs().Meldungen().join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(MainformStartTest, TheManualCheckSaysWhatItFound)
{
    Versionsserver aktuell{QByteArray("[version]\r\nProgramm=2.4.8\r\n")};
    TMainform form;
    form.SetUpdateBasis(aktuell.Basis());
    // A manual check that finds the same version reports this in a message, not a question.
    form.findChild<QAction*>(QStringLiteral("Actupdate"))->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!folder.Dialogs().Meldungen().isEmpty(), 5000);
    EXPECT_EQ(folder.Dialogs().Meldungen(), QStringList{"Sie nutzen die aktuellste Version."});

    // No update address: not reachable, and tomorrow is the next try.
    folder.Dialogs().Clear();
    // With both the configured host and the override cleared, there is nowhere to ask, so the
    // message points to a manual check and the next try is set for tomorrow.
    Einstellungen().Hosts.Update.clear();
    form.SetUpdateBasis(QString());
    form.ActupdateExecute();
    QTRY_VERIFY_WITH_TIMEOUT(!folder.Dialogs().Meldungen().isEmpty(), 5000);
    EXPECT_TRUE(folder.Dialogs().Meldungen().first().startsWith(
        QStringLiteral("automatische Update-Prüfung nicht möglich.\rVersuchen Sie es manuell unter\r")));
    EXPECT_DOUBLE_EQ(Einstellungen().Start.NextCheckUpdate, Clock::Date() + 1);
}

TEST_F(MainformStartTest, TheStartTimerClosesThePictureAndChecksWhenDue)
{
    // The check is not due for three days. If asked, a server offering 9.0.0 would raise a
    // question, so an empty question list shows it was never contacted.
    Einstellungen().Start.NextCheckUpdate = Clock::Date() + 3;   // not due: the server is not asked
    Versionsserver server{QByteArray("[version]\r\nProgramm=9.0.0\r\n")};
    Mitschreiben();
    auto* bild = new QWidget;
    // The start timer may close the picture or delete it. QPointer becomes null on deletion, so
    // both outcomes can be tested.
    QPointer<QWidget> guard(bild);
    bild->show();
    TMainform form;
    form.SetUpdateBasis(server.Basis());
    form.SetStartbild(bild);
    // Clearing the log makes "Layover-Check" mark the start timer's run, not anything from
    // construction.
    Gesendet.clear();
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(Gesendet.contains(QStringLiteral("Layover-Check")), 5000);
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
    EXPECT_TRUE(folder.Dialogs().Fragen().isEmpty());
    EXPECT_DOUBLE_EQ(Einstellungen().Start.NextCheckUpdate, Clock::Date() + 3);
    QStringList schritte;
    for (const TStartschritt& s : form.Startschritte())
        schritte << s.Name;
    // The timer records both steps even when no update check is due.
    EXPECT_EQ(schritte.mid(schritte.size() - 2), (QStringList{"Startbild", "Updatepruefung"}));
    Einstellungen().Speichern.Datum = Clock::Date();
    form.close();
    // Deleting the null pointer left by an earlier deletion does nothing, so this covers both
    // outcomes of the timer.
    delete guard.data();
}

}   // namespace
