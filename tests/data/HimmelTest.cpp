// The sky of the globe: quarn_makesky on a small sample in the format of
// the npm package d3-celestial (tests/data/himmel), its output compared with
// the committed files of tests/data/golden, and the files the build made
// from the package itself.
#include "core/Sternkatalog.h"
#include "tests/support/Golden.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct TLauf {
    int Code = -1;
    QString Fehler;
};

TLauf MakeSky(const QStringList& aArgs)
{
    QProcess p;
    p.start(QStringLiteral(QUARN_MAKESKY), aArgs);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

QByteArray Lies(const QString& aDatei)
{
    QFile f(aDatei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(HimmelGenerator, TheSampleGivesTheGoldenFiles)
{
    // The sample holds stars brighter and fainter than 6.5, a colour index
    // left empty, a magnitude written as text, one that is no number and a
    // star without a position; lines across the 180 degree seam, a plain
    // line string and a broken point.
    QTemporaryDir ziel;
    const TLauf lauf = MakeSky({GoldenPfad(QStringLiteral("data/himmel")), ziel.path()});
    ASSERT_EQ(lauf.Code, 0) << qPrintable(lauf.Fehler);
    ExpectGolden(QStringLiteral("data/golden/Yale_BSC.stars"), Lies(ziel.filePath(QStringLiteral("Yale_BSC.stars"))));
    ExpectGolden(QStringLiteral("data/golden/Constellations.dat"),
                 Lies(ziel.filePath(QStringLiteral("Constellations.dat"))));
}

TEST(HimmelGenerator, TheFaintestMagnitudeCanBeGiven)
{
    QTemporaryDir ziel;
    ASSERT_EQ(MakeSky({GoldenPfad(QStringLiteral("data/himmel")), ziel.path(), QStringLiteral("0.5")}).Code, 0);
    const std::vector<TStern> sterne = LoadStars(ziel.filePath(QStringLiteral("Yale_BSC.stars")));
    ASSERT_EQ(sterne.size(), 3u);
    EXPECT_NEAR(sterne[2].Mag, 0.45, 0.03);
}

TEST(HimmelGenerator, BadInputWritesNothingAndSaysWhy)
{
    QTemporaryDir leer, ziel;
    QFile kaputt(leer.filePath(QStringLiteral("stars.8.json")));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("{\"type\":\"FeatureCollection\",\"features\":[");
    kaputt.close();
    const struct {
        QStringList Args;
        const char* Meldung;
    } faelle[] = {
        {{QDir(leer.path()).filePath(QStringLiteral("fehlt")), ziel.path()}, "cannot read"},
        {{leer.path(), ziel.path()}, "stars.8.json"},
        {{GoldenPfad(QStringLiteral("data/himmel")), ziel.path(), QStringLiteral("hell")}, "no number"},
        {{ziel.path()}, "usage"},
    };
    for (const auto& fall : faelle) {
        const TLauf lauf = MakeSky(fall.Args);
        EXPECT_EQ(lauf.Code, 1) << fall.Meldung;
        EXPECT_TRUE(lauf.Fehler.contains(QLatin1String(fall.Meldung))) << qPrintable(lauf.Fehler);
    }
    EXPECT_TRUE(QDir(ziel.path()).entryList(QDir::Files).isEmpty());
}

#ifdef QUARN_HAS_SKY
TEST(HimmelGenerator, TheShippedSkyHoldsTheBrightStarsAndAllConstellations)
{
    const std::vector<TStern> sterne = LoadStars(QStringLiteral(QUARN_SKY_DIR "/Yale_BSC.stars"));
    // The Bright Star Catalogue holds about 9,100 stars down to 6.5.
    EXPECT_GT(sterne.size(), 8000u);
    EXPECT_LT(sterne.size(), 10000u);
    ASSERT_FALSE(sterne.empty());
    // Sirius, the brightest, comes first.
    EXPECT_NEAR(sterne.front().RA, 6.7525, 0.001);
    EXPECT_NEAR(sterne.front().Dec, -16.716, 0.001);
    EXPECT_TRUE(std::all_of(sterne.begin(), sterne.end(), [](const TStern& s) { return s.Mag <= 6.5; }));
    // The 88 constellations drawn with some 740 segments.
    EXPECT_GT(Lies(QStringLiteral(QUARN_SKY_DIR "/Constellations.dat")).count('\n'), 700);
}
#endif

}   // namespace
