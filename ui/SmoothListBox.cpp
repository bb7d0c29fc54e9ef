/*
 * Draws a scrollable list of rows grouped under category sections, with a gradient header band
 * above the viewport and an optional footer band below it. Layout flattens categories and items
 * into m_zeilen, a vector of rows with content Y and height in ascending Y order. Painting, hit
 * testing, scrolling to a row and arrow-key stepping all read that vector against the vertical
 * scroll bar's value. Every mutator calls Layout, which does nothing while a BeginUpdate is open,
 * so each batch needs its matching EndUpdate. Band texts and item notes pass through NachQtHtml
 * before TMiniHTML draws them.
 */
#include "ui/SmoothListBox.h"

#include "ui/MiniHTML.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>

#include <algorithm>

namespace {

// Height of the header and footer bands; PlaceBands reserves it as viewport margin, so rows never
// scroll under a band.
constexpr int cBandHoehe = 24;
// Horizontal inset for band text, section titles and the item's info text.
constexpr int cRand = 4;
// Line height handed to TMiniHTML, and the height of an item's caption box.
constexpr int cZeilenHoehe = 16;

// Each paint derives its font from the widget font and changes only size and weight, so a font set
// on the widget still carries through.
QFont SchriftMit(const QFont& basis, int punkte, bool fett)
{
    QFont f = basis;
    f.setPointSize(punkte);
    f.setBold(fett);
    return f;
}

// Top-to-bottom gradient over r, shared by the bands and the sections so they look alike.
void Verlauf(QPainter& p, const QRect& r, const QColor& start, const QColor& ende)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, start);
    g.setColorAt(1, ende);
    p.fillRect(r, g);
}

}   // namespace

// Header and footer: a gradient band with one line of markup.
class TSmoothListBox::TBand : public QWidget {
public:
    // The owner is both the Qt parent and the source of the colours the band paints with.
    explicit TBand(TSmoothListBox* owner) : QWidget(owner), m_owner(owner) { }
    QString Text;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        Verlauf(p, rect(), m_owner->m_start, m_owner->m_ende);
        p.setClipRect(rect());
        // Markup starts cRand in and 3 pixels down, in regular 9 pt and the header font colour;
        // the clip keeps a long line inside the band.
        TMiniHTML::Zeichne(p, cRand, 3, NachQtHtml(Text), SchriftMit(font(), 9, false), m_owner->m_headerFont,
                           cZeilenHoehe);
    }

private:
    TSmoothListBox* m_owner;
};

TSmoothListBox::TSmoothListBox(QWidget* parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("FlugbuchList"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One arrow step of the scroll bar moves one section height, 20 pixels.
    verticalScrollBar()->setSingleStep(SectionHeight);
    m_header = new TBand(this);
    m_footer = new TBand(this);
    // Hidden until SetFooterText gets a non-empty text, so PlaceBands leaves no bottom margin for
    // it.
    m_footer->hide();
    // Needs both bands to exist, because it reads the footer's visibility.
    PlaceBands();
    // Swiping over the rows scrolls them on a touch screen.
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
}

TSmoothListBox::~TSmoothListBox() = default;

// Each <font ...> opening tag becomes a <span style> of CSS, while the text between tags is copied
// unchanged; afterwards every </font> becomes </span>. size="10" gives font-size:10pt, bgcolor,
// color and face map likewise, joined by "; ". Names are compared in lower case, other attributes
// are dropped, and only values in double quotes are found, so a tag with none gives an empty
// style.
QString TSmoothListBox::NachQtHtml(const QString& aMarkup)
{
    // Static, so the expressions are built only on the first call.
    static const QRegularExpression font(QStringLiteral("<font\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribut(QStringLiteral("(\\w+)\\s*=\\s*\"([^\"]*)\""));
    static const QRegularExpression ende(QStringLiteral("</font\\s*>"), QRegularExpression::CaseInsensitiveOption);
    QString s;
    qsizetype pos = 0;
    auto it = font.globalMatch(aMarkup);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Text between the previous tag's end and this tag.
        s += aMarkup.mid(pos, m.capturedStart() - pos);
        QStringList stil;
        auto at = attribut.globalMatch(m.captured(1));
        while (at.hasNext()) {
            const QRegularExpressionMatch a = at.next();
            const QString name = a.captured(1).toLower();
            const QString wert = a.captured(2).trimmed();
            if (name == QLatin1String("size"))
                stil << QStringLiteral("font-size:%1pt").arg(wert);
            else if (name == QLatin1String("bgcolor"))
                stil << QStringLiteral("background-color:%1").arg(wert);
            else if (name == QLatin1String("color"))
                stil << QStringLiteral("color:%1").arg(wert);
            else if (name == QLatin1String("face"))
                stil << QStringLiteral("font-family:'%1'").arg(wert);
        }
        s += QStringLiteral("<span style=\"") + stil.join(QStringLiteral("; ")) + QStringLiteral("\">");
        pos = m.capturedEnd();
    }
    // Whatever follows the last opening tag.
    s += aMarkup.mid(pos);
    s.replace(ende, QStringLiteral("</span>"));
    return s;
}

