#include "ui/Flugbuchframe.h"

#include "Framework/AlphaCellPainter.h"
#include "Framework/AlphaHeaderView.h"
#include "Framework/SkinFarben.h"
#include "core/Aktuell.h"
#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "model/FlugList.h"
#include "ui/FlugbuchViewModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The cell painter of the logbook grid: the skin's cells, the crew column
// two points smaller, and the corner marks of check-in, booking and hotel.
class TFlugbuchPainter : public TAlphaCellPainter {
public:
    using TAlphaCellPainter::TAlphaCellPainter;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        const int delta = index.data(TFlugbuchGridModel::FontDeltaRole).toInt();
        if (delta != 0) {
            // The grid's font is set in pixels (see the constructor); a point is 4/3 pixel.
            if (opt.font.pixelSize() > 0)
                opt.font.setPixelSize(std::max(1, opt.font.pixelSize() + qRound(delta * 4.0 / 3.0)));
            else
                opt.font.setPointSize(std::max(1, opt.font.pointSize() + delta));
        }
        TAlphaCellPainter::paint(painter, opt, index);
        const auto marke = static_cast<TFlugMarke>(index.data(TFlugbuchGridModel::MarkeRole).toInt());
        if (marke != TFlugMarke::Keine)
            PaintMarke(painter, option.rect, marke);
    }

    static void PaintMarke(QPainter* painter, const QRect& rect, TFlugMarke marke)
    {
        const int R = rect.right();
        const int T = rect.top();
        QPolygon p;
        QColor farbe;
        switch (marke) {
        case TFlugMarke::CheckIn:
            p << QPoint(R - 2, T) << QPoint(R, T + 2) << QPoint(R - 2, T + 4) << QPoint(R - 2, T + 3)
              << QPoint(R - 4, T + 3) << QPoint(R - 4, T + 1) << QPoint(R - 2, T + 1);
            farbe = Qt::gray;
            break;
        case TFlugMarke::Buchung:
            p << QPoint(R - 4, T) << QPoint(R, T + 4) << QPoint(R, T);
            farbe = Qt::red;
            break;
        case TFlugMarke::Hotel:
            p << QPoint(R, T + 2) << QPoint(R - 2, T) << QPoint(R - 4, T + 2) << QPoint(R - 4, T + 5)
              << QPoint(R, T + 5);
            farbe = QColor(0, 128, 0);
            break;
        case TFlugMarke::Keine:
            return;
        }
        painter->save();
        painter->setPen(farbe);
        painter->setBrush(farbe);
        painter->drawPolygon(p);
        painter->restore();
    }
};

} // namespace

TFlugbuchframe::TFlugbuchframe(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Flugbuchframe"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_top = new QWidget(this);
    m_top->setFixedHeight(65);
    auto* topLayout = new QHBoxLayout(m_top);
    for (const char* text : {"Einfügen", "Löschen", "Speichern", "Bemerkung", "Crew", "Suchen"}) {
        auto* b = new QPushButton(QString::fromUtf8(text), m_top);
        b->setObjectName(QStringLiteral("btn") + QString::fromUtf8(text));
        topLayout->addWidget(b);
        if (QString::fromUtf8(text) == QLatin1String("Speichern"))
            m_speichern = b;
    }
    auto* einstellung = new QToolButton(m_top);
    einstellung->setText(QStringLiteral("Einstellung"));
    einstellung->setObjectName(QStringLiteral("btnEinstellung"));
    topLayout->addWidget(einstellung);
    topLayout->addStretch(1);
    // Nothing to save until the grid is edited.
    m_speichern->setEnabled(false);
    layout->addWidget(m_top);

    m_model = new TFlugbuchGridModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("FlugbuchGrid"));
    m_grid->setHorizontalHeader(new TAlphaHeaderView(Qt::Horizontal, m_grid));
    m_grid->setModel(m_model);
    // "Segoe UI" at 12, taken as pixels at 96 dpi like the program's default font:
    // the column widths of the grid were made for that size, and wider stand-in
    // fonts at 12 points cut the times off.
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(qRound(12.0 * (logicalDpiY() > 0 ? logicalDpiY() : 96) / 96.0));
    m_grid->setFont(font);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(30);
    m_grid->horizontalHeader()->setDefaultSectionSize(50);
    m_grid->horizontalHeader()->setMinimumSectionSize(0);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setWordWrap(false);
    auto* painter = new TFlugbuchPainter(m_grid);
    painter->FixedRows = 1;
    m_grid->viewport()->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("Gesamt"));
    m_bottom->setFixedHeight(28);
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromUtf8(text), m_bottom);
        l->setObjectName(QString::fromUtf8(name));
        return l;
    };
    m_lblBlock = label("lblFlugzeit", "00:00");
    m_lblLSW = label("lblLSW", "0,0");
    m_lblBZW = label("lblBZW", "0,0");
    m_lblLDG = label("lblLandungen", "0");
    m_lblPIC = label("lblPIC", "0");
    m_lblBZW68 = label("lblBZW68", "0,0");
    layout->addWidget(m_bottom);

    connect(m_model, &TFlugbuchGridModel::Neuaufbau, this, [this] {
        ApplySpans();
        m_grid->setRowHidden(0, true);
    });
    connect(m_model, &TFlugbuchGridModel::GesamtChanged, this, &TFlugbuchframe::ZeigeGesamt);
    connect(m_model, &TFlugbuchGridModel::Geaendert, this, [this] { ViewModel()->SetModified(true); });
    m_model->SetFlugErgaenzen([this](const QString& nr, QString& von, QString& nach, TDateTime& ab, TDateTime& an) {
        return ViewModel()->CompleteFlug(nr, von, nach, ab, an);
    });
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        FitBemerkungCol();
        PlaceLabels();
    });
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TFlugbuchframe::PlaceLabels);

    FAktday = Aktuell().AktDay();
    BesetzeCols();
}

