/*
 * Builds one section as a title, a word-wrapped description and a tag panel without a layout.
 * AddTag places an icon and a label for each tag by hand, with row i at (i-1) times the DPI-scaled
 * row height. SetSection fills the title and description and adds the tags numbered from 1. The
 * tag panel's fixed height grows with each row, and resizeEvent stretches the labels to the
 * panel's width. Texts pass through DecodeInfo, and where rich text is used they are HTML-escaped
 * as well.
 */
#include "ui/FrameLaySec.h"

#include "core/RepositoryLayover.h"
#include "model/APILayover.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

TFrameLaySec::TFrameLaySec(QWidget* parent) : QWidget(parent)
{
    // Flat on purpose: a document has hundreds of these rows, and every
    // further panel costs its share of building and laying out.
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 2, 4, 0);
    l->setSpacing(3);
    FTitle = new QLabel(this);
    FTitle->setObjectName(QStringLiteral("Title"));
    FTitle->setTextFormat(Qt::PlainText);
    QFont f = FTitle->font();
    f.setBold(true);
    FTitle->setFont(f);
    l->addWidget(FTitle);
    FDescription = new QLabel(this);
    FDescription->setObjectName(QStringLiteral("description"));
    FDescription->setTextFormat(Qt::PlainText);
    FDescription->setWordWrap(true);
    l->addWidget(FDescription);
    FPanelTags = new QWidget(this);
    FPanelTags->setObjectName(QStringLiteral("sPanelTags"));
    // The panel has no height until the first tag arrives.
    FPanelTags->setFixedHeight(0);
    l->addWidget(FPanelTags);
}

int TFrameLaySec::TagImageIndex(const QString& aKey)
{
    static const struct {
        const char* Key;
        int Index;
    } icons[] = {{"cellphone", 0}, {"card_payment", 1}, {"adr", 2}, {"phone", 3}, {"openingtimes", 4}, {"mail", 6}};
    for (const auto& i : icons)
        if (aKey == QLatin1String(i.Key))
            return i.Index;
    return -1;
}

QString TFrameLaySec::AnzeigeHtml(const QString& aText)
{
    return TRepositoryLayover::DecodeInfo(aText).toHtmlEscaped();
}

QPixmap TFrameLaySec::TagIcon(int aIndex)
{
    // Each icon is drawn on first use and cached by index. An index outside 0..6 gets a fresh
    // transparent pixmap, which is never cached.
    static QPixmap vorrat[7];
    if (aIndex >= 0 && aIndex <= 6 && !vorrat[aIndex].isNull())
        return vorrat[aIndex];
    // Small drawn marks: the program ships no picture files for them.
    static const char* const zeichen[] = {"H", "€", "A", "T", "Ö", "", "@"};
    static const QColor farben[] = {QColor(0x2e, 0x7d, 0x32), QColor(0x6a, 0x1b, 0x9a), QColor(0xc6, 0x28, 0x28),
                                    QColor(0x15, 0x65, 0xc0), QColor(0xef, 0x6c, 0x00), Qt::gray,
                                    QColor(0x00, 0x83, 0x8f)};
    // 16×16 px: a filled circle in the index's colour with a white bold sign, 10 px high, centred
    // on it.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    if (aIndex < 0 || aIndex > 6)
        return p;
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(farben[aIndex]);
    g.setPen(Qt::NoPen);
    g.drawEllipse(0, 0, 16, 16);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPixelSize(10);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(zeichen[aIndex]));
    g.end();
    vorrat[aIndex] = p;
    return p;
}

int TFrameLaySec::Zeilenhoehe() const
{
    // 22 px at 96 DPI, scaled with the DPI: 144 DPI gives 33.
    return qRound(22 * logicalDpiY() / 96.0);
}

void TFrameLaySec::SetSection(const TSectionsClass& aSection)
{
    FTitle->setText(TRepositoryLayover::DecodeInfo(aSection.title));
    // Rich text only where the frame adds its own line breaks; the text
    // itself is escaped, so that only those breaks are markup.
    if (aSection.description.contains(QLatin1String("/n"))) {
        QString beschreibung = AnzeigeHtml(aSection.description);
        // Escaping first keeps "<" and "&" from the text as plain text; the replace then adds the
        // only tags. For example, "a<b/nc" becomes "a&lt;b<br>c".
        beschreibung.replace(QStringLiteral("/n"), QStringLiteral("<br>"));
        FDescription->setTextFormat(Qt::RichText);
        FDescription->setText(beschreibung);
    } else {
        FDescription->setTextFormat(Qt::PlainText);
        FDescription->setText(TRepositoryLayover::DecodeInfo(aSection.description));
    }
    // Tags are numbered from 1, and the number decides each tag's row in the panel.
    int i = 0;
    for (const auto& tag : aSection.tags)
        AddTag(tag->key, ++i, tag->value);
    ResizePanels();
}

void TFrameLaySec::AddTag(const QString& aKey, int i, const QString& aValue)
{
    const int h = Zeilenhoehe();
    // FTags keeps the highest row number added so far.
    FTags = qMax(FTags, i);
    // Example with h 22: tag 2 makes the panel 56 high and sits at y 22, with its icon at 28 and
    // its label at 30.
    FPanelTags->setFixedHeight(i * h + 12);
    const int y = h * (i - 1);
    const int icon = TagImageIndex(aKey);
    if (icon >= 0) {
        auto* bild = new QLabel(FPanelTags);
        // Names such as "I2phone" and "L2phone". resizeEvent finds the labels by their leading L.
        bild->setObjectName(QStringLiteral("I%1%2").arg(i).arg(aKey));
        bild->setPixmap(TagIcon(icon));
        bild->setProperty("imageIndex", icon);
        bild->setGeometry(15, y + 6, 16, 16);
        bild->show();
    }
    auto* label = new QLabel(FPanelTags);
    label->setObjectName(QStringLiteral("L%1%2").arg(i).arg(aKey));
    if (aKey == QLatin1String("name")) {
        label->setTextFormat(Qt::RichText);
        label->setText(QStringLiteral("<b>") + AnzeigeHtml(aValue) + QStringLiteral("</b>"));
    } else {
        label->setTextFormat(Qt::PlainText);
        label->setText(TRepositoryLayover::DecodeInfo(aValue));
    }
    const int links = icon >= 0 ? 35 : 15;
    // The width comes from the panel's present width and is never negative. resizeEvent corrects
    // it once the panel has been laid out.
    label->setGeometry(links, y + 8, qMax(0, FPanelTags->width() - links), h);
    label->show();
    ResizePanels();
}

void TFrameLaySec::ResizePanels()
{
    // A height under 20, such as the constructor's 0, stays 0. updateGeometry lets the parent
    // layout pick up the new size.
    if (FPanelTags->maximumHeight() < 20)
        FPanelTags->setFixedHeight(0);
    updateGeometry();
}

void TFrameLaySec::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Only direct children whose names start with L are resized, so the icons keep their 16 px.
    for (QLabel* l : FPanelTags->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->objectName().startsWith(QLatin1Char('L')))
            l->resize(qMax(0, FPanelTags->width() - l->x()), l->height());
}