void TSmoothListBox::BeginUpdate()
{
    // A counter, so nested pairs work and only the outermost EndUpdate lays out.
    ++m_update;
}

void TSmoothListBox::EndUpdate()
{
    // An EndUpdate with no open BeginUpdate is ignored rather than driving the counter negative.
    if (m_update > 0 && --m_update == 0) {
        Layout();
        viewport()->update();
    }
}

void TSmoothListBox::Clear()
{
    m_items.clear();
    m_categories.clear();
    // The old indices no longer exist.
    m_selected = -1;
    Layout();
}

void TSmoothListBox::AddCategory(const QString& aText, int aID)
{
    m_categories.append({aText, aID});
    Layout();
}

int TSmoothListBox::AddItem(const TSmoothListBoxItem& aItem)
{
    m_items.push_back(aItem);
    Layout();
    // The index into m_items, which follows insertion order, not the row's place on screen.
    return Count() - 1;
}

// Each category in order gets a section row, then every item whose CategoryID matches it, in
// insertion order; items matching no category follow the last section. With categories 1 and 2,
// A(cat 2, height 40) and B(cat 9, height 25): section 1 at Y 0, section 2 at 20, A at 40, B at
// 80, total 105. ZeileBei relies on this ascending Y order.
void TSmoothListBox::Layout()
{
    if (m_update > 0)
        return;
    m_zeilen.clear();
    int y = 0;
    std::vector<bool> gesetzt(m_items.size(), false);
    for (int c = 0; c < m_categories.size(); ++c) {
        m_zeilen.push_back({true, c, y, SectionHeight});
        y += SectionHeight;
        for (size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].CategoryID != m_categories.at(c).ID)
                continue;
            // A height of 0 or less still takes one pixel.
            const int h = std::max(m_items[i].Height, 1);
            m_zeilen.push_back({false, int(i), y, h});
            y += h;
            gesetzt[i] = true;
        }
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (gesetzt[i])
            continue;
        const int h = std::max(m_items[i].Height, 1);
        m_zeilen.push_back({false, int(i), y, h});
        y += h;
    }
    m_hoehe = y;
    verticalScrollBar()->setPageStep(viewport()->height());
    // The scroll limit is the content height minus the viewport height, and 0 when everything
    // fits.
    verticalScrollBar()->setRange(0, std::max(0, m_hoehe - viewport()->height()));
    viewport()->update();
}

// The header takes the top cBandHoehe of the contents rectangle and the footer the bottom, only
// when visible; the viewport margins match, so the viewport lies between them.
void TSmoothListBox::PlaceBands()
{
    const QRect r = contentsRect();
    const int unten = m_footer->isVisible() ? cBandHoehe : 0;
    setViewportMargins(0, cBandHoehe, 0, unten);
    m_header->setGeometry(r.left(), r.top(), r.width(), cBandHoehe);
    // bottom() is inclusive, hence the +1.
    m_footer->setGeometry(r.left(), r.bottom() + 1 - unten, r.width(), unten);
}

void TSmoothListBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The bands come first so the viewport has its final height before Layout uses it for page
    // step and range.
    PlaceBands();
    Layout();
}

void TSmoothListBox::SetHeaderText(const QString& aText)
{
    m_header->Text = aText;
    m_header->update();
}

void TSmoothListBox::SetFooterText(const QString& aText)
{
    m_footer->Text = aText;
    // Visibility follows the text; PlaceBands then changes the bottom margin to match.
    m_footer->setVisible(!aText.isEmpty());
    PlaceBands();
    m_footer->update();
}

