/*
 * Packs stars into six-byte records and unpacks them again. Each field is scaled to a fixed step
 * and rounded by Stufe. Decoding reads whole records from a byte array, and LoadStars feeds it
 * straight from the file.
 */
#include "core/Sternkatalog.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A NaN or infinite value becomes step 0 instead of rounding undefined input. A NaN magnitude is
// therefore stored as 0 and reads back as -2.
int Stufe(double v, double schritt, int min, int max)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(std::lround(v / schritt), long(min), long(max)));
}

}   // namespace

QByteArray SterneKodieren(const std::vector<TStern>& aSterne)
{
    QByteArray out;
    out.reserve(int(aSterne.size()) * SternBytes);
    for (const TStern& s : aSterne) {
        // fmod keeps the sign of its input, so -1 h comes out as -1 and is turned into 23 h just
        // below.
        double ra = std::isfinite(s.RA) ? std::fmod(s.RA, 24.0) : 0;
        if (ra < 0)
            ra += 24;
        // 24 h rounds to 0 h, the same place in the sky.
        const auto r = uint16_t(std::lround(ra * 65536 / 24) & 0xFFFF);
        const auto d = uint16_t(int16_t(Stufe(s.Dec, 90.0 / 32767, -32767, 32767)));
        const auto m = uint8_t(Stufe(s.Mag + 2, 0.05, 0, 255));
        const auto b = uint8_t(int8_t(Stufe(s.BV, 0.02, -128, 127)));
        out.append(char(r & 0xFF)).append(char(r >> 8));
        out.append(char(d & 0xFF)).append(char(d >> 8));
        out.append(char(m)).append(char(b));
    }
    return out;
}

std::vector<TStern> SterneDekodieren(const QByteArray& aDaten)
{
    std::vector<TStern> sterne;
    const int n = std::min(int(aDaten.size()) / SternBytes, MaxSterne);
    sterne.reserve(size_t(n));
    const auto* p = reinterpret_cast<const uint8_t*>(aDaten.constData());
    for (int i = 0; i < n; ++i, p += SternBytes) {
        const uint16_t r = uint16_t(p[0] | (p[1] << 8));
        const auto d = int16_t(uint16_t(p[2] | (p[3] << 8)));
        TStern s;
        s.RA = r * 24.0 / 65536;
        // The raw value -32768 would give about -90.0027 degrees, so the result is clamped to the
        // poles.
        s.Dec = std::clamp(d * 90.0 / 32767, -90.0, 90.0);
        s.Mag = p[4] * 0.05 - 2;
        s.BV = int8_t(p[5]) * 0.02;
        sterne.push_back(s);
    }
    return sterne;
}

std::vector<TStern> LoadStars(const QString& aFile)
{
    QFile f(aFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // At most 1,200,000 bytes are read, which is exactly MaxSterne records.
    return SterneDekodieren(f.read(qint64(MaxSterne) * SternBytes));
}
