// The rotation detail tab: day rows with their legs, the duty words and
// totals of the head, the actual-time columns of a stored rotation, a day
// without duty, and night stops with their time difference (none for a place
// without known zone). One test writes "Detailumlauf.png" into the build
// folder for a person to look at.
#include "ui/Detailframe.h"

#include "core/DetailMessage.h"
#include "model/UmlObj.h"
#include "tests/model/UmlaufFixture.h"
#include "ui/DetailGridModel.h"
#include "ui/Mainform.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QtTest/QTest>

using namespace umlauftest;

namespace {

using C = TDetailGridModel;

// Fixture for the rotation detail tab; the base SetUp has to run before Eintrag so the entry is
// added on top of what the base fixture prepares.
class DetailframeTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
    }
    // The column texts of every row, joined by "|" (column 10 without its tabs).
    static QStringList Zeilen(const TDetailGridModel& m, std::initializer_list<int> spalten)
    {
        // Builds one string per model row from the listed columns in the given order. Tabs in any
        // column become '/' and the fields are joined by '|', so a day row with six empty columns
        // reads "Di 05.Mrz||||||".
        QStringList z;
        for (int r = 0; r < m.RowCount(); ++r) {
            QStringList t;
            for (int c : spalten)
                t << m.Text(c, r).replace(QLatin1Char('\t'), QLatin1Char('/'));
            z << t.join(QLatin1Char('|'));
        }
        return z;
    }
};

TEST_F(DetailframeTest, EachDayOfTheRotationHasItsRowFollowedByItsLegs)
{
    TUmlObj uml;
    uml.Typ = etEinsatz;
    uml.UmlNr = QStringLiteral("4711");
    uml.AddFlug(Flight("FRA", "MUC", DT(2024, 3, 5, 6, 0), 60, "LH100", 1));
    uml.AddFlug(Flight("MUC", "FRA", DT(2024, 3, 6, 8, 0), 75, "LH101", 1));
    // The rotation is finished before the frame gets it, so the day rows and totals read below
    // exist.
    Abschliessen(uml);
    TDetailframe frame;
    frame.setUmlObj(&uml);
    // The legs' minutes give the times: 06:00 plus 60 minutes arrives at 07:00 with 01:00 flown,
    // and 08:00 plus 75 minutes arrives at 09:15 with 01:15.
    EXPECT_EQ(Zeilen(*frame.Model(), {C::cDatum, C::cFlugNr, C::cVon, C::cAb, C::cAn, C::cNach, C::cFlugzeit}),
              (QStringList{"Di 05.Mrz||||||", "|LH100|FRA|06:00|07:00|MUC|01:00", "Mi 06.Mrz||||||",
                           "|LH101|MUC|08:00|09:15|FRA|01:15"}));
    EXPECT_TRUE(frame.Model()->IstTagZeile(0));
    EXPECT_FALSE(frame.Model()->IstTagZeile(1));
    EXPECT_EQ(frame.UmlNrLabel()->text(), QStringLiteral("4711"));
    // The head spans the first departure and the last arrival of the whole rotation.
    EXPECT_EQ(frame.Kopflabel()->text(), QStringLiteral("05.Mrz.24 - 06:00\n06.Mrz.24 - 09:15"));
    EXPECT_TRUE(frame.BZWLabel()->text().endsWith(QStringLiteral(" std/tag)")));
    EXPECT_TRUE(frame.Spesenlabel()->text().endsWith(QStringLiteral(" €")));
    // Day rows carry FDZ, rest and allowance; the briefing is that of the first day.
    EXPECT_EQ(frame.Model()->Text(C::cInfo, 0).count(QLatin1Char('\t')), 2);
    EXPECT_FALSE(frame.Model()->Text(C::cInfo, 0).startsWith(QLatin1Char('\t')));
    EXPECT_TRUE(frame.BriefLabel()->text().endsWith(QStringLiteral(" LT")));
    // A picture for a person to look at, in the build folder.
    frame.resize(900, 300);
    const QString datei = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Detailumlauf.png"));
    // The grab takes the 900 by 300 size set just before, so the picture is not empty.
    EXPECT_TRUE(frame.grab().toImage().save(datei, "PNG"));
    // A rotation built by the rebuild hides the actual times.
    EXPECT_TRUE(frame.Detailgrid()->isColumnHidden(C::cIstAb));
    EXPECT_TRUE(frame.Detailgrid()->isColumnHidden(C::cIstAn));
}

