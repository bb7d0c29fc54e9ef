/*
 * Builds one entry as two stacked parts: a bar with a painted gradient that holds the bold
 * category name, the star rating and the rating count, and a content panel below it. SetEntry
 * fills the bar and adds one section frame for each section of the entry to the content panel,
 * after whatever the panel already holds.
 */
#include "ui/FrameLayEntry.h"

#include "core/RepositoryLayover.h"
#include "model/APILayover.h"
#include "ui/FrameLaySec.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The category's bar: a gradient painted here, since a style sheet per
// entry would cost every one of its labels a style pass.
class TVerlaufPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The gradient runs left to right across the current width. It is rebuilt on every paint,
        // so it follows resizes.
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
        g.setColorAt(1, QColor(0x9d, 0xc3, 0xe6));
        p.fillRect(rect(), g);
    }
};

}   // namespace

TFrameLayEntry::TFrameLayEntry(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    auto* panelCategory = new TVerlaufPanel(this);
    panelCategory->setObjectName(QStringLiteral("PanelCategory"));
    // Gives white text on the dark bar. The palette passes on to the labels created inside the
    // panel.
    QPalette weiss = panelCategory->palette();
    weiss.setColor(QPalette::WindowText, Qt::white);
    panelCategory->setPalette(weiss);
    auto* kl = new QHBoxLayout(panelCategory);
    kl->setContentsMargins(8, 4, 8, 4);
    FCategorie = new QLabel(panelCategory);
    FCategorie->setObjectName(QStringLiteral("Categorie"));
    FCategorie->setTextFormat(Qt::PlainText);
    QFont f = FCategorie->font();
    f.setBold(true);
    FCategorie->setFont(f);
    kl->addWidget(FCategorie);
    kl->addStretch();
    FRating = new QLabel(panelCategory);
    FRating->setObjectName(QStringLiteral("Rating"));
    kl->addWidget(FRating);
    // Starts as "(0)". SetEntry hides both rating and count when the entry has no ratings.
    FRatingCount = new QLabel(QStringLiteral("(0)"), panelCategory);
    FRatingCount->setObjectName(QStringLiteral("RatingCount"));
    kl->addWidget(FRatingCount);
    l->addWidget(panelCategory);

    FPanelContent = new QWidget(this);
    FPanelContent->setObjectName(QStringLiteral("PanelContent"));
    auto* cl = new QVBoxLayout(FPanelContent);
    cl->setContentsMargins(20, 5, 10, 0);
    cl->setSpacing(5);
    l->addWidget(FPanelContent);
}

QString TFrameLayEntry::Sterne(int n)
{
    // Clamped to 0..5: 3 gives three filled and two empty stars, 7 gives five filled stars, and -1
    // gives five empty ones.
    n = qBound(0, n, 5);
    return QString(n, QChar(0x2605)) + QString(5 - n, QChar(0x2606));
}

void TFrameLayEntry::SetEntry(const TEntryClass& aEntry)
{
    FCategorie->setText(TRepositoryLayover::DecodeInfo(aEntry.category));
    const bool bewertet = aEntry.ratingCount > 0;
    FRating->setVisible(bewertet);
    FRatingCount->setVisible(bewertet);
    if (bewertet) {
        // Rating and count are truncated, not rounded, so a rating of 4.9 gives four stars.
        const int sterne = static_cast<int>(std::trunc(aEntry.rating));
        FRatingCount->setText(QStringLiteral("(%1)").arg(static_cast<qint64>(std::trunc(aEntry.ratingCount))));
        FRating->setText(Sterne(sterne));
        // The star count is also kept as a widget property, beside the star text.
        FRating->setProperty("imageIndex", sterne);
    }
    int n = 0;
    for (const auto& sec : aEntry.sections) {
        auto* s = new TFrameLaySec(FPanelContent);
        // Sections are named S0, S1 and so on, in document order.
        s->setObjectName(QStringLiteral("S%1").arg(n++));
        s->SetSection(*sec);
        FPanelContent->layout()->addWidget(s);
    }
}
