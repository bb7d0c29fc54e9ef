/*
 * Draws each tip picture on a transparent 96-pixel square, using shared helpers (a sheet with a
 * header band, text lines, an aircraft, a clock) and a fixed palette. Zeichner maps each
 * lower-case name to one painting function, and builds this table once on first use. Bild finds
 * the function for a trimmed, lower-cased name and runs it on a new antialiased image; Namen lists
 * the names for callers. The drawing functions place everything at fixed pixel positions on the 96
 * by 96 canvas, so changing cGross does not scale what they draw.
 */
#include "ui/TipBilder.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <map>

namespace {

// The side of every picture in pixels; the drawing functions do not scale to it.
constexpr int cGross = 96;

const QColor cBlau(38, 92, 160);
const QColor cHellblau(190, 215, 240);
const QColor cRot(200, 40, 40);
const QColor cGruen(47, 145, 59);
const QColor cGelb(250, 205, 60);
const QColor cGrau(90, 90, 90);

// The header band covers the top 18 pixels and is drawn as a second rounded rectangle, so its
// lower corners are rounded too.
void Blatt(QPainter& p, const QRectF& r, const QColor& kopf)
{
    p.setPen(QPen(cGrau, 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 6, 6);
    p.setBrush(kopf);
    p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), 18), 6, 6);
}

void Zeilen(QPainter& p, const QRectF& r, int anzahl, qreal abstand = 10)
{
    p.setPen(QPen(cGrau, 2));
    for (int i = 0; i < anzahl; ++i) {
        const qreal y = r.top() + 28 + i * abstand;
        p.drawLine(QPointF(r.left() + 8, y), QPointF(r.right() - 8 - (i % 2) * 14, y));
    }
}

// The aircraft is built around the origin, 60 wide along the x axis, then moved to mitte and
// turned by winkel degrees. save/restore keeps that transform away from later drawing.
void Flugzeug(QPainter& p, const QPointF& mitte, qreal winkel, const QColor& farbe)
{
    p.save();
    p.translate(mitte);
    p.rotate(winkel);
    QPainterPath rumpf;
    rumpf.addRoundedRect(QRectF(-30, -4, 60, 8), 4, 4);
    QPainterPath fluegel;
    fluegel.moveTo(-4, 0);
    fluegel.lineTo(-14, -26);
    fluegel.lineTo(-6, -26);
    fluegel.lineTo(10, 0);
    fluegel.lineTo(-6, 26);
    fluegel.lineTo(-14, 26);
    fluegel.closeSubpath();
    QPainterPath leitwerk;
    leitwerk.moveTo(-24, 0);
    leitwerk.lineTo(-32, -11);
    leitwerk.lineTo(-27, -11);
    leitwerk.lineTo(-18, 0);
    leitwerk.lineTo(-27, 11);
    leitwerk.lineTo(-32, 11);
    leitwerk.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    // The three parts are merged into one outline, so the areas where they overlap are filled
    // once.
    p.drawPath(rumpf.united(fluegel).united(leitwerk));
    p.restore();
}

// One hand points up with 32% of the height and one to the right with 25% of the width; the face's
// outline takes the colour rand.
void Uhr(QPainter& p, const QRectF& r, const QColor& rand)
{
    p.setPen(QPen(rand, 5));
    p.setBrush(Qt::white);
    p.drawEllipse(r);
    p.setPen(QPen(cGrau, 4, Qt::SolidLine, Qt::RoundCap));
    const QPointF m = r.center();
    p.drawLine(m, m + QPointF(0, -r.height() * 0.32));
    p.drawLine(m, m + QPointF(r.width() * 0.25, 0));
}

