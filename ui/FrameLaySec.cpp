#include "ui/FrameLaySec.h"

#include "core/RepositoryLayover.h"
#include "model/APILayover.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

TFrameLaySec::TFrameLaySec(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* panelTitle = new QWidget(this);
    panelTitle->setObjectName(QStringLiteral("PanelTitle"));
    auto* tl = new QHBoxLayout(panelTitle);
    tl->setContentsMargins(4, 2, 4, 2);
    FTitle = new QLabel(panelTitle);
    FTitle->setObjectName(QStringLiteral("Title"));
    FTitle->setTextFormat(Qt::PlainText);
    QFont f = FTitle->font();
    f.setBold(true);
    FTitle->setFont(f);
    tl->addWidget(FTitle);
    l->addWidget(panelTitle);

    auto* panelDescription = new QWidget(this);
    panelDescription->setObjectName(QStringLiteral("sPanelDescription"));
    auto* dl = new QVBoxLayout(panelDescription);
    dl->setContentsMargins(4, 3, 4, 3);
    FDescription = new QLabel(panelDescription);
    FDescription->setObjectName(QStringLiteral("description"));
    FDescription->setTextFormat(Qt::RichText);
    FDescription->setWordWrap(true);
    dl->addWidget(FDescription);
    l->addWidget(panelDescription);

    FPanelTags = new QWidget(this);
    FPanelTags->setObjectName(QStringLiteral("sPanelTags"));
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
    // Small drawn marks: the program ships no picture files for them.
    static const char* const zeichen[] = {"H", "€", "A", "T", "Ö", "", "@"};
    static const QColor farben[] = {QColor(0x2e, 0x7d, 0x32), QColor(0x6a, 0x1b, 0x9a), QColor(0xc6, 0x28, 0x28),
                                    QColor(0x15, 0x65, 0xc0), QColor(0xef, 0x6c, 0x00), Qt::gray,
                                    QColor(0x00, 0x83, 0x8f)};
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
    return p;
}

int TFrameLaySec::Zeilenhoehe() const
{
    return qRound(22 * logicalDpiY() / 96.0);
}

void TFrameLaySec::SetSection(const TSectionsClass& aSection)
{
    FTitle->setText(TRepositoryLayover::DecodeInfo(aSection.title));
    QString beschreibung = AnzeigeHtml(aSection.description);
    beschreibung.replace(QStringLiteral("/n"), QStringLiteral("<br>"));
    FDescription->setText(beschreibung);
    int i = 0;
    for (const auto& tag : aSection.tags)
        AddTag(tag->key, ++i, tag->value);
    ResizePanels();
}

void TFrameLaySec::AddTag(const QString& aKey, int i, const QString& aValue)
{
    const int h = Zeilenhoehe();
    FTags = qMax(FTags, i);
    FPanelTags->setFixedHeight(i * h + 12);
    const int y = h * (i - 1);
    const int icon = TagImageIndex(aKey);
    if (icon >= 0) {
        auto* bild = new QLabel(FPanelTags);
        bild->setObjectName(QStringLiteral("I%1%2").arg(i).arg(aKey));
        bild->setPixmap(TagIcon(icon));
        bild->setProperty("imageIndex", icon);
        bild->setGeometry(15, y + 6, 16, 16);
        bild->show();
    }
    auto* label = new QLabel(FPanelTags);
    label->setObjectName(QStringLiteral("L%1%2").arg(i).arg(aKey));
    label->setTextFormat(Qt::RichText);
    const QString text = AnzeigeHtml(aValue);
    label->setText(aKey == QLatin1String("name") ? QStringLiteral("<b>") + text + QStringLiteral("</b>") : text);
    const int links = icon >= 0 ? 35 : 15;
    label->setGeometry(links, y + 8, qMax(0, FPanelTags->width() - links), h);
    label->show();
    ResizePanels();
}

void TFrameLaySec::ResizePanels()
{
    if (FPanelTags->maximumHeight() < 20)
        FPanelTags->setFixedHeight(0);
    updateGeometry();
}

void TFrameLaySec::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    for (QLabel* l : FPanelTags->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->objectName().startsWith(QLatin1Char('L')))
            l->resize(qMax(0, FPanelTags->width() - l->x()), l->height());
}