TFlugbuchframe::~TFlugbuchframe()
{
    // The rows refer to the legs of the view model's list.
    m_grid->setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    FViewModel.reset();
}

TFlugbuchViewModel* TFlugbuchframe::ViewModel()
{
    if (!FViewModel) {
        FViewModel = std::make_unique<TFlugbuchViewModel>();
        FAktday = FViewModel->AktDay();
        FViewModel->BindProperty(QStringLiteral("AktDay"), this, QStringLiteral("AktDay"));
        FViewModel->BindProperty(QStringLiteral("Modified"), m_speichern, QStringLiteral("enabled"));
        FViewModel->SetOnRebuild([this](TDateTime) { Flugbucheinlesen(); });
        FViewModel->SetOnSave([this] {
            m_grid->setFocus();
            setCursor(Qt::WaitCursor);
        });
    }
    return FViewModel.get();
}

QLabel* TFlugbuchframe::GesamtLabel(int col) const
{
    switch (col) {
    case TFlugbuchGridModel::cLSW: return m_lblLSW;
    case TFlugbuchGridModel::cBlock: return m_lblBlock;
    case TFlugbuchGridModel::cBZW: return m_lblBZW;
    case TFlugbuchGridModel::cBZW68: return m_lblBZW68;
    case TFlugbuchGridModel::cLDG: return m_lblLDG;
    case TFlugbuchGridModel::cPIC: return m_lblPIC;
    default: return nullptr;
    }
}

TFlugbuchFarben TFlugbuchframe::SkinFarben() const
{
    const TSkinFarben skin = TSkinFarben::Von(m_grid);
    TFlugbuchFarben f;
    f.fontnormcolor = QColorToWinColor(skin.GlobalFont);
    f.daycolor = QColorToWinColor(skin.Global);
    f.fontflugcolor = QColorToWinColor(skin.EditFont);
    f.flugcolor = QColorToWinColor(skin.Edit);
    return f;
}

void TFlugbuchframe::ResetFlugbuch()
{
    FAktday = ViewModel()->AktDay();
    m_model->ResetFlugbuch(FAktday, SkinFarben());
    BesetzeCols();
}

void TFlugbuchframe::Flugbucheinlesen()
{
    ++m_einlesungen;
    TFlugbuchViewModel* vm = ViewModel();
    FAktday = vm->AktDay();
    const TDateTime erster = EncodeDate(YearOf(FAktday), MonthOf(FAktday), 1);
    // A reload names the day a rebuild began, which may lie in another
    // month than the one shown: the grid shows the legs of its own month.
    if (vm->FlugListMonat() != 0 && vm->FlugListMonat() != erster && !vm->Modified())
        vm->AktMonthChanged(FAktday);
    m_model->Flugbucheinlesen(vm->FlugList(), FAktday, SkinFarben(), Clock::Date());
    BesetzeCols();
    m_grid->setCurrentIndex(m_model->index(2, TFlugbuchGridModel::cAb));
    const TDateTime heute = Clock::Date();
    if (TAktuell::IsSameMonth(heute, FAktday))
        FocusDate(heute);
    // A save showed the wait cursor; its rebuild ends here.
    unsetCursor();
}

void TFlugbuchframe::SetAktDay(TDateTime D)
{
    if (TAktuell::IsSameMonth(D, FAktday)) {
        FAktday = D;
        FocusDate(D);
    } else {
        FAktday = D;
        Flugbucheinlesen();
    }
}

