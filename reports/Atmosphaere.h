#pragma once
// The halo of air around the globe "Erde", worked out for each frame as rings
// of coloured points in the plane through the Earth's centre facing the
// camera (Earth radius 0.5, planet 0.495, air up to 0.55, opacity 5).
//
// The colour of a point sums the light the air scatters along the camera's
// ray through the air shell: up to ten steps, each lit by the sun as far as
// the sun stands over it, from white low down to blue high up; the ray ends
// at the planet for the inner rings. A ray that misses the air shell is
// transparent; so is the outermost ring, which fades the halo out.
//
//   camera at (0, 0, -3), sun behind the camera: the rim of the disc is
//   bluish white and opaque, a point beyond radius 0.55 seen from the
//   camera transparent; the sun behind the Earth leaves the facing rim dark.

#include <QVector3D>

#include <vector>

struct TAtmoFarbe {
    float r = 0, g = 0, b = 0, a = 0;
};

struct TAtmoPunkt {
    QVector3D Pos;
    TAtmoFarbe Farbe;
};

class TAtmosphaere {
public:
    static constexpr double AtmosphereRadius = 0.55;
    static constexpr double PlanetRadius = 0.495;
    static constexpr double Opacity = 5;
    static constexpr int Ringe = 14;
    static constexpr int Winkel = 61;

    // aEye the camera, aSonne the direction towards the sun (both world).
    TAtmosphaere(const QVector3D& aEye, const QVector3D& aSonne);

    TAtmoFarbe ComputeColor(const QVector3D& a, const QVector3D& b) const;
    // The colour of the air seen through p; p moves onto the air shell
    // where the ray enters it.
    TAtmoFarbe AtmosphereColor(QVector3D& p, bool aTestPlanet) const;
    // The halo as triangles, three points each; aUp the camera's up.
    std::vector<TAtmoPunkt> Dreiecke(const QVector3D& aUp) const;

private:
    // The ray parameters where the ray from the camera in direction d
    // (normalised) meets a sphere round the centre; false when it misses.
    bool Schnitt(const QVector3D& d, double aRadius, double& t1, double& t2) const;

    QVector3D m_eye;
    QVector3D m_sonne;
    double m_h;
};