QString TSmoothListBox::HeaderText() const
{
    return m_header->Text;
}

QString TSmoothListBox::FooterText() const
{
    return m_footer->Text;
}

void TSmoothListBox::SetColors(const QColor& aGradientStart, const QColor& aGradientEnd, const QColor& aListColor,
                               const QColor& aItemColor, const QColor& aHeaderFontColor)
{
    m_start = aGradientStart;
    m_ende = aGradientEnd;
    m_listColor = aListColor;
    m_itemColor = aItemColor;
    m_headerFont = aHeaderFontColor;
    m_header->update();
    m_footer->update();
    viewport()->update();
}

// y is in content coordinates. upper_bound finds the first row starting after y, and the row
// before it is the only candidate. With rows at Y 0 (H 20) and Y 20 (H 40), y = 25 lands past the
// end, and the row at 20 holds it since 25 < 60. Null above the first row or below the last.
const TSmoothListBox::TZeile* TSmoothListBox::ZeileBei(int y) const
{
    const auto it = std::upper_bound(m_zeilen.begin(), m_zeilen.end(), y,
                                     [](int v, const TZeile& z) { return v < z.Y; });
    if (it == m_zeilen.begin())
        return nullptr;
    const TZeile& z = *(it - 1);
    return y < z.Y + z.H ? &z : nullptr;
}

const TSmoothListBox::TZeile* TSmoothListBox::ZeileVonItem(int aIndex) const
{
    // Linear scan; the first item row with that index wins.
    for (const TZeile& z : m_zeilen) {
        if (!z.Section && z.Index == aIndex)
            return &z;
    }
    return nullptr;
}

QRect TSmoothListBox::ItemRect(int aIndex) const
{
    const TZeile* z = ZeileVonItem(aIndex);
    if (!z)
        return {};
    // Content Y minus the scroll value gives viewport coordinates.
    return QRect(0, z->Y - verticalScrollBar()->value(), viewport()->width(), z->H);
}

QRect TSmoothListBox::SectionRect(int aID) const
{
    for (const TZeile& z : m_zeilen) {
        if (z.Section && m_categories.at(z.Index).ID == aID)
            return QRect(0, z.Y - verticalScrollBar()->value(), viewport()->width(), z.H);
    }
    return {};
}

int TSmoothListBox::TopItemIndex() const
{
    // The scroll value is the content y shown at the viewport's top edge.
    const TZeile* z = ZeileBei(verticalScrollBar()->value());
    return z && !z->Section ? z->Index : -1;
}

bool TSmoothListBox::Waehlbar(int aIndex) const
{
    // Only rows taller than one pixel; filler rows of height 1 or less are skipped.
    return aIndex >= 0 && aIndex < Count() && m_items[size_t(aIndex)].Height > 1;
}

// Scrolls only as far as needed: a row above the view is aligned to its top, one below it to its
// bottom. ItemSelected is emitted even when the row was already selected.
void TSmoothListBox::SetSelectedItemIndex(int aIndex)
{
    if (!Waehlbar(aIndex))
        return;
    m_selected = aIndex;
    if (const TZeile* z = ZeileVonItem(aIndex)) {
        QScrollBar* bar = verticalScrollBar();
        if (z->Y < bar->value())
            bar->setValue(z->Y);
        else if (z->Y + z->H > bar->value() + viewport()->height())
            bar->setValue(z->Y + z->H - viewport()->height());
    }
    viewport()->update();
    Q_EMIT ItemSelected(aIndex);
}

void TSmoothListBox::FocusCategory(int aID)
{
    for (const TZeile& z : m_zeilen) {
        if (z.Section && m_categories.at(z.Index).ID == aID) {
            // The scroll bar keeps the value within its range, so a late section may stop short of
            // the top.
            verticalScrollBar()->setValue(z.Y);
            return;
        }
    }
}

// The exposed rectangle gets the list colour, then only rows crossing it are painted, each clipped
// to its own rectangle with the painter state saved, so no font or pen leaks into the next row.
void TSmoothListBox::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    p.fillRect(event->rect(), m_listColor);
    const int oben = verticalScrollBar()->value();
    const int breite = viewport()->width();
    for (const TZeile& z : m_zeilen) {
        const QRect r(0, z.Y - oben, breite, z.H);
        if (r.bottom() < event->rect().top() || r.top() > event->rect().bottom())
            continue;
        p.save();
        p.setClipRect(r);
        if (z.Section)
            PaintSection(p, r, z.Index);
        else
            PaintItem(p, r, z.Index);
        p.restore();
    }
}

