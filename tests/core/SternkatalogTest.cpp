// The star file of the globe's sky: written and read back, the committed
// sample the generator made (tests/data/golden/Yale_BSC.stars), and files
// that are short, damaged or missing.
#include "core/Sternkatalog.h"

#include "tests/support/Golden.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Sternkatalog, ValuesComeBackWithinOneStep)
{
    const struct {
        TStern Ein;
        TStern Aus;
    } faelle[] = {
        {{6.7525, -16.7161, -1.44, 0.009}, {6.7525, -16.7161, -1.45, 0.0}},
        {{0, 90, 10.75, 2.54}, {0, 90, 10.75, 2.54}},
        {{23.9999, -90, -2, -2.56}, {0, -90, -2, -2.56}},   // 24 h is 0 h
        {{-1, 95, 20, 9}, {23, 90, 10.75, 2.54}},           // out of range: clamped
        {{30, std::numeric_limits<double>::quiet_NaN(), -7, -9}, {6, 0, -2, -2.56}},
    };
    std::vector<TStern> ein;
    for (const auto& f : faelle)
        ein.push_back(f.Ein);
    const QByteArray daten = SterneKodieren(ein);
    ASSERT_EQ(daten.size(), int(std::size(faelle)) * SternBytes);
    const std::vector<TStern> aus = SterneDekodieren(daten);
    ASSERT_EQ(aus.size(), std::size(faelle));
    for (size_t i = 0; i < aus.size(); ++i) {
        EXPECT_NEAR(aus[i].RA, faelle[i].Aus.RA, 24.0 / 65536) << i;
        EXPECT_NEAR(aus[i].Dec, faelle[i].Aus.Dec, 90.0 / 32767) << i;
        EXPECT_NEAR(aus[i].Mag, faelle[i].Aus.Mag, 0.026) << i;
        EXPECT_NEAR(aus[i].BV, faelle[i].Aus.BV, 0.011) << i;
    }
    EXPECT_EQ(daten.left(SternBytes).toHex(' '), QByteArray("07 48 3a e8 0b 00"));
}

TEST(Sternkatalog, TheGoldenSampleReadsAsTheBrightestFirst)
{
    const std::vector<TStern> s = LoadStars(GoldenPfad(QStringLiteral("data/golden/Yale_BSC.stars")));
    const struct {
        double RA, Dec, Mag, BV;
    } soll[] = {
        {6.7525, -16.7161, -1.45, 0.0},     // Sirius
        {18.6157, 38.7837, 0.05, 0.0},      // Vega, its colour index left empty
        {5.9195, 7.4071, 0.45, 1.5},        // Betelgeuse
        {0.1398, 29.0904, 2.05, -0.04},     // Alpheratz
        {0, 0, 6.0, 0},                     // the magnitude written as text
    };
    ASSERT_EQ(s.size(), std::size(soll));
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_NEAR(s[i].RA, soll[i].RA, 0.001) << i;
        EXPECT_NEAR(s[i].Dec, soll[i].Dec, 0.001) << i;
        EXPECT_NEAR(s[i].Mag, soll[i].Mag, 0.026) << i;
        EXPECT_NEAR(s[i].BV, soll[i].BV, 0.011) << i;
    }
}

TEST(Sternkatalog, ShortDamagedOrMissingFilesNeverFail)
{
    QTemporaryDir dir;
    EXPECT_TRUE(LoadStars(dir.filePath(QStringLiteral("fehlt.stars"))).empty());
    // A tail of fewer than six bytes is left out; any bytes read as a star
    // within the ranges.
    const std::vector<TStern> s = SterneDekodieren(QByteArray("\xff\xff\xff\x7f\xff\x80" "abc", 9));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_LT(s[0].RA, 24);
    EXPECT_DOUBLE_EQ(s[0].Dec, 90);
    EXPECT_DOUBLE_EQ(s[0].Mag, 10.75);
    EXPECT_DOUBLE_EQ(s[0].BV, -2.56);
    // No more than MaxSterne are read from a file far too large.
    EXPECT_EQ(SterneDekodieren(QByteArray((MaxSterne + 10) * SternBytes, '\0')).size(), size_t(MaxSterne));
}

}   // namespace
