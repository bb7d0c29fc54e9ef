// The touch list of the logbook month: the row decorators (notes, delay
// tints, crew), the logbook view model's two list members, and the frame
// itself: one section a day, the rows of a generated month, selecting a row
// shows its leg on the first page, keys and the global day move the list.
// One test writes a picture of a generated month ("TouchFlugbuch.png")
// into the build folder for a person to look at.
#include "ui/EinsatzListBoxItem.h"
#include "ui/FlugbuchViewModel.h"
#include "ui/FrameFlugEntry.h"
#include "ui/FlugbuchTouchFrame.h"
#include "ui/SmoothListBox.h"

#include "bench/support/PersDbGenerator.h"
#include "core/Aktuell.h"
#include "core/FormatSettings.h"
#include "model/FlugList.h"
#include "tests/model/UmlaufFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace umlauftest;

// gtest looks for PrintTo in the namespace of the printed type, so this overload sits in Qt's
// namespace and failing QString comparisons print as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

TDateTime Hm(int h, int m)
{
    // TDateTime counts days, so a time of day is its minutes over 1440; for example, Hm(8, 25) =
    // 505 / 1440 ≈ 0.3507. The 1440.0 keeps the division in floating point, where integer division
    // would give 0 for every time.
    return (h * 60 + m) / 1440.0;
}

// The rows of the list that show a leg (not the fillers), as "day caption".
QStringList Zeilen(const TSmoothListBox& list)
{
    QStringList z;
    // Fillers are one pixel high, so the Height test drops them. The strings keep the list's
    // order, so a comparison also checks the order of the rows.
    for (int i = 0; i < list.Count(); ++i)
        if (list.Item(i).Height > 1)
            z << QStringLiteral("%1 %2").arg(list.Item(i).CategoryID).arg(list.Item(i).Caption);
    return z;
}

TEST(EinsatzListBoxItem, DelayTintOfAnActualTime)
{
    // Each case compares an actual time with a planned one against a white base. Only lateness
    // tints the colour: at 50 minutes or more, the tint is full.
    const TDateTime tag = D(2024, 3, 5);
    struct Fall {
        const char* was;
        TDateTime ist, plan;
        const char* farbe;
    } faelle[] = {
        {"on time", tag + Hm(8, 0), tag + Hm(8, 0), "#FFFFFF"},
        {"ten minutes early", tag + Hm(7, 50), tag + Hm(8, 0), "#FFFFFF"},
        // g = 255 - round(0.5 * 255) = 127: tint (255, 127, 102) mixed in with weight 50
        {"25 minutes late", tag + Hm(8, 25), tag + Hm(8, 0), "#FE9783"},
        {"50 minutes late: the full tint, g = 25", tag + Hm(8, 50), tag + Hm(8, 0), "#FE4531"},
        {"two hours late stays on the full tint", tag + Hm(10, 0), tag + Hm(8, 0), "#FE4531"},
        {"23:50 planned, 00:05 the next day: 15 late", tag + 1 + Hm(0, 5), tag + Hm(23, 50), "#FEC1AD"},
        {"the same with the actual time on the planned day", tag + Hm(0, 5), tag + Hm(23, 50), "#FEC1AD"},
        {"00:05 planned, 23:55 the day before: early", tag + Hm(23, 55), tag + Hm(0, 5), "#FFFFFF"},
    };
    // The midnight cases show that the delay is taken from the times of day. 00:05 against 23:50
    // counts as 15 minutes late whether or not the date moved on, and 23:55 against 00:05 counts
    // as early.
    for (const Fall& f : faelle) {
        // SCOPED_TRACE puts the case's text into any failure, so a failing row of the table can be
        // told apart from the others.
        SCOPED_TRACE(f.was);
        EXPECT_EQ(TEinsatzListBoxItem::DelayFarbe(f.ist, f.plan, clWhite), QString::fromLatin1(f.farbe));
    }
    // On another base colour the late tint is mixed into it.
    EXPECT_EQ(TEinsatzListBoxItem::DelayFarbe(tag, tag, 0x00C08040), QStringLiteral("#4080C0"));
    // The line above shows that the base value's low byte comes out as red: 0x00C08040 is shown as
    // #4080C0 when on time. On a black base, 50 minutes late gives the full tint mixed into black.
    EXPECT_EQ(TEinsatzListBoxItem::DelayFarbe(tag + Hm(0, 50), tag, 0x00000000), QStringLiteral("#CC1400"));
}

class EinsatzListBoxItemTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        // Every decorator test runs with this one profile from 2020 on: LH, home base FRA,
        // position FO, type A320.
        Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
    }
};

TEST_F(EinsatzListBoxItemTest, EachDutyTypeHasItsDecorator)
{
    const TDateTime tag = D(2024, 3, 5);
    struct Fall {
        int typ;
        int hoehe;
        bool notiz;
        bool kurz;   // the duty's note: the first line without the type
    } faelle[] = {
        {etEinsatz, 40, true, false},   {etSimulator, 40, true, false}, {etAusbildung, 40, true, false},
        {etEmergency, 25, true, true},  {etDienstlich, 25, true, true}, {etMedical, 25, true, true},
        {etReserve, 25, true, true},    {etUrlaub, 25, false, false},   {etOff, 25, false, false},
        {etKrank, 25, false, false},
    };
    // Flying, simulator and training rows are 40 high, and the other types 25. Leave, off and sick
    // carry no note at all.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.typ);
        // A fresh leg for each case, FRA to MUC at 08:00 for 75 minutes, so 09:15 on and a block
        // time of 01:15 in the expected note. The unique_ptr owns the raw pointer that Flight
        // returns.
        std::unique_ptr<TFlugbuchitem> leg(Flight("FRA", "MUC", tag + Hm(8, 0), 75, "LH100"));
        leg->Typ = f.typ;
        leg->Muster = QStringLiteral("A320");
        const auto deko = TEinsatzListBoxItemFactory::CreateDecorator(*leg, clWhite);
        // Whatever the type, the caption is the leg's own FormatCaption.
        EXPECT_EQ(deko->Caption(), leg->FormatCaption());
        EXPECT_EQ(deko->Height(), f.hoehe);
        EXPECT_EQ(!deko->Note().isEmpty(), f.notiz);
        if (f.kurz) {
            // The note is laid out in columns of 50. In this short form, column 200 stays empty
            // even though Muster is set.
            EXPECT_EQ(deko->Note(), QStringLiteral("<B>FRA</B><IND x=\"50\">08:00<IND x=\"100\">09:15<IND x=\"150\">"
                                                   "<B>MUC</B><IND x=\"200\"><IND x=\"250\">01:15"));
        }
    }
}

