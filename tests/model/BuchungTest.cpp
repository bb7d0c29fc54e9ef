// Booking figures: both raw text forms, the short text, the class rules and
// what a view reaches through the properties.
#include "model/Buchung.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Booked and total seats of the F, C, E and M classes, in that order.
struct Figures {
    int fBooked, fTotal, cBooked, cTotal, eBooked, eTotal, mBooked, mTotal;
};

// FirstClass maps to F, ComfortClass to C, PrimEcoClass to E and EcoClass to M.
Figures FiguresOf(const TBuchung& b)
{
    return {b.FirstClass()->Booked(),   b.FirstClass()->Total(),   b.ComfortClass()->Booked(),
            b.ComfortClass()->Total(),  b.PrimEcoClass()->Booked(), b.PrimEcoClass()->Total(),
            b.EcoClass()->Booked(),     b.EcoClass()->Total()};
}

bool operator==(const Figures& a, const Figures& b)
{
    return a.fBooked == b.fBooked && a.fTotal == b.fTotal && a.cBooked == b.cBooked && a.cTotal == b.cTotal
        && a.eBooked == b.eBooked && a.eTotal == b.eTotal && a.mBooked == b.mBooked && a.mTotal == b.mTotal;
}

// Lets gtest print Figures when an EXPECT_EQ on them fails.
void PrintTo(const Figures& f, std::ostream* os)
{
    *os << "F " << f.fBooked << "/" << f.fTotal << " C " << f.cBooked << "/" << f.cTotal << " E " << f.eBooked
        << "/" << f.eTotal << " M " << f.mBooked << "/" << f.mTotal;
}

struct RawCase {
    const char* raw;
    Figures figures;
    // RawData is always written in the new form, whichever form was read.
    const char* newRaw;   // RawData read back
    const char* format;
};

// Printed test names show only the raw text.
void PrintTo(const RawCase& c, std::ostream* os)
{
    *os << '"' << c.raw << '"';
}

class BuchungRaw : public ::testing::TestWithParam<RawCase> { };

TEST_P(BuchungRaw, ReadsBothFormsAndWritesTheNewOne)
{
    const RawCase& c = GetParam();
    TBuchung b;
    b.SetRawData(QString::fromUtf8(c.raw));
    EXPECT_EQ(FiguresOf(b), c.figures);
    EXPECT_EQ(b.RawData(), QString::fromUtf8(c.newRaw));
    EXPECT_EQ(b.Format(), QString::fromUtf8(c.format));

    // The new form reads back to the same figures.
    TBuchung again;
    // Reading the written form again must give the same figures and the same text.
    again.SetRawData(b.RawData());
    EXPECT_EQ(FiguresOf(again), c.figures);
    EXPECT_EQ(again.RawData(), b.RawData());
}

