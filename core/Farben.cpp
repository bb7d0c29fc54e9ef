/*
 * Converts between Windows colour integers and QColor and mixes colours byte by byte with a
 * weight. It also computes contrast from relative luminance, which LesbareFarbe uses to shift a
 * colour towards white or black until it reads on a background.
 */
#include "core/Farben.h"

#include <algorithm>
#include <cmath>

namespace {

// Weight 255 keeps 255/256 of a: MixByte(200, 0, 255) = 51000 / 256 = 199.
int MixByte(int a, int b, int weight)
{
    return (a * weight + b * (255 - weight)) / 256;
}

} // namespace

QColor WinColorToQColor(TColor color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor QColorToWinColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16);
}

TColor MixColors(TColor a, TColor b, int weight)
{
    // The top byte of a passes through unmixed; only the bytes at shifts 0, 8 and 16 are mixed.
    TColor result = a & static_cast<TColor>(0xFF000000u);
    for (int shift = 0; shift < 24; shift += 8)
        result |= (MixByte((a >> shift) & 0xFF, (b >> shift) & 0xFF, weight) & 0xFF) << shift;
    return result;
}

QColor MixColors(const QColor& a, const QColor& b, int weight)
{
    const QColor ra = a.toRgb();
    const QColor rb = b.toRgb();
    return QColor(MixByte(ra.red(), rb.red(), weight), MixByte(ra.green(), rb.green(), weight),
                  MixByte(ra.blue(), rb.blue(), weight), ra.alpha());
}

namespace {

double Leuchtdichte(const QColor& farbe)
{
    const QColor c = farbe.toRgb();
    auto kanal = [](int wert) {
        const double v = wert / 255.0;
        // Each channel is linearised before weighting: linearly up to 0.03928, by the 2.4 power
        // curve above; green weighs most.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(c.red()) + 0.7152 * kanal(c.green()) + 0.0722 * kanal(c.blue());
}

}   // namespace

double Kontrastverhaeltnis(const QColor& a, const QColor& b)
{
    const double la = Leuchtdichte(a);
    const double lb = Leuchtdichte(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor LesbareFarbe(const QColor& farbe, const QColor& hintergrund, double mindestens)
{
    if (Kontrastverhaeltnis(farbe, hintergrund) >= mindestens)
        return farbe;
    // Towards the end of the scale the background is far from.
    const QColor ziel = Kontrastverhaeltnis(Qt::white, hintergrund) >= Kontrastverhaeltnis(Qt::black, hintergrund)
                            ? QColor(Qt::white)
                            : QColor(Qt::black);
    QColor ergebnis = ziel;
    // There are 52 steps of 5, from 255 down to 0. If none reaches the contrast, the pure target
    // colour is returned. An anteil of 0 cannot produce that colour itself because of the division
    // by 256. Mixed results keep the colour's alpha, but the fallback is opaque.
    for (int anteil = 255; anteil >= 0; anteil -= 5) {
        // anteil: the share of the colour itself, from all of it downwards.
        const QColor c = MixColors(farbe, ziel, anteil);
        if (Kontrastverhaeltnis(c, hintergrund) >= mindestens) {
            ergebnis = c;
            break;
        }
    }
    return ergebnis;
}