TEST_F(EinsatzListBoxItemTest, TheNoteOfAFlownLeg)
{
    const TDateTime tag = D(2024, 3, 5);
    std::unique_ptr<TFlugbuchitem> leg(Flight("FRA", "MUC", tag + Hm(8, 0), 60, "LH100"));
    leg->AC = QStringLiteral("320");   // the type is empty: the roster's aircraft text stands in
    leg->KZ = QStringLiteral("D-AIBC");
    // Gelandet marks the leg as landed, which brings the green LDG mark into the second line.
    leg->Gelandet = 1;
    // Off block at 08:50 against a planned 08:00, and on at 09:55 against 09:00. Both are at least
    // 50 minutes late, so both times get the full tint #FE4531, and the actual block time is
    // 01:05.
    leg->Ist()->SetUTCStart(tag + Hm(8, 50));
    leg->Ist()->SetUTCEnde(tag + Hm(9, 55));
    leg->SetHotel(QStringLiteral("Hilton"));
    TCrew* cp = leg->CrewListe()->NewItem();
    cp->Fkt = QStringLiteral("CP");
    cp->Name = QStringLiteral("MEIER");
    TCrew* pur = leg->CrewListe()->NewItem();
    pur->Fkt = QStringLiteral("P1");
    pur->Name = QStringLiteral("KRAUSE");

    // The expected value is taken from the leg itself rather than written out, so the test checks
    // only where and how the note formats it. It is read with the profile date on the leg's day.
    double bzw68 = 0;
    {
        TProfilStatusScope profil;
        SetProfilDatum(tag);
        bzw68 = leg->BZW68();
    }
    ASSERT_GT(bzw68, 0);
    // The format is width 5, two decimals, with a comma; for example, 3.5 becomes " 3,50", with a
    // leading space.
    const QString bzw = QString::asprintf("%5.2f", bzw68).replace(QLatin1Char('.'), QLatin1Char(','));
    const auto deko = TEinsatzListBoxItemFactory::CreateDecorator(*leg, clWhite);
    EXPECT_EQ(deko->Note(),
              QStringLiteral("<B>FRA</B><IND x=\"50\">08:00<IND x=\"100\">09:00<IND x=\"150\"><B>MUC</B>"
                             "<IND x=\"200\">320<IND x=\"250\">01:00<BR>"
                             "<IND x=\"50\"><FONT size = \"10\" bgcolor=\"#FE4531\">08:50</FONT>"
                             "<IND x=\"100\"><FONT size = \"10\" bgcolor=\"#FE4531\">09:55</FONT>"
                             "<IND x=\"150\"><FONT color=\"#2F913B\">LDG</FONT><IND x=\"200\">D-AIBC"
                             "<IND x=\"250\">01:05<IND x=\"300\">")
                  + bzw
                  + QStringLiteral("<FONT size =\"8\"><IND x=\"350\">CP MEIER; P1 KRAUSE</FONT>"
                                   "<BR><FONT size = \"8\">Hilton</FONT>"));
    // Info carries the leg's booking text unchanged.
    EXPECT_EQ(deko->Info(), leg->FormatBuchung());

    // Not yet flown: no actual times, landings, block time or crew.
    std::unique_ptr<TFlugbuchitem> geplant(Flight("FRA", "MUC", tag + Hm(8, 0), 60, "LH100"));
    geplant->Muster = QStringLiteral("A321");
    const QString note = TEinsatzListBoxItemFactory::CreateDecorator(*geplant, clWhite)->Note();
    // Without actual times, the second line starts straight at column 200, and columns 50 to 150
    // are left out.
    EXPECT_TRUE(note.startsWith(QStringLiteral("<B>FRA</B><IND x=\"50\">08:00<IND x=\"100\">09:00<IND x=\"150\">"
                                               "<B>MUC</B><IND x=\"200\">A321<IND x=\"250\">01:00<BR><IND x=\"200\">")))
        << note.toStdString();
    EXPECT_FALSE(note.contains(QLatin1String("bgcolor")));
    EXPECT_FALSE(note.contains(QLatin1String("LDG")));
}