// Format lists each class with bookings as letter(booked), followed by Frei(sum of free seats)
// when that sum is positive. In the first case 8 + 10 + 50 = 68. The older form fills classes from
// the right: one figure is M, two are C and M, three are F, C and M, and four are F, C, E and M.
// Each total equals its booked figure, and FR adds its figure to M's total, as in 150 + 20 = 170.
// In "M/150/x" the booked 150 first sets the total to 150, then "x" resets it to 0. The free sum
// 30 − 150 is negative, so no Frei is shown.
INSTANTIATE_TEST_SUITE_P(
    Buchung, BuchungRaw,
    ::testing::Values(
        // new form
        RawCase{"NeuF/0/8//C/20/30//E/0/0//M/150/200//", {0, 8, 20, 30, 0, 0, 150, 200},
                "NeuF/0/8//C/20/30//E/0/0//M/150/200//", "C(20)M(150)Frei(68)"},
        RawCase{"NeuC/20/30//M/150/200//", {0, 0, 20, 30, 0, 0, 150, 200}, "NeuF/0/0//C/20/30//E/0/0//M/150/200//",
                "C(20)M(150)Frei(60)"},
        // lower-case or unknown letters are skipped
        RawCase{"NeuF/1/2//f/5/9//X/3/3//M/7/10//", {1, 2, 0, 0, 0, 0, 7, 10},
                "NeuF/1/2//C/0/0//E/0/0//M/7/10//", "F(1)M(7)Frei(4)"},
        // a letter given twice keeps its last figures
        RawCase{"NeuM/1/2//M/5/9//", {0, 0, 0, 0, 0, 0, 5, 9}, "NeuF/0/0//C/0/0//E/0/0//M/5/9//", "M(5)Frei(4)"},
        // figures that are no whole numbers count 0; the seats are set after the booked number
        RawCase{"NeuC/a/30//M/150/x//", {0, 0, 0, 30, 0, 0, 150, 0}, "NeuF/0/0//C/0/30//E/0/0//M/150/0//", "M(150)"},
        // the last part needs no closing "//"
        RawCase{"NeuE/3/12", {0, 0, 0, 0, 3, 12, 0, 0}, "NeuF/0/0//C/0/0//E/3/12//M/0/0//", "E(3)Frei(9)"},
        RawCase{"Neu", {0, 0, 0, 0, 0, 0, 0, 0}, "NeuF/0/0//C/0/0//E/0/0//M/0/0//", ""},
        // older form
        RawCase{"4/30/150FR20", {4, 4, 30, 30, 0, 0, 150, 170}, "NeuF/4/4//C/30/30//E/0/0//M/150/170//",
                "F(4)C(30)M(150)Frei(20)"},
        RawCase{"1/2/3/4", {1, 1, 2, 2, 3, 3, 4, 4}, "NeuF/1/1//C/2/2//E/3/3//M/4/4//", "F(1)C(2)E(3)M(4)"},
        RawCase{"12/150", {0, 0, 12, 12, 0, 0, 150, 150}, "NeuF/0/0//C/12/12//E/0/0//M/150/150//", "C(12)M(150)"},
        RawCase{"150", {0, 0, 0, 0, 0, 0, 150, 150}, "NeuF/0/0//C/0/0//E/0/0//M/150/150//", "M(150)"},
        // the free figure: up to three characters, cut at "/"; missing counts 0
        RawCase{"150FR20/5", {0, 0, 0, 0, 0, 0, 150, 170}, "NeuF/0/0//C/0/0//E/0/0//M/150/170//",
                "M(150)Frei(20)"},
        RawCase{"150FR1234", {0, 0, 0, 0, 0, 0, 150, 273}, "NeuF/0/0//C/0/0//E/0/0//M/150/273//",
                "M(150)Frei(123)"},
        RawCase{"4/30/150FR", {4, 4, 30, 30, 0, 0, 150, 150}, "NeuF/4/4//C/30/30//E/0/0//M/150/150//",
                "F(4)C(30)M(150)"},
        // "Neu" only with this letter case; otherwise the older form
        RawCase{"neuF/1/2//", {0, 0, 1, 1, 0, 0, 2, 2}, "NeuF/0/0//C/1/1//E/0/0//M/2/2//", "C(1)M(2)"},
        RawCase{"x/y", {0, 0, 0, 0, 0, 0, 0, 0}, "NeuF/0/0//C/0/0//E/0/0//M/0/0//", ""},
        RawCase{"", {0, 0, 0, 0, 0, 0, 0, 0}, "NeuF/0/0//C/0/0//E/0/0//M/0/0//", ""}));

TEST(Buchung, NewTextReplacesAllFigures)
{
    TBuchung b;
    b.SetRawData(QStringLiteral("NeuF/0/8//C/20/30//E/0/0//M/150/200//"));
    // Each SetRawData resets every figure first, so nothing of the earlier text remains.
    b.SetRawData(QStringLiteral("150"));
    EXPECT_EQ(FiguresOf(b), (Figures{0, 0, 0, 0, 0, 0, 150, 150}));
    b.SetRawData(QString());
    EXPECT_EQ(b.Format(), QString());
    EXPECT_EQ(b.Frei(), 0);
}