TEST_F(DetailframeTest, EveryTitleFitsItsColumn)
{
    for (int art : {0, 2}) {   // built by the rebuild, stored with actual times
        SCOPED_TRACE(art);
        TUmlObj uml;
        uml.Typ = etEinsatz;
        uml.art = art;
        uml.AddFlug(Flight("FRA", "MUC", DT(2024, 3, 5, 6, 0), 60, "LH100", 1));
        Abschliessen(uml);
        TDetailframe frame;
        frame.setUmlObj(&uml);
        frame.resize(900, 300);
        frame.show();
        // Waits until the window is exposed, so the widths read below are those of the window on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QTableView* grid = frame.Detailgrid();
        QHeaderView* kopf = grid->horizontalHeader();
        const QFontMetrics fm(kopf->font());
        // The last column takes the rest of the width.
        for (int c = 0; c < C::kSpalten - 1; ++c) {
            if (grid->isColumnHidden(c))
                continue;
            const QString titel = grid->model()->headerData(c, Qt::Horizontal).toString();
            SCOPED_TRACE(titel.toStdString());
            EXPECT_GE(grid->columnWidth(c), kopf->sectionSizeHint(c));
            // Besides the header's own size hint, the column must also be at least 8 pixels wider
            // than the title text; a title 50 pixels wide needs at least 58.
            EXPECT_GE(grid->columnWidth(c), fm.horizontalAdvance(titel) + 8);
        }
    }
}

TEST_F(DetailframeTest, AStoredRotationShowsItsActualTimesAndALegWithoutBlockTimeItsPlan)
{
    TUmlObj uml;
    uml.Typ = etEinsatz;
    // art 2 marks the rotation as stored, which shows the actual-time columns.
    uml.art = 2;
    TFlugbuchitem* f = Flight("FRA", "MUC", DT(2024, 3, 5, 6, 0), 60, "LH100", 1);
    TFlugbuchitem* g = Flight("MUC", "FRA", DT(2024, 3, 5, 8, 0), 70, "LH101", 2);
    g->Ist()->SetUTCStart(DT(2024, 3, 5, 8, 10));
    g->Ist()->SetUTCEnde(DT(2024, 3, 5, 9, 25));
    uml.AddFlug(f);
    uml.AddFlug(g);
    Abschliessen(uml);
    TDetailframe frame;
    frame.setUmlObj(&uml);
    EXPECT_FALSE(frame.Detailgrid()->isColumnHidden(C::cIstAb));
    // The first row is the day row. LH100 has no actual times, so it shows 00:00 but its planned
    // 01:00. LH101's 01:15 comes from its actual 08:10 to 09:25, not from its planned 70 minutes.
    EXPECT_EQ(Zeilen(*frame.Model(), {C::cFlugNr, C::cIstAb, C::cIstAn, C::cFlugzeit}),
              (QStringList{"|||", "LH100|00:00|00:00|01:00", "LH101|08:10|09:25|01:15"}));
}

TEST_F(DetailframeTest, ADayWithoutDutyShowsItsDateAndAllowanceOnly)
{
    TUmlObj uml;
    uml.Typ = etEinsatz;
    // 510 minutes from 10:00 lands on the same day, so 6 March has no leg at all.
    uml.AddFlug(Flight("FRA", "JFK", DT(2024, 3, 5, 10, 0), 510, "LH400", 1));
    uml.AddFlug(Flight("JFK", "FRA", DT(2024, 3, 7, 20, 0), 450, "LH401", 1));
    Abschliessen(uml);
    TDetailGridModel m;
    m.SetUmlObj(&uml);
    // The night stop of the first day, 6 hours behind the home base in March.
    EXPECT_EQ(m.Text(C::cInfo, 1), QStringLiteral("JFK (-6 Std.)"));
    for (int r = 0; r < m.RowCount(); ++r) {
        if (m.Text(C::cFlugNr, r) == QLatin1String("LH401")) {
            EXPECT_EQ(m.Text(C::cInfo, r), QString());   // back home: no night stop
        }
    }
    // Row 0 is 5 March and row 1 its leg LH400, so the day without duty is row 2.
    const int tag6 = 2;
    ASSERT_EQ(m.Text(C::cDatum, tag6), QStringLiteral("Mi 06.Mrz"));
    // The two leading tabs are the empty FDZ and rest fields; only the allowance is left at the
    // end.
    EXPECT_TRUE(m.Text(C::cInfo, tag6).startsWith(QStringLiteral("\t\t")));
    EXPECT_TRUE(m.Text(C::cInfo, tag6).endsWith(QStringLiteral(" €")));
}

