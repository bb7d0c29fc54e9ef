/*
 * Builds the detail tab: a 65-pixel block of value labels above a table view bound to
 * TDetailGridModel, whose cell painter splits a day row's tab-separated info text into three
 * labelled fields. Zeige shows a rotation: it fills the model first, then BesetzeTitel resets
 * colours, spans and column widths, and only then are the model's date spans set again and the
 * head labels copied. setUmlObj keeps an identity of the rotation given. While SetFolgtFlugbuch is
 * on, the reload subscription calls NeuLesen, which finds the rotation again by that identity and
 * either shows it or empties the frame.
 */
#include "ui/Detailframe.h"

#include "Framework/AlphaCellPainter.h"
#include "Framework/AlphaHeaderView.h"
#include "Framework/SkinFarben.h"
#include "ui/DetailGridModel.h"
#include "ui/ReloadAbo.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The cells of the skin; a day row's info cell shows its three fields
// ("FDZ :", "RZ :", "Spesen :") side by side at the top of the cell.
class TDetailPainter : public TAlphaCellPainter {
public:
    using TAlphaCellPainter::TAlphaCellPainter;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        // Only info cells whose text holds a tab are split: a day row's "10:25\t25:05\t12,00 €"
        // gives three fields. Every other cell is painted as usual.
        if (index.column() != TDetailGridModel::cInfo || !text.contains(QLatin1Char('\t'))) {
            TAlphaCellPainter::paint(painter, option, index);
            return;
        }
        // The cell's background as the row's empty flight-number cell paints it, without the text.
        TAlphaCellPainter::paint(painter, option, index.siblingAtColumn(TDetailGridModel::cFlugNr));
        const QStringList felder = text.split(QLatin1Char('\t'));
        // Offsets scale with the widget's logical DPI over 96; with no widget the factor is 1.0.
        const double dichte = option.widget ? option.widget->logicalDpiX() / 96.0 : 1.0;
        const char* namen[] = {"FDZ :", "RZ :", "Spesen :"};
        // The first field starts 50 pixels in at any density; the others scale. At 144 dpi (factor
        // 1.5) the offsets are 50, 202 and 330.
        const int abstand[] = {50, static_cast<int>(135 * dichte), static_cast<int>(220 * dichte)};
        // Saving and restoring keeps this pen change out of the cells painted later.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Text));
        for (int i = 0; i < 3 && i < felder.size(); ++i) {
            const QString feld = felder.at(i).trimmed();
            // An empty field draws no label, and the fields after it keep their fixed offsets.
            if (feld.isEmpty())
                continue;
            const QRect r = option.rect.adjusted(abstand[i], 2, 0, 0);
            painter->drawText(r, Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(namen[i]) + feld);
        }
        painter->restore();
    }
};

