/*
 * Works out the halo's colours by marching along camera rays. The constructor fixes the camera,
 * the normalised sun and m_h, the scale that turns a height above the planet into a fraction of
 * the air shell. Dreiecke lays out the rings and asks AtmosphereColor for each point.
 * AtmosphereColor clips the ray with Schnitt and sums the scattered light with ComputeColor. The
 * points are then joined into one flat triangle list.
 */
#include "reports/Atmosphaere.h"

#include <algorithm>
#include <cmath>

namespace {

// The scattering colour at the bottom of the shell and at its top; ComputeColor mixes the two by
// height.
const TAtmoFarbe Tief{1, 1, 1, 1};
const TAtmoFarbe Hoch{0, 0, 1, 1};

}   // namespace

// m_h = 1 / (0.55 − 0.495) ≈ 18.2, so a point 0.0275 above the planet lies at height fraction 0.5.
TAtmosphaere::TAtmosphaere(const QVector3D& aEye, const QVector3D& aSonne)
    : m_eye(aEye), m_sonne(aSonne.normalized()), m_h(1.0 / (AtmosphereRadius - PlanetRadius))
{
}

bool TAtmosphaere::Schnitt(const QVector3D& d, double aRadius, double& t1, double& t2) const
{
    // Solves |eye + t·d|² = R² with |d| = 1. Example: eye (0,0,-3), d (0,0,1), R 0.55 gives b −3,
    // c 8.6975, w 0.55, t1 2.45 and t2 3.55.
    const double b = QVector3D::dotProduct(m_eye, d);
    const double c = double(m_eye.lengthSquared()) - aRadius * aRadius;
    const double disk = b * b - c;
    if (disk < 0)
        return false;
    const double w = std::sqrt(disk);
    t1 = -b - w;
    t2 = -b + w;
    // A hit needs only the far crossing ahead of the camera; t1 is negative when the camera is
    // inside the sphere.
    return t2 > 0;
}

TAtmoFarbe TAtmosphaere::ComputeColor(const QVector3D& a, const QVector3D& b) const
{
    const double l = (b - a).length();
    // More steps for longer paths, at least two and at most ten: a path of 0.055 gives 3 + 2 = 5,
    // a path of 1.1 gives 10.
    const int n = std::min(10, int(std::lround(3 * l * m_h)) + 2);
    const double f = l / n * Opacity;
    TAtmoFarbe c;
    // Walks from b back to a, so each farther step's light is dimmed by 1 − f/2 once for every
    // nearer step.
    for (int k = n - 1; k >= 0; --k) {
        const QVector3D q = a + (b - a) * float(double(k) / n);
        // The +0.1 lets points just past the day-night line still scatter; since g ≤ 1.1, s stays
        // at most f.
        const double g = QVector3D::dotProduct(q.normalized(), m_sonne) + 0.1;
        const double rest = 1 - f / 2;
        if (g <= 0) {
            c.r = float(c.r * rest);
            c.g = float(c.g * rest);
            c.b = float(c.b * rest);
            continue;
        }
        const double h = std::clamp((q.length() - PlanetRadius) * m_h, 0.0, 1.0);
        const auto misch = [h](float tief, float hoch) { return tief + (hoch - tief) * h; };
        const double s = g * f / 1.1;
        c.r = float(c.r * rest + misch(Tief.r, Hoch.r) * s);
        c.g = float(c.g * rest + misch(Tief.g, Hoch.g) * s);
        c.b = float(c.b * rest + misch(Tief.b, Hoch.b) * s);
    }
    c.r = std::clamp(c.r, 0.f, 1.f);
    c.g = std::clamp(c.g, 0.f, 1.f);
    c.b = std::clamp(c.b, 0.f, 1.f);
    // n·f equals l·Opacity, so alpha is l·5/2.2, clamped: a path of 0.44 or longer is opaque.
    c.a = float(std::clamp(n * (f / 1.1) * 5 * 0.1, 0.0, 1.0));
    return c;
}

TAtmoFarbe TAtmosphaere::AtmosphereColor(QVector3D& p, bool aTestPlanet) const
{
    const QVector3D d = (p - m_eye).normalized();
    double a1 = 0, a2 = 0;
    if (!Schnitt(d, AtmosphereRadius, a1, a2))
        return {};
    double ende = a2;
    double p1 = 0, p2 = 0;
    // The ray stops at the planet only when the planet lies ahead of the camera.
    if (aTestPlanet && Schnitt(d, PlanetRadius, p1, p2) && p1 > 0)
        ende = p1;
    // With the camera inside the air, the march starts at the camera.
    a1 = std::max(a1, 0.0);
    p = m_eye + d * float(a1);
    return ComputeColor(p, m_eye + d * float(ende));
}

std::vector<TAtmoPunkt> TAtmosphaere::Dreiecke(const QVector3D& aUp) const
{
    const QVector3D n = (-m_eye).normalized();
    const QVector3D r = QVector3D::crossProduct(aUp, n).normalized();
    const QVector3D u = QVector3D::crossProduct(n, r).normalized();
    const double dist = m_eye.length();
    std::vector<std::vector<TAtmoPunkt>> ringe(Ringe);
    for (int i = 0; i < Ringe; ++i) {
        // Rings 0–4 split the planet's disc into equal areas (radii 0, 0.221, 0.313, 0.383,
        // 0.443). From ring 5 on, the radius grows by 0.055/6.9 per ring, so ring 12 lies on the
        // air shell and ring 13 beyond it.
        double rad = i <= 4 ? PlanetRadius * std::sqrt(0.2 * i)
                            : PlanetRadius + (i - 5.1) * (AtmosphereRadius - PlanetRadius) / 6.9;
        // The sphere's outline seen from the camera lies wider in the plane
        // through the centre than its radius.
        if (rad < dist)
            rad = rad * dist / std::sqrt(dist * dist - rad * rad);
        // Ring 0 is the centre alone. Angle k = 60 repeats angle 0, which closes the ring.
        const int anz = i == 0 ? 1 : Winkel;
        for (int k = 0; k < anz; ++k) {
            const double w = 2 * M_PI * k / (Winkel - 1);
            TAtmoPunkt pt;
            pt.Pos = (r * float(std::cos(w)) + u * float(std::sin(w))) * float(rad);
            // Pos goes by reference, so a coloured point moves onto the air shell where its ray
            // enters. The outer ring keeps zero colour.
            if (i < Ringe - 1)
                pt.Farbe = AtmosphereColor(pt.Pos, i < 8);
            ringe[i].push_back(pt);
        }
    }
    std::vector<TAtmoPunkt> dreiecke;
    // A fan of 60 triangles to ring 1, then two triangles per quad: 180 + 12·60·6 = 4500 points.
    for (int k = 0; k + 1 < Winkel; ++k) {
        dreiecke.push_back(ringe[0][0]);
        dreiecke.push_back(ringe[1][k]);
        dreiecke.push_back(ringe[1][k + 1]);
    }
    for (int i = 2; i < Ringe; ++i)
        for (int k = 0; k + 1 < Winkel; ++k) {
            const TAtmoPunkt& a = ringe[i - 1][k];
            const TAtmoPunkt& b = ringe[i - 1][k + 1];
            const TAtmoPunkt& c = ringe[i][k];
            const TAtmoPunkt& d = ringe[i][k + 1];
            dreiecke.insert(dreiecke.end(), {a, c, b, b, c, d});
        }
    return dreiecke;
}
