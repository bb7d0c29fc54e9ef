// The halo of air round the globe: lit where the sun shines on it, dark on
// the night side, nothing beyond the air shell, faded out at its edge.
#include "reports/Atmosphaere.h"

#include <gtest/gtest.h>

namespace {

const QVector3D Kamera(0, 0, -3);

// A point of the plane through the centre just inside the outline of the air.
QVector3D Rand()
{
    return QVector3D(0.53f, 0, 0);
}

TEST(Atmosphaere, TheRimIsBrightWhenTheSunStandsBehindTheCamera)
{
    const TAtmosphaere a(Kamera, QVector3D(0, 0, -1));
    QVector3D p = Rand();
    const TAtmoFarbe c = a.AtmosphereColor(p, false);
    EXPECT_GT(c.a, 0.1f);
    EXPECT_GT(c.b, 0.2f);
    EXPECT_GE(c.b, c.r);   // bluish
    EXPECT_NEAR(p.length(), TAtmosphaere::AtmosphereRadius, 1e-4);   // moved onto the air shell
}

TEST(Atmosphaere, TheRimIsDarkWhenTheSunStandsBehindTheEarth)
{
    const TAtmosphaere a(Kamera, QVector3D(0, 0, 1));
    QVector3D p = Rand();
    const TAtmoFarbe c = a.AtmosphereColor(p, false);
    EXPECT_LT(c.r + c.g + c.b, 0.05f);
}

TEST(Atmosphaere, BeyondTheAirNothing)
{
    const TAtmosphaere a(Kamera, QVector3D(0, 0, -1));
    QVector3D p(0.7f, 0, 0);
    const TAtmoFarbe c = a.AtmosphereColor(p, false);
    EXPECT_EQ(c.a, 0.f);
}

TEST(Atmosphaere, TheRingsMakeClosedTrianglesFadingOutAtTheEdge)
{
    const TAtmosphaere a(Kamera, QVector3D(0, 0, -1));
    const std::vector<TAtmoPunkt> d = a.Dreiecke(QVector3D(0, 1, 0));
    // A fan of 60 triangles, then 12 strips of 60 quads.
    ASSERT_EQ(d.size(), size_t(3 * 60 + 12 * 60 * 6));
    float aussen = 0;
    for (const TAtmoPunkt& p : d)
        aussen = std::max(aussen, p.Pos.length());
    for (const TAtmoPunkt& p : d)
        if (p.Pos.length() > aussen - 1e-5f) {
            EXPECT_EQ(p.Farbe.a, 0.f);
        }
}

}   // namespace
