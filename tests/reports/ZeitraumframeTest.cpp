// The date-range frame: dates kept in order, month, quarter and year
// derived from the to-date, the proposed file names, the menu of years, and
// the calendar of a date readable in every shipped skin (a picture of it in
// "Graphit" goes into build/screenshots/Zeitraum-Kalender-Graphit.png).
#include "reports/Fenster/Zeitraumframe.h"

#include "Framework/SkinManager.h"
#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "tests/reports/ZeitraumBedienung.h"
#include "tests/support/KalenderLesbar.h"
#include "tests/support/TempProgramFolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QString Tag(TDateTime t)
{
    return FormatDateTime(QStringLiteral("dd.mm.yyyy"), t);
}

struct Zeitraumframe : ::testing::Test {
    void SetUp() override { Clock::SetFixed(EncodeDate(2021, 6, 15) + 0.5); }
    void TearDown() override { Clock::Reset(); }
    TZeitraumframe f;
};

TEST_F(Zeitraumframe, DatesStayInOrder)
{
    f.SetVondate(EncodeDate(2021, 7, 1));
    f.SetBisdate(EncodeDate(2021, 7, 31));
    f.SetVondate(EncodeDate(2021, 8, 5));
    EXPECT_EQ(Tag(f.Bisdate()), QStringLiteral("05.08.2021"));
    f.SetBisdate(EncodeDate(2021, 6, 2));
    EXPECT_EQ(Tag(f.Vondate()), QStringLiteral("02.06.2021"));
    EXPECT_EQ(f.bdate()->date(), QDate(2021, 6, 2));
}

// The days chosen in the calendars of the two dates keep their order as the
// setters do; both dates at once are set from-date first.
TEST_F(Zeitraumframe, DaysChosenInTheCalendarsStayInOrder)
{
    using zeitraumtest::KalenderTag;
    f.SetZeitraum(EncodeDate(2021, 7, 1), EncodeDate(2021, 7, 31));
    const struct {
        bool von;
        QDate tag;
        const char* erwartetVon;
        const char* erwartetBis;
    } faelle[] = {
        {true, QDate(2021, 7, 10), "10.07.2021", "31.07.2021"},
        {true, QDate(2021, 8, 5), "05.08.2021", "05.08.2021"},
        {false, QDate(2021, 9, 30), "05.08.2021", "30.09.2021"},
        {false, QDate(2021, 6, 2), "02.06.2021", "02.06.2021"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.tag.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(KalenderTag(&f, fall.von, fall.tag));
        EXPECT_EQ(Tag(f.Vondate()), QString::fromLatin1(fall.erwartetVon));
        EXPECT_EQ(Tag(f.Bisdate()), QString::fromLatin1(fall.erwartetBis));
        EXPECT_EQ(f.Vdate()->text(), QString::fromLatin1(fall.erwartetVon));
        EXPECT_EQ(f.bdate()->text(), QString::fromLatin1(fall.erwartetBis));
    }
    // Given backwards, the to-date wins.
    f.SetZeitraum(EncodeDate(2021, 5, 1), EncodeDate(2021, 3, 1));
    EXPECT_EQ(Tag(f.Vondate()), QStringLiteral("01.03.2021"));
    EXPECT_EQ(Tag(f.Bisdate()), QStringLiteral("01.03.2021"));
}

// With a range button down the calendar buttons open the menu of years and
// months; the month chosen there is the range.
TEST_F(Zeitraumframe, TheCalendarButtonOpensTheMenuWhileARangeButtonIsDown)
{
    f.SetZeitraum(EncodeDate(2021, 7, 1), EncodeDate(2021, 8, 15));
    f.QuartalButton()->click();
    ASSERT_TRUE(zeitraumtest::MenueEintrag(&f, 2019, 2));
    EXPECT_EQ(Tag(f.Vondate()), QStringLiteral("01.01.2019"));
    EXPECT_EQ(Tag(f.Bisdate()), QStringLiteral("31.03.2019"));
}

TEST_F(Zeitraumframe, RangeButtonsDeriveTheRangeAndTheFileName)
{
    const struct {
        QToolButton* (TZeitraumframe::*knopf)() const;
        const char* von;
        const char* bis;
        const char* datei;
        const char* format;
    } faelle[] = {
        {nullptr, "01.07.2021", "15.08.2021", "quarn-2021-07-01-2021-08-15.ics", ""},
        {&TZeitraumframe::Monatbutton, "01.08.2021", "31.08.2021", "quarn-2021-08.ics", "MMMM YYYY"},
        {&TZeitraumframe::QuartalButton, "01.07.2021", "30.09.2021", "quarn-2021-Q3.ics", "MMMM YYYY"},
        {&TZeitraumframe::Jahrbutton, "01.01.2021", "31.12.2021", "quarn-2021.ics", "YYYY"},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.datei);
        TZeitraumframe z;
        z.SetVondate(EncodeDate(2021, 7, 1));
        z.SetBisdate(EncodeDate(2021, 8, 15));
        if (fall.knopf)
            (z.*fall.knopf)()->click();
        EXPECT_EQ(Tag(z.Vondate()), QString::fromLatin1(fall.von));
        EXPECT_EQ(Tag(z.Bisdate()), QString::fromLatin1(fall.bis));
        EXPECT_EQ(z.CreateFilename(), QString::fromLatin1(fall.datei));
        EXPECT_EQ(z.Format(), QString::fromLatin1(fall.format));
    }
    f.SetVondate(EncodeDate(2021, 7, 1));
    f.SetBisdate(EncodeDate(2021, 7, 31));
    EXPECT_EQ(f.CreateFilename(QStringLiteral(".xlsx")), QStringLiteral("quarn-2021-07-01-2021-07-31.xlsx"));
    // A range over the turn of the year names both years.
    f.SetVondate(EncodeDate(2020, 12, 15));
    EXPECT_EQ(f.CreateFilename(), QStringLiteral("quarn-2020-12-15-2021-07-31.ics"));
}

