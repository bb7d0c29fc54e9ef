// Request deadlines of a roster month read back from the user parameters:
// which month's parameter, the three names, dates with a time of day behind
// them, values that are no date, and a month without deadlines.
#include "model/MPG.h"

#include "core/PrivDatabase.h"

#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace {

class MPGTest : public ::testing::Test {
protected:
    void Speichere(int jahr, int monat, const QString& wert)
    {
        db.SetParamValue(QStringLiteral("Requesttermine"), QString::number(qint64(EncodeDate(jahr, monat, 1))), wert);
    }

    TTempProgramFolder folder;
    TPrivDatabase db;
    TMPG mpg;
};

TEST_F(MPGTest, TheDeadlinesOfTheMonthOfAnyOfItsDays)
{
    Speichere(2024, 3,
              QStringLiteral("REQUESTSCHLUSS\t15.02.2024\tSTREICHSCHLUSS\t 20.02.2024 12:00\tWUNSCH\t01.01.2024\t"
                             "FIXPUNKT\tkein Termin"));
    ASSERT_TRUE(mpg.GetRequesttermine(EncodeDate(2024, 3, 17) + 0.5));
    EXPECT_EQ(mpg.ReqMonth(), EncodeDate(2024, 3, 1));
    EXPECT_EQ(mpg.ReqMonth(), 45352.0);
    EXPECT_EQ(mpg.Requestschluss(), EncodeDate(2024, 2, 15));
    EXPECT_EQ(mpg.Streichschluss(), EncodeDate(2024, 2, 20));   // the time of day behind it is cut off
    EXPECT_EQ(mpg.Streichschlusstext(), QStringLiteral(" 20.02.2024 12:00"));
    EXPECT_EQ(mpg.Fixpunkt(), 0.0);   // no date
}

TEST_F(MPGTest, AMonthWithoutDeadlinesClearsThemAndKeepsTheMonth)
{
    Speichere(2024, 3, QStringLiteral("FIXPUNKT\t01.02.2024\tSTREICHSCHLUSS\t02.02.2024"));
    ASSERT_TRUE(mpg.GetRequesttermine(EncodeDate(2024, 3, 1)));
    EXPECT_EQ(mpg.Fixpunkt(), EncodeDate(2024, 2, 1));
    EXPECT_FALSE(mpg.GetRequesttermine(EncodeDate(2024, 4, 1)));
    EXPECT_EQ(mpg.Fixpunkt(), 0.0);
    EXPECT_EQ(mpg.Streichschluss(), 0.0);
    EXPECT_EQ(mpg.Requestschluss(), 0.0);
    EXPECT_TRUE(mpg.Streichschlusstext().isEmpty());
    EXPECT_EQ(mpg.ReqMonth(), EncodeDate(2024, 3, 1));
}

TEST(MPG, WithoutAPersonalDatabaseThereAreNoDeadlines)
{
    ASSERT_EQ(TPrivDatabase::Instance(), nullptr);
    EXPECT_FALSE(MPG().GetRequesttermine(EncodeDate(2024, 3, 1)));
    EXPECT_EQ(&MPG(), &MPG());
}

}   // namespace