void TSmoothListBox::PaintSection(QPainter& p, const QRect& r, int aCategory) const
{
    Verlauf(p, r, m_start, m_ende);
    // Section titles use bold 9 pt, vertically centred.
    p.setFont(SchriftMit(font(), 9, true));
    p.setPen(m_headerFont);
    p.drawText(r.adjusted(cRand, 0, -cRand, 0), Qt::AlignLeft | Qt::AlignVCenter, m_categories.at(aCategory).Text);
}

void TSmoothListBox::PaintItem(QPainter& p, const QRect& r, int aIndex) const
{
    const TSmoothListBoxItem& item = m_items[size_t(aIndex)];
    const bool gewaehlt = aIndex == m_selected;
    // The selected row uses the palette highlight.
    const QColor grund = gewaehlt ? palette().color(QPalette::Active, QPalette::Highlight) : m_itemColor;
    p.fillRect(r, grund);
    // Filler rows get only their background.
    if (item.Height <= 1)
        return;
    const QColor schrift = gewaehlt ? palette().color(QPalette::Active, QPalette::HighlightedText)
                                    : palette().color(QPalette::Active, QPalette::Text);
    // Separator along the row's bottom in a darkened gradient end colour.
    p.setPen(m_ende.darker(115));
    p.drawLine(r.bottomLeft(), r.bottomRight());

    p.setPen(schrift);
    // The caption keeps to its column, left of the note's first indent: a
    // long one is written smaller before it is cut.
    const QRect caption(r.left() + 2, r.top() + 2, std::max(item.Indent - 3, 10), cZeilenHoehe);
    int punkte = 9;
    p.setFont(SchriftMit(font(), punkte, true));
    // Steps down from 9 to 6 points until the caption fits; what still doesn't fit is elided.
    while (punkte > 6 && p.fontMetrics().horizontalAdvance(item.Caption) > caption.width())
        p.setFont(SchriftMit(font(), --punkte, true));
    p.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(item.Caption, Qt::ElideRight, caption.width()));
    if (!item.Info.isEmpty()) {
        p.setFont(SchriftMit(font(), 7, false));
        // Info sits in the top-right corner in 7 pt.
        p.drawText(r.adjusted(cRand, 2, -cRand, -2), Qt::AlignRight | Qt::AlignTop, item.Info);
    }
    if (!item.Notes.isEmpty())
        TMiniHTML::Zeichne(p, r.left() + item.Indent, r.top() + 2, NachQtHtml(item.Notes),
                           SchriftMit(font(), 9, false), schrift, cZeilenHoehe);
}

void TSmoothListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Viewport y plus the scroll value gives content y; a press on a section selects nothing.
        const TZeile* z = ZeileBei(event->position().toPoint().y() + verticalScrollBar()->value());
        if (z && !z->Section)
            SetSelectedItemIndex(z->Index);
    }
    QAbstractScrollArea::mousePressEvent(event);
}

// Keys other than Up and Down go to the base class. The display order of selectable items is
// built; with no selection, Down takes the first and Up the last, otherwise the position steps and
// is clamped, so there is no wrap. With order [3, 0, 5] and 5 selected, Down clamps to 5 again and
// nothing is emitted.
void TSmoothListBox::keyPressEvent(QKeyEvent* event)
{
    const int schritt = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (schritt == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // In the order shown, which is that of the sections.
    std::vector<int> folge;
    for (const TZeile& z : m_zeilen) {
        if (!z.Section && Waehlbar(z.Index))
            folge.push_back(z.Index);
    }
    if (folge.empty())
        return;
    const auto it = std::find(folge.begin(), folge.end(), m_selected);
    int pos = it == folge.end() ? (schritt > 0 ? 0 : int(folge.size()) - 1) : int(it - folge.begin()) + schritt;
    pos = std::clamp(pos, 0, int(folge.size()) - 1);
    if (folge[size_t(pos)] != m_selected)
        SetSelectedItemIndex(folge[size_t(pos)]);
}