TEST_F(Zeitraumframe, PressingTheDownButtonAgainReleasesItAndKeepsTheRange)
{
    f.SetBisdate(EncodeDate(2021, 8, 15));
    f.QuartalButton()->click();
    f.Monatbutton()->click();   // the other one comes up
    EXPECT_FALSE(f.QuartalButton()->isChecked());
    EXPECT_FALSE(f.Vdate()->isVisibleTo(&f));
    f.Monatbutton()->click();
    EXPECT_FALSE(f.Monatbutton()->isChecked());
    EXPECT_EQ(f.Format(), QStringLiteral("DD.MM.YYYY"));
    EXPECT_TRUE(f.Vdate()->isVisibleTo(&f));
    // The month of the quarter's last day, which the quarter had set.
    EXPECT_EQ(Tag(f.Vondate()), QStringLiteral("01.09.2021"));
    EXPECT_EQ(Tag(f.Bisdate()), QStringLiteral("30.09.2021"));
}

TEST_F(Zeitraumframe, MenuOffersAHundredYearsAroundTodayAndSetsTheMonth)
{
    f.SetBisdate(EncodeDate(2021, 8, 15));
    f.Monatbutton()->click();
    QMenu* menu = f.BuildPopCalMenu(false);
    const QList<QAction*> oben = menu->actions();
    ASSERT_EQ(oben.size(), 19);
    EXPECT_EQ(oben.first()->text(), QStringLiteral("1967..1976"));
    EXPECT_EQ(oben.last()->text(), QStringLiteral("2057..2066"));
    EXPECT_EQ(oben[5]->text(), QStringLiteral("  2017"));
    EXPECT_EQ(oben[14]->text(), QStringLiteral("  2026"));
    QList<int> jahre;
    for (QAction* a : oben) {
        if (a->data().isValid())
            jahre << a->data().toInt();
        else
            for (QAction* j : a->menu()->actions())
                jahre << j->data().toInt();
    }
    ASSERT_EQ(jahre.size(), 100);
    EXPECT_EQ(jahre.first(), 1967);
    EXPECT_EQ(jahre.last(), 2066);
    // 2021 is checked, and its June (today's month).
    QAction* j2021 = oben[9];
    EXPECT_TRUE(j2021->isChecked());
    const QList<QAction*> monate = j2021->menu()->actions();
    ASSERT_EQ(monate.size(), 12);
    EXPECT_EQ(monate[0]->text(), QStringLiteral("Januar"));
    EXPECT_TRUE(monate[5]->isChecked());

    // March 2019 chosen for the to-date: the month of March 2019.
    f.MenuItemGewaehlt(oben[7]->menu()->actions()[2]);
    EXPECT_EQ(Tag(f.Vondate()), QStringLiteral("01.03.2019"));
    EXPECT_EQ(Tag(f.Bisdate()), QStringLiteral("31.03.2019"));

    f.Jahrbutton()->click();
    menu = f.BuildPopCalMenu(false);
    EXPECT_EQ(menu->actions()[9]->menu(), nullptr);   // years chosen directly
    f.MenuItemGewaehlt(menu->actions()[10]);
    EXPECT_EQ(Tag(f.Vondate()), QStringLiteral("01.01.2022"));
    EXPECT_EQ(Tag(f.Bisdate()), QStringLiteral("31.12.2022"));
}

