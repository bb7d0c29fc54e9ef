/*
 * Shows the logbook month as an editable grid with a button bar above and a row of monthly totals
 * below. The frame creates its TFlugbuchViewModel on first use and binds AktDay and Modified to
 * it. The view model's rebuild calls Flugbucheinlesen, which hands the view model's leg list to
 * the grid model. Edits in the grid model raise Geaendert, which sets Modified, and "Speichern"
 * saves through the view model. Column widths come from the grid model, are scaled to the screen
 * and widened to fit their texts, the remark column takes the rest, and widths the user sets are
 * stored in the settings. The current editable cell keeps an open editor, and OhneEditor moves the
 * current cell without opening one.
 */
#include "ui/Flugbuchframe.h"

#include "Framework/AlphaCellPainter.h"
#include "Framework/AlphaHeaderView.h"
#include "Framework/SkinFarben.h"
#include "Framework/SkinManager.h"
#include "Framework/Zellbreite.h"
#include "core/Aktuell.h"
#include "core/Einstellungen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Datacom.h"
#include "core/DialogService.h"
#include "core/EinsatzTyp.h"
#include "core/Profil.h"
#include "core/RepositoryLayover.h"
#include "model/FlugList.h"
#include "model/FlugbuchService.h"
#include "model/Flugbuchitem.h"
#include "ui/BemerkForm.h"
#include "ui/FlugbuchOeffner.h"
#include "ui/FlugbuchViewModel.h"
#include "ui/PICform.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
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

    // FontDeltaRole gives a change in points. Example: a 16-pixel font with delta -2 gets 16 +
    // qRound(-2.67) = 13 pixels; the size never drops below 1.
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
        // The cell is painted with the adjusted copy of the option; the corner mark is then drawn
        // over it in the unchanged rect.
        TAlphaCellPainter::paint(painter, opt, index);
        const auto marke = static_cast<TFlugMarke>(index.data(TFlugbuchGridModel::MarkeRole).toInt());
        if (marke != TFlugMarke::Keine)
            PaintMarke(painter, option.rect, marke);
    }

    // The editor of a cell: column 0 a list to choose from, the others a text field.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        if (index.column() == TFlugbuchGridModel::cDatum) {
            auto* box = new QComboBox(parent);
            box->addItems({QStringLiteral(" "), QStringLiteral("DH"), QStringLiteral("LVO")});
            // A choice takes effect at once, as a check box would.
            auto* self = const_cast<TFlugbuchPainter*>(this);
            QObject::connect(box, &QComboBox::activated, self, [self, box] { Q_EMIT self->commitData(box); });
            return box;
        }
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        // An empty cell selects the " " entry. An unknown text gives findText -1, which is raised
        // to index 0.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            box->setCurrentIndex(std::max(0, box->findText(text.isEmpty() ? QStringLiteral(" ") : text)));
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // The combo's text is trimmed, so the " " entry is stored as an empty string.
        if (auto* box = qobject_cast<QComboBox*>(editor))
            model->setData(index, box->currentText().trimmed(), Qt::EditRole);
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            model->setData(index, edit->text(), Qt::EditRole);
    }

    // Writes the editor's text into its cell and closes it.
    void Uebernehmen(QWidget* editor)
    {
        // After the editor closes, the closeEditor connection made in BaueGitter opens a new one
        // on the current cell while the grid has the focus.
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

    // Set by the frame. Returning true swallows the key before the base filter sees it.
    std::function<bool(QWidget*, QKeyEvent*)> Tasten;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Only key presses go to Tasten; every other event goes to the base filter.
        if (event->type() == QEvent::KeyPress && Tasten
            && Tasten(qobject_cast<QWidget*>(object), static_cast<QKeyEvent*>(event)))
            return true;
        return TAlphaCellPainter::eventFilter(object, event);
    }

public:
    // The marks lie within 5 pixels of the cell's top right corner. Example: Buchung fills the red
    // triangle (R-4,T), (R,T+4), (R,T).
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
        // save and restore keep the pen and brush of the cells painted after this one.
        painter->save();
        painter->setPen(farbe);
        painter->setBrush(farbe);
        painter->drawPolygon(p);
        painter->restore();
    }
};

} // namespace

// The model has to exist before VerbindeModell and before the selection model is connected, since
// the view creates the selection model in setModel. The columns are laid out at once, before any
// month is read.
TFlugbuchframe::TFlugbuchframe(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Flugbuchframe"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BaueKnopfleiste());
    layout->addWidget(BaueGitter(), 1);
    layout->addWidget(BaueSummenzeile());
    VerbindeModell();
    BaueKontextmenue();
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { AktuelleZelleGeaendert(current); });
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TFlugbuchframe::PlaceLabels);

    m_aktday = Aktuell().AktDay();
    BesetzeCols();
    connect(&TSkinMelder::Instanz(), &TSkinMelder::Angewendet, this, &TFlugbuchframe::Umfaerben);
}

