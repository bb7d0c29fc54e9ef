// The month chart of the total-statistics window: a rotation over a month
// end split into its month rows, the month summary, the month names read
// back, the detail page of a right-clicked rotation, and a picture of the
// filled page in the build folder (screenshots/Statistik-Einsaetze.png).
#include "ui/MonatsGantt.h"

#include "core/SqlQuery.h"
#include "model/FlugbuchService.h"
#include "model/Flugbuchitem.h"
#include "model/Rebuild.h"
#include "model/UmlaufList.h"
#include "reports/Fenster/FlugGesamtForm.h"
#include "reports/GesamtStatistikViewModel.h"
#include "ui/Detailframe.h"
#include "ui/Gantt.h"

#include "tests/model/UmlaufFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QtTest/QTest>

#include <vector>

using namespace umlauftest;

namespace {

// Month names are read in English, in German short form and with the umlaut, ignoring case and
// blanks around them, and each becomes the first day of that month. The two-digit years map as the
// cases show: 80 gives 2080, while 81 and 99 give 1981 and 1999. An unknown name, or a name
// without a year, gives 0.
TEST(MonatsGantt, MonthNames)
{
    struct Fall {
        const char* text;
        TDateTime monat;
    };
    for (const Fall& f : {Fall{"Mar25", D(2025, 3, 1)}, Fall{"Mrz25", D(2025, 3, 1)}, Fall{"Mär25", D(2025, 3, 1)},
                          Fall{" mai80 ", D(2080, 5, 1)}, Fall{"DEZ99", D(1999, 12, 1)}, Fall{"Okt81", D(1981, 10, 1)},
                          Fall{"Xyz25", 0}, Fall{"Jan", 0}})
        EXPECT_EQ(TMonatsGantt::ParseMonthName(QString::fromUtf8(f.text)), f.monat) << f.text;
}

// The fixture fixes the clock at 1 May 2025. It stores one rotation that runs from 30 March over
// the month end into April (LH400 out, LH401 back), and a FRA-MUC-FRA day on 10 April.
// RebuildEinsaetze then forms the rotations the chart reads.
class MonatsGanttTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Clock::SetFixed(D(2025, 5, 1) + 0.5);
        Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
        Speichere(Flight("FRA", "JFK", DT(2025, 3, 30, 10, 0), 500, "LH400", 1));
        Speichere(Flight("JFK", "FRA", DT(2025, 4, 1, 20, 0), 450, "LH401", 1));
        Speichere(Flight("FRA", "MUC", DT(2025, 4, 10, 6, 0), 60, "LH100", 1));
        Speichere(Flight("MUC", "FRA", DT(2025, 4, 10, 8, 0), 60, "LH101", 2));
        ASSERT_TRUE(RebuildEinsaetze(true, 0));
    }
    void TearDown() override
    {
        Clock::Reset();
        UmlaufTest::TearDown();
    }
};

// The range February to April gives one row per month. February's row is empty after its name.
// March's row holds days 30-31 and April's row holds days 1-2, so the rotation appears in both
// months. The 10 April day follows later in April's row.
TEST_F(MonatsGanttTest, ARotationOverAMonthEndIsShownInBothMonths)
{
    TFlugGesamtForm form;
    auto* chart = dynamic_cast<TMonatsGantt*>(form.EGantt());
    ASSERT_NE(chart, nullptr) << "the month chart registers itself";
    form.Zeitraum()->SetZeitraum(D(2025, 2, 1), D(2025, 4, 30));
    form.StartButtonClick();
    const QStringList b = chart->Belegung();
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b.at(0), "Feb25: ");
    EXPECT_TRUE(b.at(1).startsWith("Mrz25: 30-31 ")) << b.at(1).toStdString();
    EXPECT_TRUE(b.at(2).startsWith("Apr25: 1-2 ")) << b.at(2).toStdString();
    EXPECT_TRUE(b.at(2).contains("B, 10-10 ")) << b.at(2).toStdString();
    // March: two duty days, no leave: entitlement and days left over.
    const QStringList s = chart->Summe(2);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_TRUE(s.last().contains(QLatin1Char('/'))) << s.last().toStdString();
    const int e = s.last().section(QLatin1Char('/'), 0, 0).toInt();
    EXPECT_EQ(s.last(), QStringLiteral("%1/%2%3").arg(e).arg(31 - 2 - e >= 0 ? "+" : "").arg(31 - 2 - e));
}