// The calendar that a date's button opens, in every shipped skin: every
// text of it (the weekday header, the week numbers, the days, weekends and
// the days of the months before and after included, the month and year
// above) reads on its ground at 4.5 : 1 at least, as the grids do.
TEST(ZeitraumKalender, EveryTextOfTheCalendarReadsInEveryShippedSkin)
{
    TTempProgramFolder folder;
    QDir().mkpath(folder.File(QStringLiteral("skins")));
    for (const QFileInfo& f : QDir(QStringLiteral(QUARN_SKINS_DIR)).entryInfoList({QStringLiteral("*.qss")}))
        ASSERT_TRUE(QFile::copy(f.filePath(), folder.File(QStringLiteral("skins/") + f.fileName())));
    const QStringList skins = TSkinManager::Namen();
    ASSERT_TRUE(skins.contains(QStringLiteral("Graphit")));
    for (const QString& skin : skins) {
        SCOPED_TRACE(skin.toStdString());
        ASSERT_TRUE(TSkinManager::Anwenden(skin));
        TZeitraumframe f;
        f.SetZeitraum(EncodeDate(2021, 7, 1), EncodeDate(2021, 7, 14));
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        int kopf = 0, wochen = 0;
        // Large, so that the thin strokes of a digit ("3", "8") give pixels
        // of the text's own colour and not only its blend with the ground;
        // the colours stay those of the skin.
        const QFont schrift = QApplication::font();
        QFont gross = schrift;
        gross.setPointSize(24);
        QApplication::setFont(gross);
        const bool gesehen = zeitraumtest::ImKalender(&f, false, [&](QCalendarWidget* kalender) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(kalender->window()));
            if (skin == QLatin1String("Graphit")) {
                QDir().mkpath(QStringLiteral(QUARN_SCREENSHOTS_DIR));
                EXPECT_TRUE(kalender->window()->grab().save(
                    QStringLiteral(QUARN_SCREENSHOTS_DIR "/Zeitraum-Kalender-Graphit.png"), "PNG"));
            }
            const TKalenderTexte t = KalenderTexteLesbar(kalender);
            kopf = t.Kopf;
            wochen = t.Wochen;
        });
        QApplication::setFont(schrift);
        ASSERT_TRUE(gesehen);
        EXPECT_EQ(kopf, 7) << "the weekdays";
        EXPECT_EQ(wochen, 6) << "the week numbers";
    }
    qApp->setStyleSheet(QString());
}

}   // namespace