void TFlugbuchframe::FocusDate(TDateTime D)
{
    const int r = m_model->FindDateRow(D);
    if (r < 0)
        return;
    const int col = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : 0;
    const QModelIndex idx = m_model->index(r, col);
    m_grid->setCurrentIndex(idx);
    m_grid->scrollTo(idx, QAbstractItemView::PositionAtTop);
}

void TFlugbuchframe::ApplySpans()
{
    m_grid->clearSpans();
    for (int r = 1; r < m_model->RowCount(); ++r)
        for (int c = 0; c < TFlugbuchGridModel::kSpalten; ++c) {
            const int span = m_model->Cell(c, r).Span;
            if (span > 1)
                m_grid->setSpan(r, c, 1, std::min(span, TFlugbuchGridModel::kSpalten - c));
        }
}

void TFlugbuchframe::BesetzeCols()
{
    const auto breiten = TFlugbuchGridModel::Spaltenbreiten();
    // Widths are given for a screen of 96 dots per inch.
    const double faktor = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    m_fitting = true;
    for (int c = 0; c < TFlugbuchGridModel::kSpalten; ++c) {
        const int w = c == TFlugbuchGridModel::cBemerkung ? breiten[c] : static_cast<int>(breiten[c] * faktor);
        m_grid->setColumnWidth(c, w);
        m_grid->setColumnHidden(c, w == 0);
    }
    m_fitting = false;
    const TEinstellungen& e = Einstellungen();
    m_lblLSW->setVisible(e.Anzeige.LSW);
    m_lblBZW->setVisible(e.Anzeige.BZW);
    m_lblBZW68->setVisible(e.Anzeige.BZW68);
    m_lblPIC->setVisible(e.Anzeige.PIC);
    FitBemerkungCol();
    PlaceLabels();
}

void TFlugbuchframe::FitBemerkungCol()
{
    if (m_fitting)
        return;
    constexpr int col = TFlugbuchGridModel::cBemerkung;
    m_fitting = true;
    if (!Einstellungen().Anzeige.Bemerkung) {
        if (!m_grid->isColumnHidden(col) || m_grid->columnWidth(col) != 0) {
            m_grid->setColumnWidth(col, 0);
            m_grid->setColumnHidden(col, true);
        }
    } else if (!m_grid->isColumnHidden(col) && m_grid->columnWidth(col) != 0) {
        int summe = 0;
        for (int c = 0; c < TFlugbuchGridModel::kSpalten; ++c)
            if (!m_grid->isColumnHidden(c))
                summe += m_grid->columnWidth(c);
        const int diff = m_grid->viewport()->width() - summe;
        // Never narrowed away: a remark column of 0 would stay hidden for good.
        m_grid->setColumnWidth(col, std::max(40, m_grid->columnWidth(col) + diff));
    }
    m_fitting = false;
}

void TFlugbuchframe::PlaceLabels()
{
    const int x0 = m_grid->geometry().left() + m_grid->viewport()->geometry().left();
    for (int col : {TFlugbuchGridModel::cLSW, TFlugbuchGridModel::cBlock, TFlugbuchGridModel::cBZW,
                    TFlugbuchGridModel::cBZW68, TFlugbuchGridModel::cLDG, TFlugbuchGridModel::cPIC}) {
        QLabel* l = GesamtLabel(col);
        l->setGeometry(x0 + m_grid->columnViewportPosition(col) + 4, 4, m_grid->columnWidth(col),
                       m_bottom->height() - 8);
    }
}

void TFlugbuchframe::ZeigeGesamt()
{
    for (int col : {TFlugbuchGridModel::cLSW, TFlugbuchGridModel::cBlock, TFlugbuchGridModel::cBZW,
                    TFlugbuchGridModel::cBZW68, TFlugbuchGridModel::cLDG, TFlugbuchGridModel::cPIC})
        GesamtLabel(col)->setText(m_model->GesamtText(col));
}

void TFlugbuchframe::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FitBemerkungCol();
    PlaceLabels();
}

bool TFlugbuchframe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport()) {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QModelIndex idx = m_grid->indexAt(help->pos());
            const QString hint = idx.isValid() ? m_model->Hint(idx.row(), idx.column()) : QString();
            auto& bus = TMyMessageManager::Instance();
            if (hint.isEmpty()) {
                bus.Send<THintMessage>(this, nullptr, QString());
                QToolTip::hideText();
            } else {
                bus.Send<THintMessage>(this, m_grid, hint);
                QString text = hint;
                text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
                QToolTip::showText(help->globalPos(), text, m_grid->viewport(), m_grid->visualRect(idx));
            }
            return true;
        }
        if (event->type() == QEvent::Resize) {
            FitBemerkungCol();
            PlaceLabels();
        }
    }
    return QWidget::eventFilter(watched, event);
}
