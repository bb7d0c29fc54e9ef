#pragma once
// The colours of a painted area as a person sees them: its background (the
// commonest colour) and its text (of the colours covering a few pixels at
// least, the one that stands out most from the background). With the
// contrast of core/Farben.h a test checks that a text reads:
//
//   const TFlaeche f = FlaechenFarben(grid->viewport()->grab().toImage(), zelle);
//   EXPECT_GE(Kontrastverhaeltnis(f.Schrift, f.Hintergrund), 4.5);

#include "core/Farben.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

struct TFlaeche {
    QColor Hintergrund;
    QColor Schrift;
};

inline TFlaeche FlaechenFarben(const QImage& bild, const QRect& r)
{
    QHash<QRgb, int> anzahl;
    const QRect innen = r.intersected(bild.rect());
    for (int y = innen.top(); y <= innen.bottom(); ++y)
        for (int x = innen.left(); x <= innen.right(); ++x)
            ++anzahl[bild.pixel(x, y) | 0xFF000000u];
    QRgb hintergrund = 0;
    int meiste = 0;
    for (auto it = anzahl.cbegin(); it != anzahl.cend(); ++it) {
        if (it.value() > meiste) {
            meiste = it.value();
            hintergrund = it.key();
        }
    }
    QColor schrift = QColor::fromRgb(hintergrund);
    double besterKontrast = 1;
    for (auto it = anzahl.cbegin(); it != anzahl.cend(); ++it) {
        const double k = Kontrastverhaeltnis(QColor::fromRgb(it.key()), QColor::fromRgb(hintergrund));
        if (it.value() >= 4 && k > besterKontrast) {
            besterKontrast = k;
            schrift = QColor::fromRgb(it.key());
        }
    }
    return {QColor::fromRgb(hintergrund), schrift};
}
