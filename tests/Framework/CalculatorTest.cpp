// The calculator: its arithmetic key by key, and the dialog taking its
// result over (or not) by button and keyboard.
#include "Framework/CalculatorDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

TEST(Rechenwerk, KeysAndResults)
{
    struct Fall {
        const char* tasten;
        const char* anzeige;
        double wert;
    } faelle[] = {
        {"", "0", 0},
        {"12,5*3=", "37,5", 37.5},
        {"12.5*3=", "37,5", 37.5},
        {"2+3*4=", "20", 20},               // left to right, no precedence
        {"2+3*", "5", 5},                   // an operator works the one before out
        {"10-2-3=", "5", 5},
        {"1/3=", "0,3333333333", 1.0 / 3},
        {"100+10%=", "110", 110},           // 10 % of 100
        {"50*10%=", "5", 5},                // 10 % as a fraction
        {"5+==", "15", 15},                 // "=" again repeats the last operation
        {"5+-3=", "2", 2},                  // a second operator replaces the first
        {"7/0=", "Fehler", 7},              // the value stays what it was
        {"7/0=C", "0", 0},
        {"7/0=5", "Fehler", 7},             // nothing but "C" or "CE" leaves the error
        {"12±", "-12", -12},
        {"12±±", "12", 12},
        {"123<", "12", 12},
        {"9<<", "0", 0},
        {"12+7E3=", "15", 15},              // clear entry keeps the pending 12 +
        {"1,,5+1=", "2,5", 2.5},
        {",5*2=", "1", 1},
        {"0,1+0,2=", "0,3", 0.3},
        {"1234567890123456789", "123456789012345", 123456789012345.0},   // 15 digits at most
        {"3*4=+1=", "13", 13},
        {"3*4=2", "2", 2},                  // a digit after a result starts anew
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.tasten);
        TRechenwerk w;
        w.Tasten(QString::fromUtf8(f.tasten));
        EXPECT_EQ(w.Anzeige().toStdString(), f.anzeige);
        EXPECT_NEAR(w.Wert(), f.wert, 1e-9);
    }
}

TEST(Rechenwerk, StartsFromAGivenValue)
{
    TRechenwerk w;
    w.SetWert(-35.5);
    EXPECT_EQ(w.Anzeige(), QStringLiteral("-35,5"));
    w.Tasten(QStringLiteral("*2="));
    EXPECT_EQ(w.Wert(), -71);
    w.SetWert(0.1 + 0.2);
    EXPECT_EQ(w.Anzeige(), QStringLiteral("0,3"));
}

// Runs the steps on the dialog once it is shown modally.
void Dann(std::function<void()> schritte)
{
    QTimer::singleShot(0, std::move(schritte));
}

TEST(CalculatorDialog, TakesTheResultOverOnlyWhenAskedTo)
{
    TCalculatorDialog calc;
    EXPECT_EQ(calc.windowTitle(), QStringLiteral("Calculator"));
    calc.Value = 12.5;
    // "*", "3", then "Übernehmen": the pending operation is completed first.
    Dann([&] {
        EXPECT_EQ(calc.Anzeige(), QStringLiteral("12,5"));
        calc.Taste(QStringLiteral("*"))->click();
        calc.Taste(QStringLiteral("3"))->click();
        EXPECT_EQ(calc.Anzeige(), QStringLiteral("3"));
        calc.findChild<QPushButton*>(QStringLiteral("Uebernehmen"))->click();
    });
    EXPECT_TRUE(calc.Execute());
    EXPECT_EQ(calc.Value, 37.5);

    // Typed on the keyboard, then cancelled with Escape: the value stays.
    Dann([&] {
        EXPECT_EQ(calc.Anzeige(), QStringLiteral("37,5"));
        QTest::keyClicks(&calc, QStringLiteral("+2,5"));
        QTest::keyClick(&calc, Qt::Key_Return);
        EXPECT_EQ(calc.Anzeige(), QStringLiteral("40"));
        QTest::keyClick(&calc, Qt::Key_Escape);
    });
    EXPECT_FALSE(calc.Execute());
    EXPECT_EQ(calc.Value, 37.5);

    // While "Fehler" is shown there is nothing to take over.
    Dann([&] {
        QTest::keyClicks(&calc, QStringLiteral("/0="));
        EXPECT_EQ(calc.Anzeige(), QStringLiteral("Fehler"));
        auto* ok = calc.findChild<QPushButton*>(QStringLiteral("Uebernehmen"));
        EXPECT_FALSE(ok->isEnabled());
        calc.Uebernehmen();
        EXPECT_TRUE(calc.isVisible());
        QTest::keyClick(&calc, Qt::Key_C);
        QTest::keyClicks(&calc, QStringLiteral("8"));
        QTest::keyClick(&calc, Qt::Key_Backspace);
        QTest::keyClicks(&calc, QStringLiteral("9"));
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    EXPECT_TRUE(calc.Execute());
    EXPECT_EQ(calc.Value, 9);
}

}   // namespace