// Each value label starts as "---", as TDetailKopf's defaults do. The object name lets it be found
// by name.
QLabel* Wert(QWidget* parent, const char* name)
{
    auto* l = new QLabel(QStringLiteral("---"), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TDetailframe::TDetailframe(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Detailframe"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(this);
    top->setFixedHeight(65);
    auto* g = new QGridLayout(top);
    FUmlNr = Wert(top, "UmlNrLabel");
    FKopf = Wert(top, "Kopflabel");
    FBZW = Wert(top, "BZWLabel");
    FSpesen = Wert(top, "Spesenlabel");
    FBrief = Wert(top, "BriefLabel");
    g->addWidget(new QLabel(QStringLiteral("UmlNr :"), top), 0, 0);
    g->addWidget(FUmlNr, 0, 1);
    // The head label spans two rows because its text puts the start and the end on two lines.
    g->addWidget(FKopf, 0, 2, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("BZW :"), top), 0, 3);
    g->addWidget(FBZW, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("Spesen :"), top), 1, 3);
    g->addWidget(FSpesen, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Briefing :"), top), 1, 0);
    g->addWidget(FBrief, 1, 1);
    // Column 5 takes all extra width, so the label columns stay packed to the left.
    g->setColumnStretch(5, 1);
    layout->addWidget(top);

    FModel = new TDetailGridModel(this);
    FGrid = new QTableView(this);
    FGrid->setObjectName(QStringLiteral("Detailgrid"));
    FGrid->setHorizontalHeader(new TAlphaHeaderView(Qt::Horizontal, FGrid));
    FGrid->setModel(FModel);
    FGrid->verticalHeader()->hide();
    FGrid->verticalHeader()->setDefaultSectionSize(30);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    // A minimum of 0 lets the narrow widths set in BesetzeTitel take effect.
    FGrid->horizontalHeader()->setMinimumSectionSize(0);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setWordWrap(false);
    QFont font = FGrid->font();
    font.setPointSize(10);
    FGrid->setFont(font);
    new TDetailPainter(FGrid);
    layout->addWidget(FGrid, 1);
    // Sets widths for the empty model, so the columns are sized before any rotation is shown.
    BesetzeTitel();
}

void TDetailframe::BesetzeTitel()
{
    const TSkinFarben skin = TSkinFarben::Von(FGrid);
    FModel->SetFarben(QColorToWinColor(skin.Global), QColorToWinColor(skin.Edit));
    // The rows are about to change; Zeige sets the spans again after this.
    FGrid->clearSpans();
    const double dichte = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    // The last column is not sized here: the header stretches it into the remaining width.
    for (int c = 0; c < TDetailGridModel::kSpalten - 1; ++c) {
        const int w = TDetailGridModel::Breite(c, FModel->MitIstZeiten());
        // Never narrower than the title: "Flugzeit" at the grid's font is wider than 55.
        const int titel = w == 0 ? 0 : FGrid->horizontalHeader()->sectionSizeHint(c);
        // A width of 55 at 120 dpi becomes 68, unless the header's size hint for the title is
        // wider.
        FGrid->setColumnWidth(c, std::max(static_cast<int>(w * dichte), titel));
        // A width of 0 means an actual-time column that is not shown, so it is hidden.
        FGrid->setColumnHidden(c, w == 0);
    }
}

TDetailframe::~TDetailframe() = default;

void TDetailframe::setUmlObj(const TBaseUmlObj* aUml)
{
    // Resetting first means a null rotation leaves no identity, and NeuLesen then does nothing.
    FKennung.reset();
    if (aUml)
        FKennung = TFlugbuchService::Kennung(*aUml);
    Zeige(aUml);
}

void TDetailframe::SetFolgtFlugbuch(bool aFolgt)
{
    // Turning this off drops the subscription. Turning it on while one exists keeps that one.
    if (!aFolgt)
        FReload.reset();
    else if (!FReload)
        FReload = std::make_unique<TReloadAbo>([this] { NeuLesen(); });
}

void TDetailframe::NeuLesen()
{
    if (!FKennung)
        return;
    // The rotation found lives only for this call; the model reads it during Zeige.
    const std::unique_ptr<TUmlObj> uml = TFlugbuchService::FindeEinsatz(*FKennung);
    // The identity is taken from the rotation just found. If none is found, Zeige(nullptr) empties
    // the frame and later reloads do nothing until setUmlObj is called again.
    if (uml)
        FKennung = TFlugbuchService::Kennung(*uml);
    else
        FKennung.reset();
    Zeige(uml.get());
}

void TDetailframe::Zeige(const TBaseUmlObj* aUml)
{
    FModel->SetUmlObj(aUml);
    // Must follow SetUmlObj: MitIstZeiten depends on the rotation, and BesetzeTitel clears spans,
    // so the spans are set afterwards.
    BesetzeTitel();
    // Only a date cell spanning more than one column becomes a view span, starting at column 0.
    for (int r = 0; r < FModel->RowCount(); ++r)
        if (FModel->Span(TDetailGridModel::cDatum, r) > 1)
            FGrid->setSpan(r, 0, 1, FModel->Span(TDetailGridModel::cDatum, r));
    const TDetailKopf& k = FModel->Kopf();
    FUmlNr->setText(k.UmlNr);
    FKopf->setText(k.Kopf);
    FBZW->setText(k.BZW);
    FSpesen->setText(k.Spesen);
    FBrief->setText(k.Briefing);
}