// The buttons above the grid, with the menu of the display options.
QWidget* TFlugbuchframe::BaueKnopfleiste()
{
    m_top = new QWidget(this);
    m_top->setFixedHeight(65);
    auto* topLayout = new QHBoxLayout(m_top);
    // Each button gets the object name "btn" plus its text.
    const auto knopf = [this, topLayout](const char* text, auto befehl) {
        auto* b = new QPushButton(QString::fromUtf8(text), m_top);
        b->setObjectName(QStringLiteral("btn") + QString::fromUtf8(text));
        // Buttons never take the focus from the grid's editor.
        b->setFocusPolicy(Qt::NoFocus);
        topLayout->addWidget(b);
        connect(b, &QPushButton::clicked, this, befehl);
        return b;
    };
    knopf("Einfügen", [this] { EinfuegenButtonClick(); });
    knopf("Löschen", [this] { LoeschenButtonClick(); });
    // These pointers are kept because their enabled state changes later: Speichern follows the
    // binding to Modified, and Bemerkung and Crew follow AktuelleZelleGeaendert.
    m_speichern = knopf("Speichern", [this] { SpeicherButtonClick(); });
    m_bemerk = knopf("Bemerkung", [this] { BemerkButtonClick(); });
    m_crew = knopf("Crew", [this] { CrewButtonClick(); });
    knopf("PIC", [this] { PICButtonClick(); });
    knopf("Suchen", [this] {
        // The open edit is committed before the search opens.
        EditorBeenden();
        ViewModel()->Suchen();
    });
    auto* einstellung = new QToolButton(m_top);
    einstellung->setText(QStringLiteral("Einstellung"));
    einstellung->setObjectName(QStringLiteral("btnEinstellung"));
    einstellung->setPopupMode(QToolButton::InstantPopup);
    m_optionen = new QMenu(einstellung);
    BaueOptionen();
    einstellung->setMenu(m_optionen);
    topLayout->addWidget(einstellung);
    topLayout->addStretch(1);
    // Nothing to save until the grid is edited.
    m_speichern->setEnabled(false);
    return m_top;
}

// The display options: each one a setting of the program, changed here or in
// the settings window.
void TFlugbuchframe::BaueOptionen()
{
    TEinstellungen& e = Einstellungen();
    // wert points into the settings from Einstellungen(); a toggle writes it directly, and
    // OptionGeaendert lays out the columns again.
    const auto option = [this](const char* text, bool* wert) {
        QAction* a = m_optionen->addAction(QString::fromUtf8(text));
        a->setCheckable(true);
        a->setChecked(*wert);
        connect(a, &QAction::toggled, this, [this, wert](bool an) {
            *wert = an;
            OptionGeaendert();
        });
        // The settings window changes the same settings: the menu shows them as they are.
        connect(m_optionen, &QMenu::aboutToShow, a, [a, wert] {
            // The blocker keeps this sync from firing toggled and calling OptionGeaendert.
            const QSignalBlocker still(a);
            a->setChecked(*wert);
        });
    };
    m_optionen->addSection(QStringLiteral("Farbcodierung"));
    option("DEP Delay", &e.Flugbuch.DEPDelay);
    option("ARR Delay", &e.Flugbuch.ARRDelay);
    option("Nightstop", &e.Flugbuch.Nightstop);
    option("BZW/BZW68 besser<->schlechter", &e.Flugbuch.BZW);
    m_optionen->addSection(QStringLiteral("Anzeige"));
    option("Bemerkung", &e.Anzeige.Bemerkung);
    option("Crew", &e.Anzeige.Crew);
    option("BZW68", &e.Anzeige.BZW68);
    option("PIC", &e.Anzeige.PIC);
    option("LSW", &e.Anzeige.LSW);
    option("Muster", &e.Anzeige.Muster);
    option("Hinweis Buchung", &e.Anzeige.Buchung);
    option("Hinweis Hotel", &e.Anzeige.Hotel);
    option("BZW", &e.Anzeige.BZW);
}

