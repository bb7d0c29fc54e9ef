// Date fields and tables show German forms on a machine whose locale is C.
#include "Framework/DeutscheAnzeige.h"

#include "tests/support/CLocale.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// What a delegate of the table shows for a value.
QString Anzeige(const QTableWidget& t, const QVariant& wert)
{
    QStyledItemDelegate d;
    return d.displayText(wert, t.locale());
}

TEST(DeutscheAnzeige, DateFieldsAndTablesAreGermanUnderTheCLocale)
{
    TCLocale c;
    QDateEdit feld(QDate(2000, 1, 1));
    feld.setCalendarPopup(true);
    EXPECT_EQ(feld.text(), QStringLiteral("1 Jan 2000"));   // what Qt makes of it alone
    DeutschesDatumsfeld(&feld);
    EXPECT_EQ(feld.text(), QStringLiteral("01.01.2000"));
    ASSERT_NE(feld.calendarWidget(), nullptr);
    EXPECT_EQ(feld.calendarWidget()->locale().monthName(3), QStringLiteral("März"));
    EXPECT_EQ(feld.calendarWidget()->firstDayOfWeek(), Qt::Monday);

    QTableWidget t;
    EXPECT_EQ(Anzeige(t, 1448.08), QStringLiteral("1448.08"));
    DeutscheZahlen(&t);
    EXPECT_EQ(Anzeige(t, 1448.08), QStringLiteral("1.448,08"));
}

}   // namespace