TEST(EinsatzListBoxItem, CrewTextByFunction)
{
    struct Fall {
        const char* was;
        bool dh;
        std::vector<std::pair<const char*, const char*>> crew;
        const char* text;
    } faelle[] = {
        {"no crew", false, {}, ""},
        {"captain and purser; the own position FO leaves the first officers out", false,
         {{"CP", "MEIER"}, {"FO", "BAUER"}, {"P1", "KRAUSE"}}, "CP MEIER; P1 KRAUSE"},
        {"deadhead: captains, senior first officers, pursers", true,
         {{"CP", "MEIER"}, {"FO", "BAUER"}, {"P1", "KRAUSE"}}, "CP MEIER; P1 KRAUSE"},
        {"only first officers: all names", false, {{"FO", "BAUER"}, {"FO", "LANGE"}}, "BAUER, LANGE"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // A fresh leg for each case, with the crew added in the table's order.
        TFlugbuchitem leg;
        leg.Typ = etEinsatz;
        leg.DH = f.dh;
        for (const auto& [fkt, name] : f.crew) {
            TCrew* c = leg.CrewListe()->NewItem();
            c->Fkt = QString::fromLatin1(fkt);
            c->Name = QString::fromLatin1(name);
        }
        // The last case shows that when only first officers are listed, their names are joined
        // with a comma and no function.
        EXPECT_EQ(TEinsatzListBoxItem::CrewText(leg), QString::fromLatin1(f.text));
    }
}

class FrameFlugbuchTest : public UmlaufTest {
protected:
    void SetUp() override
    {
        UmlaufTest::SetUp();
        // The frame tests show March 2024: two legs on the 5th, leave on the 12th, a long leg on
        // the 31st and, from outside the month, the leg of 29 February.
        Eintrag(D(2020, 1, 1), "LH", "FRA", "FO", "A320");
        // A leg of the last day of February comes with March, but is no day of it.
        Speichere(Flight("FRA", "MUC", DT(2024, 2, 29, 8, 0), 60, "LH090", 1));
        // The last argument of Flight is the leg's number within its day: LH100 is 1 and LH101 is
        // 2.
        Speichere(Flight("FRA", "MUC", DT(2024, 3, 5, 6, 0), 60, "LH100", 1));
        Speichere(Flight("MUC", "FRA", DT(2024, 3, 5, 9, 0), 60, "LH101", 2));
        Speichere(GanzerTag(etUrlaub, D(2024, 3, 12)));
        Speichere(Flight("FRA", "JFK", DT(2024, 3, 31, 9, 0), 480, "LH400", 1));
        // The global day decides which month the frame reads.
        Aktuell().SetAktDay(D(2024, 3, 10));
    }
    void TearDown() override
    {
        // The tests move the global day, so TearDown sets it to one fixed day. The next test then
        // does not start from wherever the last one left it.
        Aktuell().SetAktDay(D(2024, 6, 15));
        UmlaufTest::TearDown();
    }
};

TEST_F(FrameFlugbuchTest, OneSectionADayAndTheLegsUnderTheirDays)
{
    TFrameFlugbuch frame;
    frame.resize(1000, 700);
    frame.Reset();
    const TSmoothListBox* list = frame.FlugbuchList();
    // One section for each day of March, leap year or not.
    ASSERT_EQ(list->Categories().size(), 31);
    // Each section's text is the date as dd.MM.yy with the weekday, and its ID is the day of the
    // month.
    EXPECT_EQ(list->Categories().first().Text, QStringLiteral("01.03.24 Fr"));
    EXPECT_EQ(list->Categories().first().ID, 1);
    EXPECT_EQ(list->Categories().last().Text, QStringLiteral("31.03.24 So"));
    // The 29 February leg is read with March but has no row.
    EXPECT_EQ(Zeilen(*list), (QStringList{"5 LH100", "5 LH101", "12 Urlaub", "31 LH400"}));
    // Every day from the first to the day before the last leg gets a filler
    // once the list has passed it: 1 to 4, 5 to 11 (the 5th after its legs), 12 to 30.
    QList<int> fueller;
    for (int i = 0; i < list->Count(); ++i)
        if (list->Item(i).Height == 1)
            fueller << list->Item(i).CategoryID;
    QList<int> tage;
    for (int t = 1; t <= 30; ++t)
        tage << t;
    EXPECT_EQ(fueller, tage);
    // The list's header is the frame's fixed header line.
    EXPECT_EQ(list->HeaderText(), TFrameFlugbuch::Kopfzeile);
    // The frame takes its day from the global day set in SetUp.
    EXPECT_EQ(frame.AktDay(), D(2024, 3, 10));
}

TEST_F(FrameFlugbuchTest, AMonthWithoutLegsShowsOnlyItsDays)
{
    Aktuell().SetAktDay(D(2024, 4, 10));
    TFrameFlugbuch frame;
    frame.Reset();
    // April has no legs, so there are no fillers either: a filler appears only for days before a
    // leg.
    EXPECT_EQ(frame.FlugbuchList()->Categories().size(), 30);
    EXPECT_EQ(frame.FlugbuchList()->Count(), 0);
}

TEST_F(FrameFlugbuchTest, TheViewModelFillsARowAndFindsItsLegAgain)
{
    TFlugbuchViewModel vm;
    TFlugbuchitem* lh101 = nullptr;
    for (TFlugbuchitem* f : *vm.FlugList()->Items())
        if (f->FlugNr() == QLatin1String("LH101"))
            lh101 = f;
    ASSERT_NE(lh101, nullptr);
    TSmoothListBoxItem zeile;
    // DecorateListItem fills a list row from a leg: the caption, an indent of 50, the height of
    // its type, the day as its section and the decorator's note on the view model's StartColor.
    vm.DecorateListItem(zeile, *lh101);
    EXPECT_EQ(zeile.Caption, QStringLiteral("LH101"));
    EXPECT_EQ(zeile.Indent, 50);
    EXPECT_EQ(zeile.Height, 40);
    EXPECT_EQ(zeile.CategoryID, 5);
    EXPECT_EQ(zeile.Notes, TEinsatzListBoxItemFactory::CreateDecorator(*lh101, vm.StartColor)->Note());
    EXPECT_EQ(zeile.Info, lh101->FormatBuchung());
    // GetFlugFromListItem goes the other way, finding the leg by caption and section day.
    EXPECT_EQ(vm.GetFlugFromListItem(zeile), lh101);

    struct Fall {
        const char* caption;
        int tag;
        const char* flugnr;   // nullptr: none
    } faelle[] = {
        {"LH100", 5, "LH100"}, {"LH400", 31, "LH400"}, {"Urlaub", 12, ""},
        {"LH100", 6, nullptr},  {"LH999", 5, nullptr},
        // The leg of 29 February is not the 29th of March.
        {"LH090", 29, nullptr},
    };
    // The lookup needs both the caption and the day. The leave on the 12th is found under "Urlaub"
    // and has an empty flight number. LH100 on the wrong day, or an unknown number, finds nothing.
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.caption) + " " + std::to_string(f.tag));
        TSmoothListBoxItem z;
        z.Caption = QString::fromLatin1(f.caption);
        z.CategoryID = f.tag;
        TFlugbuchitem* leg = vm.GetFlugFromListItem(z);
        if (!f.flugnr) {
            EXPECT_EQ(leg, nullptr);
        } else {
            ASSERT_NE(leg, nullptr);
            EXPECT_EQ(leg->FlugNr(), QString::fromLatin1(f.flugnr));
            // A leg that is found really lies on the row's day.
            EXPECT_EQ(DayOfTheMonth(leg->SchichtDatum), f.tag);
        }
    }

    // AktFlug goes through the leg page's view model; without one there is none.
    EXPECT_EQ(vm.AktFlug(), nullptr);
    // This call comes before FEViewModel is set. Every check below is made after the second call.
    vm.SetAktFlug(lh101);
    TFlugEntryViewModel seite;
    vm.FEViewModel = &seite;
    vm.SetAktFlug(lh101);
    ASSERT_NE(vm.AktFlug(), nullptr);
    // The page shows a copy, while OrgFlug keeps the list's own leg.
    EXPECT_NE(vm.AktFlug(), lh101) << "a working copy";
    EXPECT_EQ(vm.AktFlug()->FlugNr(), QStringLiteral("LH101"));
    EXPECT_EQ(seite.OrgFlug(), lh101);
}

