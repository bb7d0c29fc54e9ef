// Every window that the main window's toolbar and menus open, three rounds
// in a row: each is open every time, whether the one before it was closed by
// its button or by Esc. Esc is held as a hand holds it: the repeated presses
// after the one that closed a window reach the next window or menu and must
// not close it the moment it shows (windows and menus that "no longer open").

#include "ui/Mainform.h"

#include "core/CommonSchema.h"
#include "core/Datacom.h"
#include "core/Einstellungen.h"

#include "tests/ui/MainformFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSqlDatabase>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

using namespace umlauftest;

namespace {

// A command of the main window (toolbar button or menu entry, by object
// name) and the caption of the window it opens.
struct TFensterBefehl {
    const char* Name;
    const char* Titel;
};

const TFensterBefehl kFenster[] = {
    {"ButtonCRA", "Crewportal"},
    {"ButtonStatistik", "Flugbuch Gesamtauswertung"},
    {"ButtonExport", "Export nach..."},
    {"ButtonWUK", "Wechselumrechnungskurse"},
    {"ButtonGlobus", "Erde"},
    {"ShowAddEvent", "Flugbuch Eintrag"},
    {"ShowAddBirthday", "Flugbuch Eintrag"},
    {"ActSuchen", "Flugbuch suchen"},
    {"ActFlugbuchDruck", "Flugbuch drucken"},
    {"UmlaufDruck", "Zodavi drucken"},
    {"ImportExcel", "Import Exceldatei"},
    {"ImportExterneDatenbankenAlle", "Import externe Datenbanken"},
    {"ImportExterneDatenbanken", "Import externe Datenbanken"},
    {"ExportOutlook", "Export nach..."},
    {"ExportGoogle", "Export nach..."},
    {"ExportICal", "Export nach..."},
    {"ExportExcel", "Export nach..."},
    {"ActAircraft", "Aircraft"},
    {"ActAirTypes", "Aircraft Type"},
    {"ActOnline", "Crewportal"},
    {"ActStatistik", "Flugbuch Gesamtauswertung"},
    {"ActGlobus", "Erde"},
    {"ActSteuer", "Steuerberechnung"},
    {"ActFlugAnalyse", "Flug-Analyse"},
    {"Waehrungsrechner", "Wechselumrechnungskurse"},
    {"Delaycodes", "Listen"},
    {"BLZ681", "BLZ 68"},
    {"MNU_SenCOCEinlesen", "Senioritätsliste Cockpit"},
    {"MNU_SenCABEinlesen", "Senioritätsliste Kabine"},
    {"EinstellungCRA", "Einstellungen"},
    {"EinstellungProgramm", "Einstellungen"},
    {"EinstellungFarben", "Einstellungen"},
    {"ShowHistory", "Info"},
    {"ActTipOfTheDay", "Tipps und Tricks"},
};

// Esc as the keyboard sends it: a press and a release. Held down, the key
// repeats: under X as a release and a press of the same moment (which Qt
// marks as a repeat only now and then), elsewhere as a press marked so.
enum class TEsc { Druck, GehaltenX, Gehalten };

void Esc(QWidget* w, TEsc art)
{
    static quint64 zeit = 1000;
    zeit += 700;
    QPointer<QWidget> ziel(w->focusWidget() ? w->focusWidget() : w);
    const auto senden = [&](QEvent::Type typ, bool wiederholt) {
        QKeyEvent e(typ, Qt::Key_Escape, Qt::NoModifier, QString(), wiederholt);
        e.setTimestamp(zeit);
        if (ziel)
            QApplication::sendEvent(ziel, &e);
    };
    switch (art) {
    case TEsc::Druck:
        senden(QEvent::KeyPress, false);
        zeit += 80;
        senden(QEvent::KeyRelease, false);
        break;
    case TEsc::GehaltenX:
        senden(QEvent::KeyRelease, false);
        senden(QEvent::KeyPress, false);
        break;
    case TEsc::Gehalten:
        senden(QEvent::KeyPress, true);
        break;
    }
}

// The button that closes the window without doing anything else.
QAbstractButton* Schliessknopf(QWidget* w)
{
    for (const char* text : {"Schließen", "Schliessen", "Abbrechen", "Abbruch", "Cancel", "Close", "Ende", "OK"}) {
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
            if (b->isVisible() && b->isEnabled() && b->window() == w
                && b->text().remove(QLatin1Char('&')) == QString::fromUtf8(text))
                return b;
        }
    }
    return nullptr;
}

class MainformFensterTest : public MainformFixture {
protected:
    void SetUp() override
    {
        MainformFixture::SetUp();
        // A Lufthansa profile shows the online commands as well.
        Eintrag(D(2000, 1, 1), "LH");
        QString fehler;
        QSqlDatabase common = datacom->Connection();
        ASSERT_TRUE(CommonSchema::CreateTable(common, *CommonSchema::Tabelle(QStringLiteral("aircrafttypes")), &fehler))
            << qPrintable(fehler);
        folder.WriteFile(QStringLiteral("Tipps.qv"), "<tip>\n<b>Eins</b>\n</tip>\n<tip>\nZwei\n</tip>\n");
        // No tip over the start: the rounds open it from the menu.
        Einstellungen().TipOfTheDay.OnStart = false;
    }
};

