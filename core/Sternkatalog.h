#pragma once
// The star file of the globe's sky, "Yale_BSC.stars" in the program folder:
// the stars one after the other, six bytes each, little-endian, no header.
//
//   bytes 0-1  right ascension, unsigned, 24 h / 65536 a step
//   bytes 2-3  declination, signed, 90 degrees / 32767 a step
//   byte  4    magnitude as (mag + 2) * 20, unsigned: -2.00 to 10.75
//   byte  5    colour index B-V as bv * 50, signed: -2.56 to 2.54
//
//   Sirius (6.7525 h, -16.7161, mag -1.44, B-V 0.009)
//     -> 07 48 3A E8 0B 00, read back as 6.7526 h, -16.7162, -1.45, 0.00
//
// Values out of range are clamped when written; every byte pattern reads as
// a star, so a damaged file gives odd stars but never fails. A tail of fewer
// than six bytes is ignored, and no more than MaxSterne are read.

#include <QByteArray>
#include <QString>

#include <vector>

struct TStern {
    double RA = 0;    // hours, 0 to 24
    double Dec = 0;   // degrees, -90 to 90
    double Mag = 0;   // apparent magnitude
    double BV = 0;    // colour index B-V
};

constexpr int SternBytes = 6;
constexpr int MaxSterne = 200000;

QByteArray SterneKodieren(const std::vector<TStern>& aSterne);
std::vector<TStern> SterneDekodieren(const QByteArray& aDaten);
// The stars of a star file; none when it is missing or cannot be read.
std::vector<TStern> LoadStars(const QString& aFile);