TEST_F(FrameFlugbuchTest, TheLegPageWorksOnACopyThatSaveWritesBack)
{
    TFlugbuchitem leg;
    leg.SetFlugNr(QStringLiteral("LH100"));
    TFlugEntryViewModel vm;
    // With no leg shown, Save has nothing to write back and returns false.
    EXPECT_FALSE(vm.Save()) << "no leg shown yet";
    vm.SetAktFlug(&leg);
    vm.AktFlug()->KZ = QStringLiteral("D-AIBC");
    // An edit on the copy leaves the original untouched until Save.
    EXPECT_TRUE(leg.KZ.isEmpty());
    EXPECT_TRUE(vm.Save());
    EXPECT_EQ(leg.KZ, QStringLiteral("D-AIBC"));
    {
        // The leg is deleted when this block ends, while the page still shows it.
        auto kurzlebig = std::make_unique<TFlugbuchitem>();
        vm.SetAktFlug(kurzlebig.get());
    }
    // The page follows the original's lifetime: once it is deleted, OrgFlug is null and Save
    // refuses.
    EXPECT_EQ(vm.OrgFlug(), nullptr) << "a leg that has gone";
    EXPECT_FALSE(vm.Save());
}

TEST_F(FrameFlugbuchTest, SelectingARowShowsItsLegOnTheFirstPage)
{
    TFrameFlugbuch frame;
    frame.resize(1000, 700);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    TSmoothListBox* list = frame.FlugbuchList();
    // Starting from page 2 lets the later check on index 0 prove that the selection switched the
    // page.
    frame.PageSlider()->setCurrentIndex(2);

    int lh101 = -1;
    for (int i = 0; i < list->Count(); ++i)
        if (list->Item(i).Caption == QLatin1String("LH101"))
            lh101 = i;
    ASSERT_GE(lh101, 0);
    // FocusCategory scrolls the 5th into view, so the row's centre is on the viewport before the
    // click, as the next assert makes sure.
    list->FocusCategory(5);
    const QRect r = list->ItemRect(lh101);
    ASSERT_TRUE(list->viewport()->rect().contains(r.center()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(list->SelectedItemIndex(), lh101);
    // Selecting a leg row brings the first page forward.
    EXPECT_EQ(frame.PageSlider()->currentIndex(), 0);
    TFrameFlugEntry* fe = frame.FE();
    EXPECT_EQ(fe->LabelFlugNr->text(), QStringLiteral("LH101"));
    EXPECT_EQ(fe->LabelVon->text(), QStringLiteral("MUC"));
    EXPECT_EQ(fe->LabelNach->text(), QStringLiteral("FRA"));
    EXPECT_EQ(fe->LabelDatum->text(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(fe->LabelPlanStart->text(), QStringLiteral("09:00"));
    EXPECT_EQ(fe->LabelPlanEnde->text(), QStringLiteral("10:00"));
    EXPECT_EQ(fe->LabelPlanFlugzeit->text(), QStringLiteral("01:00"));
    EXPECT_EQ(frame.ViewModel()->AktFlug()->FlugNr(), QStringLiteral("LH101"));

    // Down goes to the next leg (the leave of the 12th), Up back; fillers are skipped.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->Item(list->SelectedItemIndex()).Caption, QStringLiteral("Urlaub"));
    // The leave has no flight number, so the leg page shows an empty one.
    EXPECT_EQ(fe->LabelFlugNr->text(), QString());
    QTest::keyClick(list, Qt::Key_Up);
    // Two steps up from the leave: first LH101, then LH100.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->Item(list->SelectedItemIndex()).Caption, QStringLiteral("LH100"));
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->Item(list->SelectedItemIndex()).Caption, QStringLiteral("LH100")) << "the first row stays";
    EXPECT_EQ(fe->LabelFlugNr->text(), QStringLiteral("LH100"));

    // A click on a filler row changes nothing.
    list->FocusCategory(2);
    // A point just below the section of the 2nd, a day with no legs, so any row there is a filler.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->SectionRect(2).bottomLeft() + QPoint(5, 1));
    EXPECT_EQ(list->Item(list->SelectedItemIndex()).Caption, QStringLiteral("LH100"));
}

TEST_F(FrameFlugbuchTest, TheGlobalDayScrollsWithinTheMonthAndRefillsInAnother)
{
    TFrameFlugbuch frame;
    // At 400 pixels high, the month does not fit, so moving the day has to scroll.
    frame.resize(1000, 400);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    TSmoothListBox* list = frame.FlugbuchList();
    ASSERT_EQ(list->Categories().size(), 31);

    Aktuell().SetAktDay(D(2024, 3, 8));
    EXPECT_EQ(frame.AktDay(), D(2024, 3, 8));
    // A day inside the month is scrolled to the top without reading again.
    EXPECT_EQ(list->SectionRect(8).top(), 0) << "the 8th at the top";
    Aktuell().SetAktDay(D(2024, 3, 31));
    // The 31st cannot reach the top, so the list stops at the end of its scroll range with that
    // day fully visible.
    EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum()) << "as far as the list goes";
    EXPECT_TRUE(list->viewport()->rect().contains(list->SectionRect(31)));
    Aktuell().SetAktDay(D(2024, 3, 3));
    EXPECT_EQ(list->SectionRect(3).top(), 0);

    // A day in another month reads that month: 29 sections for February 2024, with only LH090 as a
    // row.
    Aktuell().SetAktDay(D(2024, 2, 10));
    EXPECT_EQ(frame.AktDay(), D(2024, 2, 10));
    EXPECT_EQ(list->Categories().size(), 29);
    EXPECT_EQ(Zeilen(*list), (QStringList{"29 LH090"}));
}

TEST_F(FrameFlugbuchTest, TheTimePopupTakesTheTimeOfTheFieldClicked)
{
    TFrameFlugEntry fe;
    fe.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fe));
    // 07:45 plus 70 minutes gives 08:55 as the planned on time.
    std::unique_ptr<TFlugbuchitem> leg(Flight("FRA", "MUC", DT(2024, 3, 5, 7, 45), 70, "LH100"));
    fe.ViewModel()->SetAktFlug(leg.get());
    ASSERT_EQ(fe.LabelPlanEnde->text(), QStringLiteral("08:55"));
    // A click on a time label opens the popup with that label's time in its spin boxes.
    QTest::mouseClick(fe.LabelPlanEnde, Qt::LeftButton);
    EXPECT_TRUE(fe.TimePopup->isVisible());
    EXPECT_EQ(fe.TimeStunde->value(), 8);
    EXPECT_EQ(fe.TimeMinute->value(), 55);
    EXPECT_EQ(fe.PanelFlugNrZeit->text(), QStringLiteral("08:55"));
    // Changing a spin box updates the popup's text at once.
    fe.TimeMinute->setValue(5);
    EXPECT_EQ(fe.PanelFlugNrZeit->text(), QStringLiteral("08:05"));
    // The clock is fixed only around the click, so the Heute button takes 13:07, and the real
    // clock is back before anything else reads it.
    Clock::SetFixed(DT(2024, 3, 5, 13, 7));
    fe.HeuteButton->click();
    Clock::Reset();
    EXPECT_EQ(fe.PanelFlugNrZeit->text(), QStringLiteral("13:07"));
    EXPECT_EQ(fe.LabelFlugNr->text(), QStringLiteral("LH100")) << "the leg is not touched";
}