void Geburtstag(QPainter& p)
{
    p.setPen(QPen(cGrau, 2));
    p.setBrush(QColor(240, 180, 200));
    p.drawRoundedRect(QRectF(16, 48, 64, 36), 6, 6);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(16, 44, 64, 12), 6, 6);
    // Three candles sit 18 pixels apart, at x 30, 48 and 66. The pen is dropped for each flame and
    // set again for the next candle's outlined body.
    for (int i = 0; i < 3; ++i) {
        const qreal x = 30 + i * 18;
        p.setBrush(cHellblau);
        p.drawRect(QRectF(x - 3, 24, 6, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(cGelb);
        p.drawEllipse(QPointF(x, 18), 4, 7);
        p.setPen(QPen(cGrau, 2));
    }
}

void Umlauf(QPainter& p)
{
    // The four bars lie above the baseline at y 70. Odd bars sit 12 pixels higher (y 28 instead of
    // 40), and five ticks 19 pixels apart mark the line.
    const QColor farben[] = {cBlau, cGruen, cBlau, cRot};
    const qreal x[] = {8, 34, 50, 70};
    const qreal w[] = {22, 12, 16, 18};
    p.setPen(QPen(cGrau, 2));
    p.drawLine(QPointF(6, 70), QPointF(90, 70));
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(farben[i]);
        p.drawRoundedRect(QRectF(x[i], 40 - (i % 2) * 12, w[i], 22), 4, 4);
    }
    p.setPen(QPen(cGrau, 2));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(10 + i * 19, 70), QPointF(10 + i * 19, 76));
}

// seite 0 to 2 picks the header colour (modulo 3), adds one text line per page and draws seite+1
// dots centred on x 48. For seite 2 the dots are at x 36, 48 and 60.
void Layover(QPainter& p, int seite)
{
    const QColor kopf[] = {cBlau, cGruen, cRot};
    const QRectF r(14, 8, 68, 80);
    Blatt(p, r, kopf[seite % 3]);
    Zeilen(p, r, 3 + seite);
    p.setPen(Qt::NoPen);
    p.setBrush(kopf[seite % 3]);
    // the page number as dots at the foot
    for (int i = 0; i <= seite; ++i)
        p.drawEllipse(QPointF(r.center().x() - seite * 6 + i * 12, r.bottom() - 9), 4, 4);
}

void Landung(QPainter& p)
{
    p.setPen(QPen(cGrau, 4));
    p.drawLine(QPointF(4, 82), QPointF(92, 82));
    p.setPen(QPen(Qt::white, 2, Qt::DashLine));
    p.drawLine(QPointF(10, 82), QPointF(86, 82));
    Flugzeug(p, QPointF(44, 44), 18, cBlau);
    p.setPen(QPen(cGruen, 3));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc starts at the top and sweeps a quarter turn
    // counter-clockwise.
    p.drawArc(QRectF(56, 46, 36, 36), 90 * 16, 90 * 16);
}