// Free seats are summed with their signs. C at −2 and M at +2 give 0, so no Frei is shown, while M
// at +3 gives Frei(1).
TEST(Buchung, OverbookedClassesLowerTheFreeSeats)
{
    TBuchung b;
    // 10 seats, 12 booked
    b.SetRawData(QStringLiteral("NeuM/12/10//"));
    EXPECT_EQ(b.EcoClass()->Frei(), -2);
    EXPECT_EQ(b.Frei(), -2);
    EXPECT_EQ(b.Format(), QStringLiteral("M(12)"));

    b.SetRawData(QStringLiteral("NeuC/12/10//M/5/7//"));
    EXPECT_EQ(b.Frei(), 0);
    EXPECT_EQ(b.Format(), QStringLiteral("C(12)M(5)"));

    b.SetRawData(QStringLiteral("NeuC/12/10//M/5/8//"));
    EXPECT_EQ(b.Format(), QStringLiteral("C(12)M(5)Frei(1)"));
}

TEST(Buchung, ClassRules)
{
    TBuchungClass c;
    // SetBooked sets the total only while it is still 0.
    c.SetBooked(5);   // no seats yet: the booked number becomes the seats
    EXPECT_EQ(c.Total(), 5);
    c.SetBooked(7);   // seats known: they stay
    EXPECT_EQ(c.Total(), 5);
    EXPECT_EQ(c.Frei(), -2);

    TBuchungClass d;
    d.SetTotal(9);
    d.SetBooked(5);
    EXPECT_EQ(d.Total(), 9);
    // SetFrei sets the total to booked plus free: 5 + 10 = 15.
    d.SetFrei(10);
    EXPECT_EQ(d.Total(), 15);
    EXPECT_EQ(d.ToRaw(), QStringLiteral("5/15//"));
    d.Reset();
    EXPECT_EQ(d.ToRaw(), QStringLiteral("0/0//"));
}

TEST(Buchung, AssignCopiesTheFigures)
{
    TBuchung source;
    source.SetRawData(QStringLiteral("4/30/150FR20"));
    TBuchung target;
    target.SetRawData(QStringLiteral("NeuE/9/9//"));
    // The figures are copied, not shared, so raising the target's M afterwards leaves the source's
    // 150 unchanged.
    target.Assign(&source);
    EXPECT_EQ(target.RawData(), QStringLiteral("NeuF/4/4//C/30/30//E/0/0//M/150/170//"));
    target.EcoClass()->SetBooked(1);
    EXPECT_EQ(source.EcoClass()->Booked(), 150);

    // Copying onto itself keeps the figures; another kind of source is ignored.
    target.Assign(&target);
    EXPECT_EQ(target.RawData(), QStringLiteral("NeuF/4/4//C/30/30//E/0/0//M/1/170//"));
    TBuchungClass other;
    target.Assign(&other);
    target.Assign(nullptr);
    EXPECT_EQ(target.RawData(), QStringLiteral("NeuF/4/4//C/30/30//E/0/0//M/1/170//"));

    // clear zeroes every class but still writes the full new form.
    target.clear();
    EXPECT_EQ(target.RawData(), QStringLiteral("NeuF/0/0//C/0/0//E/0/0//M/0/0//"));
}

TEST(Buchung, ViewsReachTheFiguresByPropertyName)
{
    TBuchung b;
    QSignalSpy changed(&b, &TBuchung::Changed);
    // Setting RawData by property name emits Changed once.
    ASSERT_TRUE(b.setProperty("RawData", QStringLiteral("12/150")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(b.property("Format").toString(), QStringLiteral("C(12)M(150)"));
    EXPECT_EQ(b.property("Frei").toInt(), 0);

    // The remark dialog writes the booked seats of each class.
    auto* first = b.property("FirstClass").value<TBuchungClass*>();
    ASSERT_EQ(first, b.FirstClass());
    ASSERT_TRUE(first->setProperty("Booked", 3));
    EXPECT_EQ(first->property("Total").toInt(), 3);
    ASSERT_TRUE(b.property("EcoClass").value<TBuchungClass*>()->setProperty("Frei", 20));
    EXPECT_EQ(b.property("RawData").toString(), QStringLiteral("NeuF/3/3//C/12/12//E/0/0//M/150/170//"));
}

}   // namespace
