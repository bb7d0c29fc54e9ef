#include "core/Farben.h"

namespace {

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
