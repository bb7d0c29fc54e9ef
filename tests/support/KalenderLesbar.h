#pragma once
// Whether every text of a calendar that is on the screen reads on its
// ground (4.5 : 1 at least): the weekday header, the week numbers, the days
// and the month and year buttons of its bar. The caller makes the
// application font large first, so that the thin strokes of a digit ("3",
// "8") give pixels of the text's own colour and not only its blend with
// the ground:
//
//   const TKalenderTexte t = KalenderTexteLesbar(kalender);
//   EXPECT_EQ(t.Kopf, 7);     // the weekdays
//   EXPECT_EQ(t.Wochen, 6);   // the week numbers

#include "tests/support/BildFarben.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

struct TKalenderTexte {
    int Kopf = 0;     // texts of the header row
    int Wochen = 0;   // week numbers
};

inline TKalenderTexte KalenderTexteLesbar(QCalendarWidget* kalender)
{
    TKalenderTexte gezaehlt;
    auto* tabelle = kalender->findChild<QTableView*>();
    EXPECT_NE(tabelle, nullptr);
    if (!tabelle)
        return gezaehlt;
    const QImage bild = tabelle->viewport()->grab().toImage();
    const QAbstractItemModel* m = tabelle->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex idx = m->index(r, c);
            const QString text = idx.data().toString();
            if (text.isEmpty())
                continue;
            gezaehlt.Kopf += r == 0 ? 1 : 0;
            gezaehlt.Wochen += r > 0 && c == 0 ? 1 : 0;
            const TFlaeche z = FlaechenFarben(bild, tabelle->visualRect(idx).adjusted(1, 1, -1, -1));
            EXPECT_GE(Kontrastverhaeltnis(z.Schrift, z.Hintergrund), 4.5)
                << text.toStdString() << " (" << r << "/" << c << "): " << z.Schrift.name().toStdString() << " on "
                << z.Hintergrund.name().toStdString();
        }
    }
    for (const char* name : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
        auto* knopf = kalender->findChild<QToolButton*>(QString::fromLatin1(name));
        EXPECT_NE(knopf, nullptr) << name;
        if (!knopf)
            continue;
        // On the bar it stands on, whose ground shows through it.
        const QImage k = knopf->parentWidget()->grab(knopf->geometry()).toImage();
        const TFlaeche z = FlaechenFarben(k, k.rect().adjusted(3, 3, -3, -3));
        EXPECT_GE(Kontrastverhaeltnis(z.Schrift, z.Hintergrund), 4.5)
            << knopf->text().toStdString() << ": " << z.Schrift.name().toStdString() << " on "
            << z.Hintergrund.name().toStdString();
    }
    return gezaehlt;
}