void Hinweis(QPainter& p)
{
    QPainterPath dreieck;
    dreieck.moveTo(48, 8);
    dreieck.lineTo(90, 84);
    dreieck.lineTo(6, 84);
    dreieck.closeSubpath();
    p.setPen(QPen(cGrau, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(cGelb);
    p.drawPath(dreieck);
    // With the thick round-capped pen, the line becomes the bar of the exclamation mark and
    // drawPoint becomes its filled dot.
    p.setPen(QPen(Qt::black, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(48, 36), QPointF(48, 60));
    p.drawPoint(QPointF(48, 74));
}

void Abanzeiten(QPainter& p)
{
    // Two clock faces side by side, with an arrow below them pointing right.
    Uhr(p, QRectF(6, 20, 40, 40), cBlau);
    Uhr(p, QRectF(50, 20, 40, 40), cGruen);
    p.setPen(QPen(cGrau, 3));
    p.drawLine(QPointF(12, 76), QPointF(84, 76));
    p.setBrush(cGrau);
    QPainterPath pfeil;
    pfeil.moveTo(84, 70);
    pfeil.lineTo(92, 76);
    pfeil.lineTo(84, 82);
    pfeil.closeSubpath();
    p.drawPath(pfeil);
}

void Buchungszahlen(QPainter& p)
{
    // Heights are measured up from the axis at y 86, so the top of each bar is 86 minus its
    // height; bars are 14 wide and 19 apart.
    const qreal hoehe[] = {30, 54, 42, 68};
    const QColor farben[] = {cBlau, cGruen, cGelb, cRot};
    p.setPen(QPen(cGrau, 2));
    p.drawLine(QPointF(8, 86), QPointF(90, 86));
    p.drawLine(QPointF(8, 86), QPointF(8, 8));
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(farben[i]);
        p.drawRect(QRectF(16 + i * 19, 86 - hoehe[i], 14, hoehe[i]));
    }
}

void Rechner(QPainter& p)
{
    p.setPen(QPen(cGrau, 2));
    p.setBrush(QColor(60, 64, 72));
    p.drawRoundedRect(QRectF(18, 6, 60, 84), 8, 8);
    p.setBrush(QColor(200, 230, 200));
    p.drawRect(QRectF(26, 14, 44, 16));
    // A grid of four rows by three keys; only the bottom-right key (row 3, column 2) gets the
    // different colour.
    for (int z = 0; z < 4; ++z) {
        for (int s = 0; s < 3; ++s) {
            p.setPen(Qt::NoPen);
            p.setBrush(z == 3 && s == 2 ? QColor(240, 140, 40) : QColor(225, 225, 225));
            p.drawRoundedRect(QRectF(26 + s * 15, 36 + z * 13, 12, 10), 2, 2);
        }
    }
}

void Frei(QPainter& p)
{
    const QRectF r(12, 10, 72, 76);
    Blatt(p, r, cRot);
    p.setPen(cGruen);
    QFont f;
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    // The text rectangle skips the 18-pixel header, so the digit is centred in the white part of
    // the sheet.
    p.drawText(r.adjusted(0, 18, 0, 0), Qt::AlignCenter, QStringLiteral("1"));
    p.setPen(QPen(cGruen, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(52, 70), QPointF(60, 78));
    p.drawLine(QPointF(60, 78), QPointF(78, 58));
}

void Delay(QPainter& p)
{
    // A red-rimmed clock with a red badge at its lower right that holds a white exclamation mark.
    Uhr(p, QRectF(10, 10, 64, 64), cRot);
    p.setPen(Qt::NoPen);
    p.setBrush(cRot);
    p.drawEllipse(QRectF(62, 62, 28, 28));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(76, 68), QPointF(76, 78));
    p.drawPoint(QPointF(76, 85));
}

using TZeichner = std::function<void(QPainter&)>;

// A function-local static, built on the first call and then shared. Every key is lower case
// because Bild lower-cases the name before the lookup.
const std::map<QString, TZeichner>& Zeichner()
{
    static const std::map<QString, TZeichner> z = {
        {QStringLiteral("geburtstagicon.jpg"), Geburtstag},
        {QStringLiteral("umlauf.png"), Umlauf},
        {QStringLiteral("lay1.png"), [](QPainter& p) { Layover(p, 0); }},
        {QStringLiteral("lay2.png"), [](QPainter& p) { Layover(p, 1); }},
        {QStringLiteral("lay3.png"), [](QPainter& p) { Layover(p, 2); }},
        {QStringLiteral("landung.png"), Landung},
        {QStringLiteral("hinweis.png"), Hinweis},
        {QStringLiteral("abanzeiten_3.png"), Abanzeiten},
        {QStringLiteral("buchungszahlen.png"), Buchungszahlen},
        {QStringLiteral("calculator.png"), Rechner},
        {QStringLiteral("datum_frei_1.png"), Frei},
        {QStringLiteral("delay.png"), Delay},
    };
    return z;
}

}   // namespace

QStringList TTipBilder::Namen()
{
    // Some names keep mixed case but still resolve, since Bild lower-cases them: "Lay1.png" finds
    // "lay1.png".
    return {QStringLiteral("geburtstagicon.jpg"), QStringLiteral("umlauf.png"),     QStringLiteral("Lay1.png"),
            QStringLiteral("Lay2.png"),           QStringLiteral("Lay3.png"),       QStringLiteral("landung.png"),
            QStringLiteral("hinweis.png"),        QStringLiteral("abanzeiten_3.png"), QStringLiteral("buchungszahlen.png"),
            QStringLiteral("calculator.png"),     QStringLiteral("Datum_Frei_1.png"), QStringLiteral("delay.png")};
}

QImage TTipBilder::Bild(const QString& aName)
{
    // Spaces around the name and its letter case are ignored, so " Delay.PNG " draws the delay
    // picture. An unknown name returns a null QImage.
    const auto it = Zeichner().find(aName.trimmed().toLower());
    if (it == Zeichner().end())
        return {};
    QImage bild(cGross, cGross, QImage::Format_ARGB32_Premultiplied);
    // The image starts fully transparent, so areas a painter leaves untouched stay see-through.
    bild.fill(Qt::transparent);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    it->second(p);
    // The painter is ended before the image is returned, so all drawing on it is finished.
    p.end();
    return bild;
}
