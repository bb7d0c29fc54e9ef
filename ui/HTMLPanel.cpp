/*
 * Paints a rounded panel with a bold caption and a mini-HTML body drawn by TMiniHTML. Setters
 * store the value and schedule a repaint, but the height setter resizes at once and signals
 * HoeheGeaendert so the owner can re-place the panel.
 */
#include "ui/HTMLPanel.h"

#include "ui/MiniHTML.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

THTMLPanel::THTMLPanel(const QString& caption, QWidget* parent)
    : QWidget(parent)
    , m_caption(caption)
{
    const QPalette pal = palette();
    Farbe = pal.color(QPalette::Window);
    GradientEnde = Farbe;
    MirrorFarbe = Farbe;
    MirrorEnde = Farbe;
    HtmlFontFarbe = pal.color(QPalette::WindowText);
}

void THTMLPanel::SetCaption(const QString& value)
{
    m_caption = value;
    update();
}

void THTMLPanel::SetHtml(const QString& value)
{
    m_html = value;
    update();
}

void THTMLPanel::SetPanelHeight(int value)
{
    // Zero, negative or unchanged heights are ignored, so a bound height of 0 keeps the laid-out
    // size and fires no signal.
    if (value <= 0 || value == height())
        return;
    resize(width(), value);
    Q_EMIT HoeheGeaendert();
}

void THTMLPanel::SetTitleFontSize(int value)
{
    m_titleSize = value;
    update();
}

void THTMLPanel::SetHtmlFontSize(int value)
{
    m_htmlSize = value;
    update();
}

void THTMLPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, so antialiasing keeps it
    // sharp.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath rund;
    rund.addRoundedRect(r, 8, 8);
    p.setClipPath(rund);
    // With the mirror the split lies halfway: a height of 100 gives r from 0.5 to 99.5 and mitte
    // 50. Without it, the upper gradient reaches the bottom.
    const qreal mitte = Mirror ? r.top() + r.height() / 2 : r.bottom();
    QLinearGradient oben(r.topLeft(), QPointF(r.left(), mitte));
    oben.setColorAt(0, Farbe);
    oben.setColorAt(1, GradientEnde);
    p.fillRect(QRectF(r.topLeft(), QPointF(r.right(), mitte)), oben);
    if (Mirror) {
        QLinearGradient unten(QPointF(r.left(), mitte), r.bottomLeft());
        unten.setColorAt(0, MirrorFarbe);
        unten.setColorAt(1, MirrorEnde);
        p.fillRect(QRectF(QPointF(r.left(), mitte), r.bottomRight()), unten);
    }
    // Clipping is switched off first, or the clip path would cut away the outer half of the
    // outline.
    p.setClipping(false);
    p.setPen(QPen(HtmlFontFarbe.lighter(160), 1));
    p.drawPath(rund);

    QFont titel(QStringLiteral("Tahoma"));
    titel.setBold(true);
    titel.setPointSize(m_titleSize);
    p.setFont(titel);
    p.setPen(HtmlFontFarbe);
    const int titelHoehe = QFontMetrics(titel).height() + 6;
    p.drawText(QRect(10, 3, width() - 20, titelHoehe),
               Qt::AlignVCenter | (CaptionZentriert ? Qt::AlignHCenter : Qt::AlignLeft), m_caption);

    QFont body = font();
    body.setPointSize(m_htmlSize);
    // The body is clipped below the title and 4 pixels inside the edges, so long text cannot draw
    // over the caption or the border.
    p.setClipRect(rect().adjusted(4, titelHoehe, -4, -4));
    TMiniHTML::Zeichne(p, 10, titelHoehe + 4, m_html, body, HtmlFontFarbe, Zeilenhoehe);
}
