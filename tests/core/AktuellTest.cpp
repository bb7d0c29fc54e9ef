// The current day and month of the views, and the earliest changed day.
#include "core/Aktuell.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// D gives a TDateTime at the start of the given day. The tests add a fraction to it to set a time
// within that day, and they expect the day getters to drop that time.
TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }

// Stands for a control bound to the current day.
class TAnzeige : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
public:
    QString Text() const { return m_text; }
    void SetText(const QString& v) { m_text = v; }

private:
    QString m_text;
};

TEST(Aktuell, StartsToday)
{
    // The clock is fixed at noon of 15 June 2024 only while the constructor runs, and is reset
    // before the checks. AktDay still reads 15 June at midnight, so the constructor takes today
    // with the time of day dropped. LastModified starts at 0, meaning no day has been changed.
    Clock::SetFixed(D(2024, 6, 15) + 0.5);
    TAktuell a;
    Clock::Reset();
    EXPECT_EQ(a.AktDay(), D(2024, 6, 15));
    EXPECT_EQ(a.LastModified(), 0);
}

TEST(Aktuell, MonthOfTheCurrentDay)
{
    // Each row holds a day, the first and last day of its month, the day count, the display text
    // and the Uml name. The name is "uml" plus two-digit year and month, so December 2000 gives
    // uml0012. Leap year 2024 gives 29 days, 2023 gives 28, and the last row carries a time of
    // 18:00.
    struct Case {
        TDateTime tag;
        TDateTime first, last;
        int days;
        const char* text;
        const char* uml;
    } const cases[] = {
        {D(2021, 3, 15), D(2021, 3, 1), D(2021, 3, 31), 31, "März 2021", "uml2103"},
        {D(2024, 2, 10), D(2024, 2, 1), D(2024, 2, 29), 29, "Februar 2024", "uml2402"},
        {D(2023, 2, 28), D(2023, 2, 1), D(2023, 2, 28), 28, "Februar 2023", "uml2302"},
        {D(2000, 12, 31), D(2000, 12, 1), D(2000, 12, 31), 31, "Dezember 2000", "uml0012"},
        {D(1999, 11, 1) + 0.75, D(1999, 11, 1), D(1999, 11, 30), 30, "November 1999", "uml9911"},
    };
    // One instance serves every row, so each SetAktDay must replace all values derived from the
    // previous month.
    TAktuell a;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uml);
        a.SetAktDay(c.tag);
        EXPECT_EQ(a.firstday(), c.first);
        EXPECT_EQ(a.lastday(), c.last);
        EXPECT_EQ(a.daysinmonth(), c.days);
        EXPECT_EQ(a.AktDayS(), QString::fromUtf8(c.text));
        EXPECT_EQ(a.UmlName(), QString::fromLatin1(c.uml));
        EXPECT_EQ(a.UmlDatName(), QString::fromLatin1(c.uml) + QStringLiteral("dat"));
    }
}

TEST(Aktuell, SetMonthTakesValidDatesOnly)
{
    TAktuell a;
    a.SetAktDay(D(2021, 1, 31));
    QSignalSpy changed(&a, &TAktuell::AktDayChanged);
    // 30 February, month 13 and 29 February 2023 are each rejected: the day stays 31 January and
    // AktDayChanged is not emitted. The leap day of 2024 is accepted and emits exactly once.
    a.SetMonth(2021, 2, 30);
    a.SetMonth(2021, 13, 1);
    a.SetMonth(2023, 2, 29);
    EXPECT_EQ(a.AktDay(), D(2021, 1, 31));
    EXPECT_EQ(changed.count(), 0);
    a.SetMonth(2024, 2, 29);
    EXPECT_EQ(a.AktDay(), D(2024, 2, 29));
    EXPECT_EQ(changed.count(), 1);
}

TEST(Aktuell, LastModifiedMovesOnlyBackwards)
{
    TAktuell a;
    QSignalSpy changed(&a, &TAktuell::LastModifiedChanged);
    // Only an earlier day replaces the stored one: 10 May is taken, 12 May is dropped and 8 May is
    // taken. Only 0 resets it, after which 1 June is taken again. The three signals come from 10
    // May, 8 May and 0.
    a.SetLastModified(D(2024, 5, 10));
    EXPECT_EQ(a.LastModified(), D(2024, 5, 10));
    a.SetLastModified(D(2024, 5, 12));
    EXPECT_EQ(a.LastModified(), D(2024, 5, 10));
    EXPECT_EQ(changed.count(), 1);   // a later day is ignored quietly
    a.SetLastModified(D(2024, 5, 8));
    EXPECT_EQ(a.LastModified(), D(2024, 5, 8));
    a.SetLastModified(0);   // the rebuild has run
    EXPECT_EQ(a.LastModified(), 0);
    EXPECT_EQ(changed.count(), 3);
    a.SetLastModified(D(2024, 6, 1));
    EXPECT_EQ(a.LastModified(), D(2024, 6, 1));
}

TEST(Aktuell, SameMonth)
{
    EXPECT_FALSE(TAktuell::IsSameMonth(D(2021, 1, 31), D(2021, 2, 1)));
    EXPECT_FALSE(TAktuell::IsSameMonth(D(2020, 1, 1), D(2021, 1, 31)));
    // The time of day plays no part: 31 January plus 0.99 is still in January. The instance form
    // compares its argument with AktDay.
    EXPECT_TRUE(TAktuell::IsSameMonth(D(2021, 1, 1), D(2021, 1, 31) + 0.99));
    TAktuell a;
    a.SetAktDay(D(2021, 1, 15));
    EXPECT_TRUE(a.IsSameMonth(D(2021, 1, 31)));
    EXPECT_FALSE(a.IsSameMonth(D(2021, 2, 1)));
}

TEST(Aktuell, BoundViewsFollowTheDay)
{
    TAktuell a;
    TAnzeige anzeige;
    // The "mmmm yyyy" format gives the German month name and the year. Both bound properties are
    // refreshed by SetAktDay and also by SetMonth.
    a.BindPropertyDatetime(QStringLiteral("AktDay"), &anzeige, QStringLiteral("Text"), QStringLiteral("mmmm yyyy"));
    a.BindProperty(QStringLiteral("UmlName"), &anzeige, QStringLiteral("objectName"));
    a.SetAktDay(D(2021, 3, 15));
    EXPECT_EQ(anzeige.Text(), QStringLiteral("März 2021"));
    EXPECT_EQ(anzeige.objectName(), QStringLiteral("uml2103"));
    a.SetMonth(2022, 10, 1);
    EXPECT_EQ(anzeige.Text(), QStringLiteral("Oktober 2022"));
}

TEST(Aktuell, OneInstanceForTheRun)
{
    // Aktuell() hands out the same object on every call, and that object belongs to the
    // application's main thread.
    EXPECT_EQ(&Aktuell(), &Aktuell());
    EXPECT_EQ(Aktuell().thread(), QCoreApplication::instance()->thread());
}

}   // namespace

#include "AktuellTest.moc"