// The grid of the month, its model and its painter.
QTableView* TFlugbuchframe::BaueGitter()
{
    m_model = new TFlugbuchGridModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("FlugbuchGrid"));
    m_grid->setHorizontalHeader(new TAlphaHeaderView(Qt::Horizontal, m_grid));
    m_grid->setModel(m_model);
    // "Segoe UI" at 12, taken as pixels at 96 dpi like the program's default font:
    // the column widths of the grid were made for that size, and wider stand-in
    // fonts at 12 points cut the times off.
    QFont font(QStringLiteral("Segoe UI"));
    // Example: at 144 dpi the font is 12 × 144 / 96 = 18 pixels; a dpi of 0 counts as 96, giving
    // 12.
    font.setPixelSize(qRound(12.0 * (logicalDpiY() > 0 ? logicalDpiY() : 96) / 96.0));
    m_grid->setFont(font);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(30);
    m_grid->horizontalHeader()->setDefaultSectionSize(50);
    // A minimum of 0 lets a column stored with width 0 stay at 0.
    m_grid->horizontalHeader()->setMinimumSectionSize(0);
    m_grid->horizontalHeader()->setHighlightSections(false);
    // The current editable cell always has its editor open.
    m_grid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setWordWrap(false);
    auto* painter = new TFlugbuchPainter(m_grid);
    painter->FixedRows = 1;
    // Keys typed into an editor go to EditorTaste first.
    painter->Tasten = [this](QWidget* editor, QKeyEvent* key) { return EditorTaste(editor, key); };
    // An editor closed by Enter or Escape opens again on its cell while the
    // grid keeps the focus: the current editable cell always has one.
    connect(painter, &QAbstractItemDelegate::closeEditor, this, [this] {
        // The check waits one event loop turn until the closed editor is gone. An editor is opened
        // only on an editable cell that has none.
        QTimer::singleShot(0, this, [this] {
            const QModelIndex idx = m_grid->currentIndex();
            if (m_grid->hasFocus() && idx.isValid() && (idx.flags() & Qt::ItemIsEditable) && !m_grid->indexWidget(idx))
                m_grid->edit(idx);
        });
    });
    // The viewport's filter handles tooltips, clicks and resizes; the grid's own filter catches
    // its Show event.
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    // A finger drags the month up and down.
    QScroller::grabGesture(m_grid->viewport(), QScroller::TouchGesture);
    return m_grid;
}

// The totals of the month below the grid.
QWidget* TFlugbuchframe::BaueSummenzeile()
{
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("Gesamt"));
    // PlaceLabels sizes the labels to this height less 8.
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
    return m_bottom;
}

// What the grid's model reports, and what it asks of the view model.
void TFlugbuchframe::VerbindeModell()
{
    // Row 0 is hidden again after every rebuild of the model's rows, together with new spans.
    connect(m_model, &TFlugbuchGridModel::Neuaufbau, this, [this] {
        ApplySpans();
        m_grid->setRowHidden(0, true);
    });
    connect(m_model, &TFlugbuchGridModel::GesamtChanged, this, &TFlugbuchframe::ZeigeGesamt);
    // Setting Modified also enables the save button through the binding made in ViewModel().
    connect(m_model, &TFlugbuchGridModel::Geaendert, this, [this] { ViewModel()->SetModified(true); });
    m_model->SetFlugErgaenzen([this](const QString& nr, QString& von, QString& nach, TDateTime& ab, TDateTime& an) {
        return ViewModel()->CompleteFlug(nr, von, nach, ab, an);
    });
    // While BesetzeCols sets widths, m_fitting is true and they are not stored as user widths. The
    // remark column and the labels follow every resize.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (!m_fitting)
            SpaltenbreitenMerken();
        FitBemerkungCol();
        PlaceLabels();
    });
    // Without an opener hook, the user is told that aircraft types are not available.
    m_model->SetMusterAnlegen([this](const QString& muster) {
        if (FlugbuchOeffner().MusterAnlegen)
            FlugbuchOeffner().MusterAnlegen(muster, window());
        else
            NochNichtVerfuegbar(QStringLiteral("Flugzeugmuster"));
    });
}

// The menu of the right mouse button.
void TFlugbuchframe::BaueKontextmenue()
{
    m_popup = new QMenu(this);
    // m_airportKurz is set by RechtsKlick before the menu shows.
    m_actAirport = m_popup->addAction(QStringLiteral("Airportinfo"), this, [this] {
        TMyMessageManager::Instance().Send<TLOAShowMessage>(this, m_airportKurz);
    });
    m_actLayover = m_popup->addAction(QStringLiteral("Layoverinfo"), this, [this] {
        TMyMessageManager::Instance().Send<TLayoverMessage>(this, TLayoverState::ly_Show, m_airportKurz);
        m_airportKurz.clear();
    });
    m_actCrewliste = m_popup->addAction(QStringLiteral("Crewliste"), this, [this] { CrewButtonClick(); });
    m_actAnalyse = m_popup->addAction(QStringLiteral("Flug Analyse"), this, [this] {
        // Without a leg in the current row, the menu item does nothing.
        TFlugbuchitem* f = m_model->FlugDerZeile(m_grid->currentIndex().row());
        if (!f)
            return;
        if (FlugbuchOeffner().FlugAnalyse)
            FlugbuchOeffner().FlugAnalyse(f, window());
        else
            NochNichtVerfuegbar(QStringLiteral("Flug Analyse"));
    });
}