TEST(SmoothListBox, TheFontMarkBecomesQtRichText)
{
    // Upper-case FONT with size and bgcolor becomes a styled span, while IND stays as it is.
    EXPECT_EQ(TSmoothListBox::NachQtHtml(QStringLiteral("<IND x=\"50\"><FONT size = \"10\" bgcolor=\"#FE4531\">08:50</FONT>")),
              QStringLiteral("<IND x=\"50\"><span style=\"font-size:10pt; background-color:#FE4531\">08:50</span>"));
    // Lower-case font tags are converted too, and other tags such as B pass through unchanged.
    EXPECT_EQ(TSmoothListBox::NachQtHtml(QStringLiteral("<font color=\"#2F913B\">LDG</font> <B>x</B>")),
              QStringLiteral("<span style=\"color:#2F913B\">LDG</span> <B>x</B>"));
}

TEST_F(FrameFlugbuchTest, PictureOfAGeneratedMonth)
{
    TPersDbOptionen opt;
    // A fixed seed makes the generator write the same year on every run.
    opt.Seed = 11;
    opt.ErstesJahr = 2023;
    opt.Jahre = 1;
    // The generator fills the fixture's priv and crew databases with 2023 before the frame reads
    // May.
    TPersDbGenerator(*priv, *crew, opt).Erzeuge();
    Aktuell().SetAktDay(D(2023, 5, 15));
    TFrameFlugbuch frame;
    frame.resize(1300, 900);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const TSmoothListBox* list = frame.FlugbuchList();
    ASSERT_EQ(list->Categories().size(), 31);

    // Every leg of May is a row under its day, in the month's order, and each
    // row finds its leg again.
    QStringList erwartet;
    // The expected rows come from the view model's own list, filtered by its month test, so the
    // legs of the day before May are left out.
    for (const TFlugbuchitem* f : *frame.ViewModel()->FlugList()->Items())
        if (frame.ViewModel()->IstImMonat(*f))
            erwartet << QStringLiteral("%1 %2").arg(DayOfTheMonth(f->SchichtDatum)).arg(f->FormatCaption());
    // More than 20 legs keeps the comparison from passing on an almost empty month.
    EXPECT_GT(erwartet.size(), 20);
    EXPECT_EQ(Zeilen(*list), erwartet);
    for (int i = 0; i < list->Count(); ++i) {
        if (list->Item(i).Height <= 1)
            continue;
        const TFlugbuchitem* f = frame.ViewModel()->GetFlugFromListItem(list->Item(i));
        ASSERT_NE(f, nullptr) << i;
        EXPECT_EQ(f->FormatCaption(), list->Item(i).Caption);
    }

    // Scrolls to the 8th, then selects the first full leg row on or after it, so the picture shows
    // a selection.
    frame.FlugbuchList()->FocusCategory(8);
    for (int i = 0; i < list->Count(); ++i)
        if (list->Item(i).CategoryID >= 8 && list->Item(i).Height == 40) {
            frame.FlugbuchList()->SetSelectedItemIndex(i);
            break;
        }
    const QImage bild = frame.grab().toImage();
    ASSERT_FALSE(bild.isNull());
    const QString datei = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TouchFlugbuch.png"));
    ASSERT_TRUE(bild.save(datei, "PNG"));
    // Every fifth pixel is sampled. More than ten distinct colours makes a blank or single-colour
    // grab fail.
    QSet<QRgb> farben;
    for (int y = 0; y < bild.height(); y += 5)
        for (int x = 0; x < bild.width(); x += 5)
            farben.insert(bild.pixel(x, y));
    EXPECT_GT(farben.size(), 10);
}

}   // namespace