// What one opening saw.
struct TOeffnung {
    QString Titel;
    bool Offen = false;
    bool HaeltWiederholung = false;
    QString Geschlossen;
};

TEST_F(MainformFensterTest, EveryWindowOpensEveryTimeInThreeRoundsClosedByButtonOrEsc)
{
    TMainform form;
    form.show();
    QTest::qWait(20);
    QStringList perKnopf, perEsc;
    int n = 0;
    for (int runde = 1; runde <= 3; ++runde) {
        for (const TFensterBefehl& b : kFenster) {
            const QString name = QString::fromLatin1(b.Name);
            SCOPED_TRACE(QStringLiteral("Runde %1, %2").arg(runde).arg(name).toStdString());
            // Each window is closed both ways across the rounds.
            const bool mitEsc = (n++ + runde) % 2 == 0;
            TOeffnung o;
            QTimer wache;
            wache.setInterval(5);
            QObject::connect(&wache, &QTimer::timeout, &form, [&] {
                QWidget* w = QApplication::activeModalWidget();
                if (!w || w == &form || o.Offen)
                    return;
                o.Offen = w->isVisible();
                o.Titel = w->windowTitle();
                // The Esc that closed the window before is still held.
                QPointer<QWidget> fenster(w);
                for (TEsc art : {TEsc::GehaltenX, TEsc::Gehalten}) {
                    if (fenster)
                        Esc(fenster, art);
                }
                o.HaeltWiederholung = fenster && fenster->isVisible();
                if (!o.HaeltWiederholung)
                    return;
                if (mitEsc) {
                    Esc(w, TEsc::Druck);
                    o.Geschlossen = QStringLiteral("Esc");
                } else if (QAbstractButton* k = Schliessknopf(w)) {
                    o.Geschlossen = k->text();
                    k->click();
                } else {
                    o.Geschlossen = QStringLiteral("Schließfeld");
                    w->close();
                }
            });
            wache.start();
            folder.Dialogs().Clear();
            if (auto* k = form.findChild<QToolButton*>(name))
                k->click();
            else if (auto* a = form.findChild<QAction*>(name))
                a->trigger();
            else
                ADD_FAILURE() << "no such command";
            wache.stop();
            EXPECT_TRUE(o.Offen) << qPrintable(folder.Dialogs().Meldungen().join(QLatin1Char('|')));
            EXPECT_TRUE(o.HaeltWiederholung) << "closed by the held Esc";
            EXPECT_TRUE(o.Titel.startsWith(QString::fromUtf8(b.Titel))) << qPrintable(o.Titel);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "still open after " << qPrintable(o.Geschlossen);
            (mitEsc ? perEsc : perKnopf) << name + QStringLiteral(": ") + o.Geschlossen;
        }
    }
    // Both ways were taken; a window without a closing button of its own
    // (the globe, the statistics, the converter ...) went by its close box.
    EXPECT_EQ(perKnopf.size() + perEsc.size(), 3 * int(std::size(kFenster)));
    EXPECT_GT(perKnopf.filter(QStringLiteral("Schließen")).size(), 0);
    EXPECT_GT(perEsc.size(), int(std::size(kFenster)));
}

// The menus of the menu bar drop down with Esc held, and a fresh Esc closes them.
TEST_F(MainformFensterTest, MenusDropDownWhileEscIsHeld)
{
    TMainform form;
    form.show();
    QTest::qWait(20);
    for (int runde = 1; runde <= 3; ++runde) {
        for (QAction* a : form.menuBar()->actions()) {
            QMenu* menu = a->menu();
            if (!menu || !a->isVisible())
                continue;
            SCOPED_TRACE(menu->objectName().toStdString());
            menu->popup(form.mapToGlobal(QPoint(10, 10)));
            QTest::qWait(5);
            ASSERT_TRUE(menu->isVisible());
            Esc(menu, TEsc::GehaltenX);
            Esc(menu, TEsc::Gehalten);
            EXPECT_TRUE(menu->isVisible()) << "closed by the held Esc";
            Esc(menu, TEsc::Druck);
            EXPECT_FALSE(menu->isVisible());
        }
    }
}

// The tips are read from the program folder: without the file the command
// says why no window comes.
TEST_F(MainformFensterTest, TipsWithoutTheirFileSayWhy)
{
    QFile::remove(folder.File(QStringLiteral("Tipps.qv")));
    TMainform ohne;
    folder.Dialogs().Clear();
    ohne.findChild<QAction*>(QStringLiteral("ActTipOfTheDay"))->trigger();
    ASSERT_EQ(folder.Dialogs().Meldungen().size(), 1);
    EXPECT_TRUE(folder.Dialogs().Meldungen().first().contains(QStringLiteral("Tipps.qv")));
}

}   // namespace