TEST_F(DetailframeTest, DutyWordsOfTheHeadAndTheirBZW68Totals)
{
    struct Fall {
        int typ;
        const char* wort;
    };
    // For type 1 the word is the second argument itself, here "0815"; every other listed type maps
    // to a fixed word.
    for (const Fall& f : {Fall{2, "URLAUB"}, Fall{3, "Simulator"}, Fall{4, "Emergency"}, Fall{5, "Dienstlich"},
                          Fall{6, "OFF"}, Fall{7, "TEILZEIT"}, Fall{8, "Medical"}, Fall{9, "Sonstiges"},
                          Fall{11, "Krank"}, Fall{12, "Unbez. Urlaub"}, Fall{13, "Stby/Reserve"},
                          Fall{14, "Ausbildung"}, Fall{15, "SonderUrlaub"}, Fall{16, "Ortstag"}, Fall{1, "0815"}}) {
        SCOPED_TRACE(f.wort);
        EXPECT_EQ(TDetailGridModel::TypText(f.typ, QStringLiteral("0815")), QString::fromLatin1(f.wort));
    }
    TUmlObj reserve;
    reserve.Typ = etReserve;
    reserve.AddFlug(GanzerTag(etReserve, D(2024, 3, 5), "RES"));
    Abschliessen(reserve);
    TDetailframe frame;
    frame.setUmlObj(&reserve);
    EXPECT_EQ(frame.UmlNrLabel()->text(), QStringLiteral("Stby/Reserve"));
    // A reserve day counts no BZW hours, neither in total nor per day.
    EXPECT_EQ(frame.BZWLabel()->text(), QStringLiteral("0,00 (0,00 std/tag)"));
    // With no rotation the frame falls back to "---" and an empty grid.
    frame.setUmlObj(nullptr);
    EXPECT_EQ(frame.UmlNrLabel()->text(), QStringLiteral("---"));
    EXPECT_EQ(frame.Model()->RowCount(), 0);
}

TEST_F(DetailframeTest, ANightStopShowsItsTimeDifferenceUnlessItsZoneIsUnknown)
{
    struct Fall {
        const char* ort;
        TDateTime datum;
        const char* text;
    };
    // A zone that matches home shows only the place, like MUC. An offset that is not whole hours
    // keeps its minutes, as DEL does with +4:30. An unknown place, XXX, also shows only its name.
    for (const Fall& f : {Fall{"JFK", D(2024, 1, 10), "JFK (-6 Std.)"}, Fall{"MUC", D(2024, 1, 10), "MUC"},
                          Fall{"DEL", D(2024, 1, 10), "DEL (+4:30 Std.)"}, Fall{"XXX", D(2024, 1, 10), "XXX"}}) {
        SCOPED_TRACE(f.ort);
        EXPECT_EQ(TDetailGridModel::NightstopText(QString::fromLatin1(f.ort), f.datum).toStdString(), f.text);
    }
}

TEST_F(DetailframeTest, TheMainWindowShowsADetailMessageOnItsDetailTab)
{
    TUmlObj uml;
    uml.Typ = etEinsatz;
    uml.UmlNr = QStringLiteral("4711");
    uml.AddFlug(Flight("FRA", "MUC", DT(2024, 3, 5, 6, 0), 60, "LH100", 1));
    Abschliessen(uml);
    TMainform form;
    // The main window has no detail tab until a detail message arrives.
    EXPECT_EQ(form.Detail(), nullptr);
    TMyMessageManager::Instance().Send<TDetailMessage>(nullptr, &uml);
    ASSERT_NE(form.Detail(), nullptr);
    EXPECT_EQ(form.Tabs()->currentWidget(), form.Detail());
    EXPECT_EQ(form.Detail()->UmlNrLabel()->text(), QStringLiteral("4711"));
    // Two rows: the one day row and its single leg.
    EXPECT_EQ(form.Detail()->Model()->RowCount(), 2);
}

} // namespace