TEST_F(MonatsGanttTest, EveryMonthShowsItsOwnDaysOffEntitlement)
{
    // Leave over the end of February, sickness over the end of March, both
    // counting in the two months they touch; January has none.
    for (const char* zeile : {"('2025-02-27', '06:00:00', '2025-03-02', '18:00:00', 2)",
                              "('2025-03-30', '06:00:00', '2025-04-03', '18:00:00', 11)"}) {
        TSqlQuery q(Db(), QStringLiteral("insert into flugbuch (Startdatum, Startzeit, EndDatum, EndZeit, Typ) values ")
                              + QLatin1String(zeile));
        q.Exec();
    }
    TFlugGesamtForm form;
    auto* chart = dynamic_cast<TMonatsGantt*>(form.EGantt());
    ASSERT_NE(chart, nullptr);
    form.Zeitraum()->SetZeitraum(D(2025, 1, 1), D(2025, 4, 30));
    form.StartButtonClick();
    ASSERT_EQ(chart->Belegung().size(), 4);
    std::vector<int> gezeigt;
    // Rows 1 to 4 are January to April. Each shown entitlement must equal
    // TFlugbuchService::Anspruch for the first day of that month, so leave and sickness that cross
    // a month end must count in both months they touch.
    for (int row = 1; row <= 4; ++row) {
        const QStringList s = chart->Summe(row);
        ASSERT_FALSE(s.isEmpty()) << row;
        gezeigt.push_back(s.last().section(QLatin1Char('/'), 0, 0).toInt());
        EXPECT_EQ(gezeigt.back(), TFlugbuchService::Anspruch(FromQDate(QDate(2025, row, 1)))) << row;
    }
    // Index 2 is March and index 0 is January, which has neither leave nor sickness.
    EXPECT_LT(gezeigt[2], gezeigt[0]) << "March's leave and sickness lessen its entitlement";
}

TEST_F(MonatsGanttTest, TheContinuationInTheNextMonthCarriesTheRotationsLegs)
{
    TFlugGesamtForm form;
    ASSERT_NE(dynamic_cast<TMonatsGantt*>(form.EGantt()), nullptr);
    form.Zeitraum()->SetZeitraum(D(2025, 2, 1), D(2025, 4, 30));
    form.StartButtonClick();
    TUmlaufList* liste = form.ViewModel()->UmlaufList();
    ASSERT_NE(liste, nullptr);
    // Joins the IDs of a rotation's legs with blanks, so the legs of two rotations can be compared
    // as one string.
    const auto ids = [](const TUmlObj& uml) {
        QStringList s;
        for (const TFlugbuchitem* f : *uml.FlugList()->Items())
            s << f->ID();
        return s.join(QLatin1Char(' ')).toStdString();
    };
    const TUmlObj* umlauf = nullptr;
    const TUmlObj* fortsetzung = nullptr;
    // Of the rotations that start on 30 March, the one whose UmlNr ends in 'B' is the continuation
    // in April, and the other is the rotation itself.
    for (int i = 0; i < liste->Count(); ++i) {
        const TUmlObj* uml = liste->GetUml(i);
        if (uml->Datum()->LTStart() >= D(2025, 3, 30) && uml->Datum()->LTStart() < D(2025, 3, 31))
            (uml->UmlNr.endsWith(QLatin1Char('B')) ? fortsetzung : umlauf) = uml;
    }
    ASSERT_NE(umlauf, nullptr);
    ASSERT_NE(fortsetzung, nullptr);
    const std::string legs = ids(*umlauf);
    // Each leg ID contains "|" + flight number + "|" + departure airport, so these finds check
    // that both legs are present.
    EXPECT_NE(legs.find("|LH400|FRA"), std::string::npos) << legs;
    EXPECT_NE(legs.find("|LH401|JFK"), std::string::npos) << legs;
    // The continuation carries the same legs as the rotation, and its UmlRZ is 0.
    EXPECT_EQ(ids(*fortsetzung), ids(*umlauf));
    EXPECT_EQ(fortsetzung->UmlRZ, 0);
}

TEST_F(MonatsGanttTest, TheDetailPageShowsTheRightClickedRotation)
{
    // The window must be shown with a real size, because CellRect and GetBelCellHit work on
    // laid-out cell geometry.
    TFlugGesamtForm form;
    form.resize(1200, 600);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* chart = dynamic_cast<TMonatsGantt*>(form.EGantt());
    ASSERT_NE(chart, nullptr);
    form.Zeitraum()->SetZeitraum(D(2025, 3, 1), D(2025, 4, 30));
    form.StartButtonClick();
    form.PageControl1()->setCurrentWidget(chart);
    QCoreApplication::processEvents();

    TGantt* g = chart->EGantt();
    // The range starts in March, so row 1 is March and column 31 is its last day.
    const TRect zelle = g->CellRect(31, 1);   // 31 March, the whole day on duty
    ASSERT_FALSE(zelle.IsEmpty()) << "all 31 days fit the page";
    // Sets GlobalBel directly to the entry hit just above the cell's bottom edge, as a right-click
    // would, before the context command Detailansicht1Click runs.
    chart->GlobalBel = g->GetBelCellHit(zelle.Left + zelle.Width() / 2, zelle.Bottom - 10);
    ASSERT_NE(chart->GlobalBel, nullptr);
    chart->Detailansicht1Click();
    EXPECT_EQ(form.PageControl1()->currentWidget(), chart->Detailseite());
    EXPECT_EQ(form.PageControl1()->tabText(form.PageControl1()->currentIndex()), "Detailansicht");

    form.PageControl1()->setCurrentWidget(chart);
    QCoreApplication::processEvents();
    // The picture goes two folders above the application's folder, into screenshots, and mkpath
    // creates that folder if it does not exist.
    const QString ordner = QCoreApplication::applicationDirPath() + QStringLiteral("/../../screenshots");
    ASSERT_TRUE(QDir().mkpath(ordner));
    EXPECT_TRUE(form.grab().save(ordner + QStringLiteral("/Statistik-Einsaetze.png"), "PNG"));
}

}   // namespace