TFlugbuchframe::~TFlugbuchframe()
{
    // The rows refer to the legs of the view model's list.
    m_grid->setModel(nullptr);
    // The model goes before the view model, whose list holds the legs that the rows point to.
    delete m_model;
    m_model = nullptr;
    m_viewModel.reset();
}

TFlugbuchViewModel* TFlugbuchframe::ViewModel()
{
    if (!m_viewModel) {
        m_viewModel = std::make_unique<TFlugbuchViewModel>();
        // m_aktday takes the view model's day before the binding, so a first notification of that
        // same day does not count as a month change.
        m_aktday = m_viewModel->AktDay();
        m_viewModel->BindProperty(QStringLiteral("AktDay"), this, QStringLiteral("AktDay"));
        m_viewModel->BindProperty(QStringLiteral("Modified"), m_speichern, QStringLiteral("enabled"));
        m_viewModel->SetOnRebuild([this](TDateTime) { Flugbucheinlesen(); });
        // The wait cursor is removed at the end of Flugbucheinlesen, which the save's rebuild or
        // reload reaches.
        m_viewModel->SetOnSave([this] {
            m_grid->setFocus();
            setCursor(Qt::WaitCursor);
        });
    }
    return m_viewModel.get();
}

QLabel* TFlugbuchframe::GesamtLabel(int col) const
{
    // Only the six total columns have labels; any other column gives nullptr.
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

void TFlugbuchframe::Umfaerben()
{
    // While no rows are laid out, there is nothing to recolour.
    if (m_model->RowCount() == 0)
        return;
    // The rows are laid out anew from the legs in memory (unsaved edits
    // included), not read from the database.
    EditorBeenden();
    // The current cell and both scroll positions are restored after the new layout.
    const QModelIndex aktuell = m_grid->currentIndex();
    const int oben = m_grid->verticalScrollBar()->value();
    const int links = m_grid->horizontalScrollBar()->value();
    // With a view model, the rows are laid out from its list in memory; without one, the month is
    // laid out empty.
    if (m_viewModel)
        m_model->Flugbucheinlesen(m_viewModel->FlugList(), m_aktday, SkinFarben(), Clock::Date());
    else
        m_model->ResetFlugbuch(m_aktday, SkinFarben());
    BesetzeCols();
    if (aktuell.isValid())
        OhneEditor(m_model->index(std::min(aktuell.row(), m_model->RowCount() - 1), aktuell.column()), false);
    // The layout runs first, so the scroll bars have their new range before the old values are
    // set.
    m_grid->doItemsLayout();
    m_grid->verticalScrollBar()->setValue(oben);
    m_grid->horizontalScrollBar()->setValue(links);
}

void TFlugbuchframe::ResetFlugbuch()
{
    m_aktday = ViewModel()->AktDay();
    m_model->ResetFlugbuch(m_aktday, SkinFarben());
    BesetzeCols();
}

void TFlugbuchframe::Flugbucheinlesen()
{
    ++m_einlesungen;
    TFlugbuchViewModel* vm = ViewModel();
    m_aktday = vm->AktDay();
    const TDateTime erster = EncodeDate(YearOf(m_aktday), MonthOf(m_aktday), 1);
    // A reload names the day a rebuild began, which may lie in another
    // month than the one shown: the grid shows the legs of its own month.
    if (vm->FlugListMonat() != 0 && vm->FlugListMonat() != erster && !vm->Modified())
        vm->AktMonthChanged(m_aktday);
    // With unsaved edits, the list is shown as it is, whatever month it holds.
    m_model->Flugbucheinlesen(vm->FlugList(), m_aktday, SkinFarben(), Clock::Date());
    BesetzeCols();
    // The month opens at its top, the current month at today. The current
    // cell is not scrolled to: with the grid still small before it is shown,
    // that would push the first day out of sight.
    OhneEditor(m_model->index(2, TFlugbuchGridModel::cAb), false);
    const TDateTime heute = Clock::Date();
    // Row 1 is the top row unless FocusDate puts today's row there. Example: in the current month,
    // today's row is scrolled to the top; in another month, row 1 is.
    m_obenZeile = 1;
    if (TAktuell::IsSameMonth(heute, m_aktday))
        FocusDate(heute);
    else
        ObenZeigen();
    // A save showed the wait cursor; its rebuild ends here.
    unsetCursor();
}

void TFlugbuchframe::SetAktDay(TDateTime D)
{
    // The view model notifies all its properties at once (after every edit,
    // too): the same day again must not move the cell being edited.
    if (D == m_aktday && m_model->RowCount() > 1)
        return;
    // Example: shown day 3 March, D 17 March gives only FocusDate; D 2 April reads the month
    // through Flugbucheinlesen.
    if (TAktuell::IsSameMonth(D, m_aktday)) {
        m_aktday = D;
        FocusDate(D);
    } else {
        m_aktday = D;
        Flugbucheinlesen();
    }
}

void TFlugbuchframe::FocusDate(TDateTime D)
{
    const int r = m_model->FindDateRow(D);
    // A day without a row moves nothing.
    if (r < 0)
        return;
    // The column of the current cell is kept.
    const int col = m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : 0;
    OhneEditor(m_model->index(r, col), false);
    m_obenZeile = r;
    ObenZeigen();
}

void TFlugbuchframe::ObenZeigen()
{
    // Row 0 is hidden, so a value below 1 means no top row is pending; -1 marks it as done.
    if (m_obenZeile < 1 || m_obenZeile >= m_model->RowCount())
        return;
    // The rows of a month just read are laid out later: the scroll range
    // would still be that of the month before.
    m_grid->doItemsLayout();
    m_grid->scrollTo(m_model->index(m_obenZeile, TFlugbuchGridModel::cDatum), QAbstractItemView::PositionAtTop);
    // Before the grid is shown it has no size yet; showing it puts the row on top again.
    if (m_grid->isVisible() && m_grid->viewport()->height() > 0)
        m_obenZeile = -1;
}

void TFlugbuchframe::ApplySpans()
{
    // Spans are rebuilt from scratch and clamped to the columns that are left. Example: a span of
    // 5 starting 3 columns before the end becomes 3.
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
    // While m_fitting is true, sectionResized stores no widths and FitBemerkungCol waits until the
    // end.
    m_fitting = true;
    for (int c = 0; c < TFlugbuchGridModel::kSpalten; ++c) {
        // The remark width is not scaled because FitBemerkungCol fits it to the space left.
        // Example: at 120 dpi the factor is 1.25, so width 40 becomes 50.
        const int w = c == TFlugbuchGridModel::cBemerkung ? breiten[c] : static_cast<int>(breiten[c] * faktor);
        m_grid->setColumnWidth(c, w);
        m_grid->setColumnHidden(c, w == 0);
    }
    SpaltenAnTexte();
    m_fitting = false;
    const TEinstellungen& e = Einstellungen();
    // The Block and LDG totals are always visible; the other four follow the display settings.
    m_lblLSW->setVisible(e.Anzeige.LSW);
    m_lblBZW->setVisible(e.Anzeige.BZW);
    m_lblBZW68->setVisible(e.Anzeige.BZW68);
    m_lblPIC->setVisible(e.Anzeige.PIC);
    FitBemerkungCol();
    PlaceLabels();
}

void TFlugbuchframe::SpaltenAnTexte()
{
    // The widths were made for "Segoe UI"; another font, a wider stand-in
    // on another system, cut the registration to "D-…". A column of the
    // legs is never narrower than its title and its texts. Crew and remark
    // are free texts, the remark column takes what is left.
    const QFontMetrics titel(m_grid->horizontalHeader()->font());
    constexpr int titelRand = 2 * 4 + 1;
    for (int c = TFlugbuchGridModel::cDatum; c <= TFlugbuchGridModel::cPIC; ++c) {
        if (m_grid->isColumnHidden(c) || m_grid->columnWidth(c) == 0)
            continue;
        int breite = titel.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + titelRand;
        for (int r = 1; r < m_model->RowCount(); ++r) {
            // Spanned cells are skipped because their text covers more than one column.
            if (m_grid->columnSpan(r, c) != 1)
                continue;
            const QModelIndex idx = m_model->index(r, c);
            if (!idx.data().toString().isEmpty())
                breite = std::max(breite, Zellbreite(m_grid, idx));
        }
        // Columns are only widened here, never narrowed.
        if (m_grid->columnWidth(c) < breite)
            m_grid->setColumnWidth(c, breite);
    }
}

void TFlugbuchframe::FitBemerkungCol()
{
    // Guards against re-entry: setColumnWidth raises sectionResized, which calls this method
    // again.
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
        // Example: a viewport of 1000 with visible columns of 900, remark 100 included, gives the
        // remark 200; with 1100 the remark would become 0 and is kept at 40.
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
    // columnViewportPosition follows the horizontal scrolling, so the labels move with their
    // columns; the scroll bar is connected to PlaceLabels in the constructor.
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
    // Only when a top row is still pending is ObenZeigen queued.
    if (watched == m_grid && event->type() == QEvent::Show && m_obenZeile > 0)
        // After the grid's own handling of its showing.
        QTimer::singleShot(0, this, &TFlugbuchframe::ObenZeigen);
    if (watched == m_grid->viewport()) {
        // The hint goes on the bus, with a null widget when it is empty, and is shown as a tooltip
        // with CR and CRLF turned into LF. Example: "a\r\nb" becomes "a\nb". The event is
        // consumed.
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
        if (event->type() == QEvent::MouseButtonPress) {
            auto* maus = static_cast<QMouseEvent*>(event);
            const QModelIndex idx = m_grid->indexAt(maus->position().toPoint());
            // A right click is consumed, so the current cell does not move before the menu shows.
            if (maus->button() == Qt::RightButton) {
                RechtsKlick(idx, maus->globalPosition().toPoint());
                return true;
            }
            if (maus->button() == Qt::LeftButton) {
                // A left click on a cell that cannot be chosen is swallowed, so the current cell
                // stays.
                if (idx.isValid() && !m_model->IstWaehlbar(idx.row(), idx.column()))
                    return true;
                // The click is not consumed, so the view still moves the current cell as usual.
                LinksKlick(idx);
            }
        }
        if (event->type() == QEvent::Resize) {
            FitBemerkungCol();
            PlaceLabels();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- editing and commands ----------------------------------------------------------

void TFlugbuchframe::OhneEditor(const QModelIndex& idx, bool rollen)
{
    // Reading a month, a day chosen elsewhere or a menu moves the current
    // cell without the user entering it: no editor takes the focus then.
    const auto trigger = m_grid->editTriggers();
    // The CurrentChanged trigger and the auto scroll are switched off only for this move and
    // restored afterwards.
    const bool autoScroll = m_grid->hasAutoScroll();
    m_grid->setEditTriggers(trigger & ~QAbstractItemView::CurrentChanged);
    // A hidden grid would remember to scroll to the cell when it is shown.
    m_grid->setAutoScroll(rollen && autoScroll);
    m_grid->setCurrentIndex(idx);
    m_grid->setAutoScroll(autoScroll);
    m_grid->setEditTriggers(trigger);
}

int TFlugbuchframe::Ausfuehren(QDialog& dialog)
{
    // A set m_ausfuehren replaces exec, for example to run the dialogs without a modal loop.
    return m_ausfuehren ? m_ausfuehren(dialog) : dialog.exec();
}

TBemerkForm* TFlugbuchframe::BemerkForm()
{
    // Each form is made once, owned by the window, and used again.
    if (!m_bemerkForm)
        m_bemerkForm = new TBemerkForm(window());
    return m_bemerkForm;
}

TPICform* TFlugbuchframe::PICForm()
{
    if (!m_picForm)
        m_picForm = new TPICform(window());
    return m_picForm;
}

void TFlugbuchframe::EditorBeenden()
{
    const QModelIndex idx = m_grid->currentIndex();
    QWidget* editor = idx.isValid() ? m_grid->indexWidget(idx) : nullptr;
    // Without an open editor on the current cell, nothing is committed.
    if (auto* painter = dynamic_cast<TFlugbuchPainter*>(m_grid->itemDelegate()); painter && editor)
        painter->Uebernehmen(editor);
}

bool TFlugbuchframe::EditorTaste(QWidget* editor, QKeyEvent* key)
{
    auto* painter = dynamic_cast<TFlugbuchPainter*>(m_grid->itemDelegate());
    if (!painter || !editor)
        return false;
    // Ctrl+Insert commits the edit and inserts a leg. Insert is swallowed either way.
    if (key->key() == Qt::Key_Insert) {
        if (key->modifiers() == Qt::ControlModifier) {
            painter->Uebernehmen(editor);
            EinfuegenButtonClick();
        }
        return true;
    }
    // Only Enter and Return in the KZ, Ab, An and LDG columns are handled here; every other key
    // goes on to the default handling.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const QModelIndex idx = m_grid->currentIndex();
    const int c = idx.column();
    if (c != TFlugbuchGridModel::cKZ && c != TFlugbuchGridModel::cAb && c != TFlugbuchGridModel::cAn
        && c != TFlugbuchGridModel::cLDG)
        return false;
    painter->Uebernehmen(editor);
    if (c != TFlugbuchGridModel::cLDG) {
        m_grid->setCurrentIndex(m_model->index(idx.row(), c + 1));
        return true;
    }
    // From the landings down to the registration of the next flight.
    int r = idx.row() + 1;
    // The search stops before the last row; without a match it ends on the last row. Example:
    // Enter in LDG of row 10, row 11 a layover, row 12 a flight: the cell moves to KZ of row 12.
    for (; r < m_model->RowCount() - 1; ++r) {
        const TFlugbuchitem* f = m_model->FlugDerZeile(r);
        if (f && !f->Layover && (f->Typ == etEinsatz || f->Typ == etDienstlich || f->Typ == etSonstiges))
            break;
    }
    m_grid->setCurrentIndex(m_model->index(std::min(r, m_model->RowCount() - 1), TFlugbuchGridModel::cKZ));
    return true;
}

void TFlugbuchframe::AktuelleZelleGeaendert(const QModelIndex& current)
{
    const TFlugbuchitem* f = current.isValid() ? m_model->FlugDerZeile(current.row()) : nullptr;
    // The crew button is on for a leg with AC text, or for a leg that is no layover and of type
    // Einsatz, Simulator or Ausbildung.
    const bool crew = f && (!f->AC.isEmpty()
                            || (!f->Layover && (f->Typ == etEinsatz || f->Typ == etSimulator || f->Typ == etAusbildung)));
    m_crew->setEnabled(crew);
    m_bemerk->setEnabled(f != nullptr);
}

void TFlugbuchframe::EinfuegenButtonClick()
{
    EditorBeenden();
    // The insert position is at least row 1, since row 0 is hidden.
    const int r = std::max(m_grid->currentIndex().row(), 1);
    TFlugbuchitem* neu = m_model->Einfuegen(r, *ViewModel()->FlugList());
    // When the model inserts nothing, the selection stays as it is.
    if (!neu)
        return;
    ApplySpans();
    // The row selected before stays selected (it has moved when the new leg
    // went above it).
    const int zeile = std::max(m_grid->currentIndex().row(), 1);
    m_grid->setCurrentIndex(m_model->index(zeile, TFlugbuchGridModel::cFlugNr));
}

void TFlugbuchframe::LoeschenButtonClick()
{
    EditorBeenden();
    const int r = m_grid->currentIndex().row();
    TFlugbuchitem* f = m_model->GetFlugRow(r);
    if (!f)
        return;
    QString was;
    // The question names a layover, a flight number, or otherwise the text of the FlugNr column.
    if (f->Typ == etEinsatz && f->Layover)
        was = QStringLiteral("Layover");
    else if (f->Typ == etEinsatz)
        was = QStringLiteral("Flug ") + f->FlugNr();
    else
        was = m_model->Text(TFlugbuchGridModel::cFlugNr, r);
    if (!TDialogService::JaNein(was + QStringLiteral(" wirklich löschen ?"), QStringLiteral("Eintrag löschen")))
        return;
    // The row leaves the model before its leg is deleted from the list that the rows refer to.
    m_model->DeleteFlug(f, r);
    ViewModel()->FlugList()->Delete(f);
    ApplySpans();
    m_grid->setRowHidden(0, true);
}

bool TFlugbuchframe::SpeicherButtonClick()
{
    EditorBeenden();
    // With nothing modified, nothing is written and the result is false.
    if (!ViewModel()->Modified())
        return false;
    return ViewModel()->Save();
}

void TFlugbuchframe::BemerkButtonClick()
{
    EditorBeenden();
    const int r = m_grid->currentIndex().row();
    const TFlugbuchitem* f = m_model->FlugDerZeile(r);
    if (!f)
        return;
    TBemerkForm* form = BemerkForm();
    form->SetData(*f);
    if (Ausfuehren(*form) == QDialog::Accepted)
        m_model->SetzeBemerkung(r, form->GetData(*f));
}

void TFlugbuchframe::PICButtonClick()
{
    EditorBeenden();
    const int r = m_grid->currentIndex().row();
    const TFlugbuchitem* f = m_model->FlugDerZeile(r);
    // Only a flight or simulator duty can take PIC time, and not a layover, a deadhead or a
    // standby airport.
    if (!f || f->Layover || f->DH || f->StandbyAirport || (f->Typ != etEinsatz && f->Typ != etSimulator))
        return;
    TPICform* form = PICForm();
    // The actual times are used when they have a start, otherwise the planned ones.
    const TBasetimeObject* zeiten = f->Ist()->UTCStart() != 0 ? f->Ist() : f->Plan();
    form->SetZeiten(zeiten->UTCStart(), zeiten->UTCEnde());
    if (Ausfuehren(*form) == QDialog::Accepted)
        m_model->setData(m_model->index(r, TFlugbuchGridModel::cPIC), form->Zeit());
}

void TFlugbuchframe::CrewButtonClick()
{
    EditorBeenden();
    if (!FlugbuchOeffner().Crew) {
        NochNichtVerfuegbar(QStringLiteral("Crew"));
        return;
    }
    // This matches the button's rule in AktuelleZelleGeaendert, but without Ausbildung.
    const auto crewZeile = [this](int r) {
        const TFlugbuchitem* f = m_model->FlugDerZeile(r);
        return f && (!f->AC.isEmpty() || (!f->Layover && (f->Typ == etEinsatz || f->Typ == etSimulator)));
    };
    int r = m_grid->currentIndex().row();
    // One dialog per leg. A result of next or previous leg stores the crew list and moves on; any
    // other result ends the loop.
    for (;;) {
        TFlugbuchitem* A = m_model->FlugDerZeile(r);
        if (!A)
            break;
        TCrewOeffnen c;
        c.Flug = A;
        // The previous flight is the row above, and only for a leg numbered 2 or higher.
        c.VorFlug = A->Leg >= 2 ? m_model->FlugDerZeile(r - 1) : nullptr;
        TFlugbuchitem* N = m_model->FlugDerZeile(r + 1);
        c.NachFlug = N && N->Typ == etEinsatz ? N : nullptr;
        c.Owner = window();
        const int ergebnis = FlugbuchOeffner().Crew(c);
        if (ergebnis != TFlugbuchOeffner::kNaechsterFlug && ergebnis != TFlugbuchOeffner::kVorigerFlug)
            break;
        try {
            A->SetCrewListe(TFlugbuchService::CrewListe(c.VorFlug, *A, c.NachFlug));
        } catch (const EQuarnException& e) {
            TDialogService::Meldung(e.Message(), QStringLiteral("Crew"));
            break;
        }
        m_model->AddFlug(A);
        const int schritt = ergebnis == TFlugbuchOeffner::kNaechsterFlug ? 1 : -1;
        int n = r + schritt;
        // Rows without crew are skipped. Example: r 5 and "next": if row 6 has no crew and row 7
        // has, r becomes 7. Reaching row 0 or the end ends the loop.
        while (n > 0 && n < m_model->RowCount() && !crewZeile(n))
            n += schritt;
        if (n <= 0 || n >= m_model->RowCount())
            break;
        r = n;
        OhneEditor(m_model->index(r, m_grid->currentIndex().column()));
    }
    // The reload goes out after every crew session, also one cancelled at once, with today's date.
    TMyMessageManager::Instance().Send<TReloadMessage>(this, Clock::Date());
}

void TFlugbuchframe::RechtsKlick(const QModelIndex& idx, const QPoint& globalPos)
{
    if (!idx.isValid())
        return;
    const int c = idx.column();
    // The menu only opens on the departure and arrival columns.
    if (c != TFlugbuchGridModel::cVon && c != TFlugbuchGridModel::cNach)
        return;
    EditorBeenden();
    OhneEditor(m_model->index(idx.row(), c));
    m_airportKurz = m_model->Text(c, idx.row());
    const TFlugbuchitem* f = m_model->FlugDerZeile(idx.row());
    TRepositoryLayover* repo = RepositoryLayover();
    m_actAirport->setVisible(true);
    // Layover info is offered only when IsLufthansa holds, a layover repository exists and it
    // knows the airport.
    m_actLayover->setVisible(IsLufthansa() && repo && !m_airportKurz.isEmpty() && repo->ExistsLayover(m_airportKurz));
    m_actCrewliste->setVisible(f && !f->AC.isEmpty());
    m_actAnalyse->setVisible(f != nullptr);
    m_popup->popup(globalPos);
}

void TFlugbuchframe::LinksKlick(const QModelIndex& idx)
{
    if (!idx.isValid() || !m_model->FlugDerZeile(idx.row()))
        return;
    if (idx.column() == TFlugbuchGridModel::cCrew) {
        m_grid->setCurrentIndex(idx);
        if (m_crew->isEnabled())
            QMetaObject::invokeMethod(this, [this] { CrewButtonClick(); }, Qt::QueuedConnection);
    } else if (idx.column() == TFlugbuchGridModel::cBemerkung) {
        m_grid->setCurrentIndex(idx);
        if (m_bemerk->isEnabled())
            QMetaObject::invokeMethod(this, [this] { BemerkButtonClick(); }, Qt::QueuedConnection);
    }
}

void TFlugbuchframe::OptionGeaendert()
{
    EditorBeenden();
    BesetzeCols();
    // The columns are laid out again before the model recalculates.
    m_model->Neuberechnen();
}

void TFlugbuchframe::SpaltenbreitenMerken()
{
    // Kept as for a screen of 96 dots per inch, like the widths given.
    const double faktor = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    auto& breiten = Einstellungen().Flubu;
    for (int c = 0; c < static_cast<int>(breiten.size()); ++c)
        breiten[static_cast<size_t>(c)] =
            m_grid->isColumnHidden(c) ? 0 : static_cast<int>(std::lround(m_grid->columnWidth(c) / faktor));
}
