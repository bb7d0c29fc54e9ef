#pragma once
// The date-range frame worked as a user works it: a day chosen in the
// calendar of the from-date or the to-date, and an entry of the menu of
// years and months that the calendar buttons open while a range button is
// down.

#include "reports/Fenster/Zeitraumframe.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace zeitraumtest {

// Presses the calendar button of the from-date (von) or of the to-date and
// clicks tag in the calendar that opens; gives whether a calendar came.
inline bool KalenderTag(TZeitraumframe* frame, bool von, QDate tag)
{
    bool gesehen = false;
    QObject kontext;
    QTimer::singleShot(0, &kontext, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        auto* kalender = popup ? popup->findChild<QCalendarWidget*>() : nullptr;
        if (!kalender)
            return;
        gesehen = true;
        kalender->setSelectedDate(tag);
        auto* tabelle = kalender->findChild<QTableView*>();
        const QRect zelle = tabelle->visualRect(tabelle->currentIndex());
        QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, {}, zelle.center());
    });
    QTest::mouseClick(von ? frame->VKalender() : frame->BKalender(), Qt::LeftButton);
    return gesehen;
}

// Presses the calendar button of the from-date (von) or of the to-date,
// hands the calendar that opens to imKalender and closes it again without a
// choice; gives whether a calendar came.
inline bool ImKalender(TZeitraumframe* frame, bool von, const std::function<void(QCalendarWidget*)>& imKalender)
{
    bool gesehen = false;
    QObject kontext;
    QTimer::singleShot(0, &kontext, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        auto* kalender = popup ? popup->findChild<QCalendarWidget*>() : nullptr;
        if (!kalender)
            return;
        gesehen = true;
        imKalender(kalender);
        popup->close();
    });
    QTest::mouseClick(von ? frame->VKalender() : frame->BKalender(), Qt::LeftButton);
    return gesehen;
}

// The locale of the calendar that the from-date's (von) or the to-date's
// calendar button opens.
inline QLocale KalenderSprache(TZeitraumframe* frame, bool von)
{
    QLocale sprache = QLocale::c();
    ImKalender(frame, von, [&](QCalendarWidget* kalender) { sprache = kalender->locale(); });
    return sprache;
}

// Presses the calendar button of the to-date while a range button is down
// and chooses in the menu the year jahr and, unless "Jahr" is down, the
// month monat (1 to 12). Gives whether the entry was there.
inline bool MenueEintrag(TZeitraumframe* frame, int jahr, int monat = 0)
{
    QTest::mouseClick(frame->BKalender(), Qt::LeftButton);
    QMenu* menu = frame->popCalMenu();
    if (!menu)
        return false;
    QAction* gefunden = nullptr;
    const auto suche = [&](const auto& self, QMenu* in) -> void {
        for (QAction* a : in->actions()) {
            if (a->menu())
                self(self, a->menu());
            else if (a->data().toInt() == jahr && (monat == 0 || a->property("monat").toInt() == monat))
                gefunden = a;
        }
    };
    suche(suche, menu);
    if (!gefunden)
        return false;
    gefunden->trigger();
    menu->close();
    return true;
}

}   // namespace zeitraumtest
