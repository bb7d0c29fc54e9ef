#include "ui/CrewForm.h"

#include "Framework/Zellbreite.h"
#include "core/DialogService.h"
#include "model/CrewList.h"

#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <memory>

QUARN_REGISTER_VIEW(TCrewForm, "CrewView")

// The view model's grid for the table view; editable while editing is on.
class TCrewTabellenModell : public QAbstractTableModel {
public:
    TCrewTabellenModell(TCrewForm* form) : QAbstractTableModel(form), m_form(form) { }

    TCrewViewModel* Vm() const { return m_form->ViewModel(); }
    int rowCount(const QModelIndex& p) const override { return p.isValid() || !Vm() ? 0 : Vm()->Zeilen(); }
    int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : csAnzahl; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return Vm()->Zelle(i.row(), i.column());
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        static const char* titel[csAnzahl] = {"zuletzt geflog.", "", "PKNr", "Name", "Vorname", "Fkt", "Platz", "", "Pos", "DJ/Alter"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < csAnzahl)
            return QString::fromUtf8(titel[s]);
        return QAbstractTableModel::headerData(s, o, role);
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        const int c = i.column();
        if (m_form->Bearbeiten() && (c == csPkNr || c == csName || c == csVorname || c == csFkt || c == csPlatz || c == csPos))
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        Vm()->SetZelle(i.row(), i.column(), v.toString());
        Q_EMIT dataChanged(index(i.row(), 0), index(i.row(), csAnzahl - 1));
        return true;
    }
    void Neu()
    {
        beginResetModel();
        endResetModel();
    }
    int Anhaengen()
    {
        const int n = rowCount({});
        beginInsertRows({}, n, n);
        const int neu = Vm()->Einfuegen(n - 1);
        endInsertRows();
        return neu;
    }

private:
    TCrewForm* m_form;
};

// The crew grid: Enter and Tab walk the cells row by row and wrap; Enter
// behind the last cell of the last row appends a row while editing is on,
// so that a crew is typed in without the mouse. A column of width 0 (the
// position) is passed over, but its header border can be dragged open.
class TCrewGrid : public QTableView {
public:
    TCrewGrid(TCrewForm* form) : QTableView(form), m_form(form) { }

    void EditorSchliessen()
    {
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

    // The cell after the current one: while editing the next cell with an
    // editor, else the next visible one; behind the last row the first row
    // again, or, on Enter while editing, a new row.
    void Weiter(bool aAnhaengen)
    {
        const QModelIndex neu = Naechste(currentIndex(), m_form->Bearbeiten(), aAnhaengen && m_form->Bearbeiten());
        if (neu.isValid())
            setCurrentIndex(neu);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
            // From an open editor the key comes here after the editor; its
            // edit ends later and moves on then (closeEditor).
            if (state() != EditingState)
                Weiter(true);
            e->accept();
            return;
        }
        QTableView::keyPressEvent(e);
    }

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // The delegate ends an edit with Enter by submitting the model's
        // cache; that is the moment to move on.
        if (hint == QAbstractItemDelegate::SubmitModelCache) {
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
            Weiter(true);
            return;
        }
        QTableView::closeEditor(editor, hint);
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        if (action == MoveNext)
            return Naechste(currentIndex(), false, false);
        if (action == MovePrevious)
            return Vorige(currentIndex());
        return QTableView::moveCursor(action, modifiers);
    }

private:
    bool Erreichbar(int aSpalte, bool aNurEditor) const
    {
        if (isColumnHidden(aSpalte) || columnWidth(aSpalte) <= 0)
            return false;
        return !aNurEditor || (model()->flags(model()->index(0, aSpalte)) & Qt::ItemIsEditable);
    }

    QModelIndex Naechste(const QModelIndex& aVon, bool aNurEditor, bool aAnhaengen)
    {
        const int zeilen = model()->rowCount();
        const int spalten = model()->columnCount();
        if (zeilen == 0)
            return {};
        int r = aVon.isValid() ? aVon.row() : 0;
        int c = aVon.isValid() ? aVon.column() : -1;
        for (int schritt = 0; schritt < (zeilen + 1) * spalten; ++schritt) {
            if (++c >= spalten) {
                c = 0;
                if (++r >= zeilen)
                    r = aAnhaengen ? m_form->ZeileAnhaengen() : 0;
                aAnhaengen = false;
            }
            if (Erreichbar(c, aNurEditor))
                return model()->index(r, c);
        }
        return {};
    }

    QModelIndex Vorige(const QModelIndex& aVon)
    {
        const int zeilen = model()->rowCount();
        const int spalten = model()->columnCount();
        if (zeilen == 0)
            return {};
        int r = aVon.isValid() ? aVon.row() : 0;
        int c = aVon.isValid() ? aVon.column() : spalten;
        for (int schritt = 0; schritt < (zeilen + 1) * spalten; ++schritt) {
            if (--c < 0) {
                c = spalten - 1;
                if (--r < 0)
                    r = zeilen - 1;
            }
            if (Erreichbar(c, false))
                return model()->index(r, c);
        }
        return {};
    }

    TCrewForm* m_form;
};

namespace {

// Personnel number, names, seat and position are typed into an edit field,
// the function is chosen from the codes of the crew functions (or typed).
class TCrewDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& i) const override
    {
        QWidget* editor = nullptr;
        if (i.column() == csFkt)
            editor = FunktionsBox(parent);
        else
            editor = new QLineEdit(parent);
        QFont f = editor->font();
        f.setPointSize(10);
        editor->setFont(f);
        return editor;
    }

    // The editor of the function: the codes to choose from, or one typed.
    static QComboBox* FunktionsBox(QWidget* parent)
    {
        auto* c = new QComboBox(parent);
        c->setEditable(true);
        c->addItems(TCrewViewModel::Funktionen());
        return c;
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(e)) {
            // A code of the list becomes the list's current entry, so that
            // the list opens on it; another text stays as typed.
            const QString text = i.data(Qt::EditRole).toString();
            const int n = c->findText(text);
            if (n >= 0)
                c->setCurrentIndex(n);
            else
                c->setEditText(text);
        }
        else if (auto* l = qobject_cast<QLineEdit*>(e))
            l->setText(i.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        if (auto* c = qobject_cast<QComboBox*>(e))
            m->setData(i, c->currentText());
        else if (auto* l = qobject_cast<QLineEdit*>(e))
            m->setData(i, l->text());
    }
};

constexpr int Zeilenhoehe = 25;
// At 96 dpi; a column is never narrower than its title and its texts.
const int Breiten[csAnzahl] = {90, 50, 60, 120, 120, 40, 50, 50, 0, 45};

}   // namespace

TCrewForm::TCrewForm(QObject* owner) : TMyFormView<TCrewViewModel>(owner)
{
    setWindowTitle(QStringLiteral("Crew"));
    resize(1081, 392);
    auto* layout = new QVBoxLayout(this);

    auto* oben = new QGridLayout;
    auto label = [this, oben](const QString& text, int zeile, int spalte, const QString& name = QString()) {
        auto* l = new QLabel(text, this);
        if (!name.isEmpty())
            l->setObjectName(name);
        oben->addWidget(l, zeile, spalte);
        return l;
    };
    label(QStringLiteral("FlugNr"), 0, 0);
    label(QString(), 0, 1, QStringLiteral("FlugNr"));
    label(QStringLiteral("A/C"), 0, 2);
    label(QString(), 0, 3, QStringLiteral("AC"));
    label(QString(), 0, 4, QStringLiteral("Strecke"));
    label(QStringLiteral("Next"), 1, 0);
    label(QString(), 1, 1, QStringLiteral("NextFlugNr"));
    label(QStringLiteral("A/C"), 1, 2);
    label(QString(), 1, 3, QStringLiteral("NextAC"));
    label(QString(), 1, 4, QStringLiteral("NextStrecke"));
    oben->setColumnStretch(4, 1);
    layout->addLayout(oben);

    m_modell = new TCrewTabellenModell(this);
    m_grid = new TCrewGrid(this);
    m_grid->setObjectName(QStringLiteral("CrewGrid"));
    m_grid->setModel(m_modell);
    m_grid->setItemDelegate(new TCrewDelegate(m_grid));
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(Zeilenhoehe);
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The position column starts closed; its border can still be dragged.
    m_grid->horizontalHeader()->setMinimumSectionSize(0);
    for (int i = 0; i < csAnzahl; ++i)
        m_grid->setColumnWidth(i, Breiten[i]);
    layout->addWidget(m_grid, 1);

    auto* unten = new QHBoxLayout;
    auto* vor = new QToolButton(this);
    vor->setText(QStringLiteral("<"));
    vor->setToolTip(QStringLiteral("Crew Vorflug"));
    auto* nach = new QToolButton(this);
    nach->setText(QStringLiteral(">"));
    nach->setToolTip(QStringLiteral("Crew nächster Flug"));
    unten->addWidget(vor);
    unten->addWidget(nach);
    unten->addStretch(1);
    auto knopf = [this, unten](const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setAutoDefault(false);
        unten->addWidget(b);
        return b;
    };
    m_bearbeitenKnopf = knopf(QStringLiteral("&Bearbeiten"));
    m_speichern = knopf(QStringLiteral("&Speichern"));
    m_einfuegen = knopf(QStringLiteral("&Einfügen"));
    m_loeschen = knopf(QStringLiteral("&Löschen"));
    QPushButton* close = knopf(QStringLiteral("Close"));
    layout->addLayout(unten);
    for (QPushButton* b : {m_speichern, m_einfuegen, m_loeschen})
        b->setEnabled(false);

    connect(vor, &QToolButton::clicked, this, [this] { done(Vorflug); });
    connect(nach, &QToolButton::clicked, this, [this] { done(NaechsterFlug); });
    connect(m_bearbeitenKnopf, &QPushButton::clicked, this, &TCrewForm::BearbeitenUmschalten);
    connect(m_speichern, &QPushButton::clicked, this, &TCrewForm::Speichern);
    connect(m_einfuegen, &QPushButton::clicked, this, &TCrewForm::Einfuegen);
    connect(m_loeschen, &QPushButton::clicked, this, &TCrewForm::Loeschen);
    connect(close, &QPushButton::clicked, this, &TCrewForm::reject);
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() == csZuletzt && ViewModel() && ViewModel()->DatumGewaehlt(i.row()))
            done(QDialog::Accepted);
    });
}

TCrewForm::~TCrewForm()
{
    static_cast<TCrewGrid*>(m_grid)->EditorSchliessen();
}

QPushButton* TCrewForm::Knopf(const QString& text) const
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QLabel* TCrewForm::Label(const QString& name) const
{
    return findChild<QLabel*>(name);
}

void TCrewForm::SetupView()
{
    Beschriftungen();
    connect(ViewModel(), &TModelBase::Changed, this, &TCrewForm::Beschriftungen);
    FillGrid();
}

void TCrewForm::Beschriftungen()
{
    TCrewViewModel* vm = ViewModel();
    for (const char* name : {"FlugNr", "AC", "Strecke", "NextFlugNr", "NextAC", "NextStrecke"})
        Label(QString::fromLatin1(name))->setText(vm->property(name).toString());
}

void TCrewForm::FillGrid()
{
    ViewModel()->Fuellen();
    m_modell->Neu();
    SpaltenAnTexte();
    m_grid->setCurrentIndex(m_modell->index(0, 1));
    Groesse();
}

void TCrewForm::SpaltenAnTexte()
{
    // The widths were made for "Segoe UI" at 96 dpi; another font, or a
    // seven-digit personnel number, cut the texts ("04708…"). A column that
    // is open is at least as wide as its title and every text in it, the
    // function's at least as wide as its editor needs for the longest code.
    const double dichte = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    const QFontMetrics titel(m_grid->horizontalHeader()->font());
    const int titelRand =
        2 * m_grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_grid->horizontalHeader()) + 2;
    for (int c = 0; c < csAnzahl; ++c) {
        if (m_grid->columnWidth(c) == 0)
            continue;
        int breite = std::max(static_cast<int>(Breiten[c] * dichte),
                              titel.horizontalAdvance(m_modell->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString())
                                  + titelRand);
        for (int r = 0; r < m_modell->rowCount({}); ++r) {
            const QModelIndex idx = m_modell->index(r, c);
            if (!idx.data().toString().isEmpty())
                breite = std::max(breite, Zellbreite(m_grid, idx));
        }
        if (c == csFkt) {
            // The editor as it will be made: in the grid, at its font.
            std::unique_ptr<QComboBox> box(TCrewDelegate::FunktionsBox(m_grid->viewport()));
            box->hide();
            QFont f = box->font();
            f.setPointSize(10);
            box->setFont(f);
            box->ensurePolished();
            breite = std::max(breite, box->sizeHint().width());
        }
        if (m_grid->columnWidth(c) < breite)
            m_grid->setColumnWidth(c, breite);
    }
}

void TCrewForm::Groesse()
{
    // A row per member and the header, or room for two rows without any,
    // above and below them the panels. The pointer moves with the bottom
    // edge, so that it stays over the button it was over.
    const int mitglieder = ViewModel()->CrewList() ? ViewModel()->CrewList()->Count() : 0;
    const int r = mitglieder > 0 ? mitglieder + 1 : 3;
    const QPoint zeiger = QCursor::pos();
    const int d = Zeilenhoehe * (r + 1) - height() + 140;
    resize(width(), height() + d);
    if (d != 0)
        QCursor::setPos(zeiger + QPoint(0, d));
}

int TCrewForm::ZeileAnhaengen()
{
    return m_modell->Anhaengen();
}

void TCrewForm::BearbeitenUmschalten()
{
    m_bearbeiten = !m_bearbeiten;
    m_bearbeitenKnopf->setText(m_bearbeiten ? QStringLiteral("&Abbruch") : QStringLiteral("&Bearbeiten"));
    for (QPushButton* b : {m_speichern, m_einfuegen, m_loeschen})
        b->setEnabled(m_bearbeiten);
    if (!m_bearbeiten) {
        static_cast<TCrewGrid*>(m_grid)->EditorSchliessen();
        m_grid->viewport()->update();
        m_bearbeitenKnopf->setFocus();
    }
}

void TCrewForm::Einfuegen()
{
    const int neu = ViewModel()->Einfuegen(m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1);
    m_modell->Neu();
    m_grid->setCurrentIndex(m_modell->index(neu, csPkNr));
}

void TCrewForm::Loeschen()
{
    static_cast<TCrewGrid*>(m_grid)->EditorSchliessen();
    const int zeile = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    ViewModel()->Loeschen(zeile);
    m_modell->Neu();
    m_grid->setCurrentIndex(m_modell->index(qMin(zeile, ViewModel()->Zeilen() - 1), csPkNr));
}

void TCrewForm::Speichern()
{
    static_cast<TCrewGrid*>(m_grid)->EditorSchliessen();
    if (m_bearbeiten)
        BearbeitenUmschalten();
    if (!ViewModel()->Speichern()) {
        // The edits stay, and editing is on again: the user may correct them
        // and save once more, or close.
        TDialogService::Meldung(ViewModel()->Fehler(), QStringLiteral("Crew"));
        if (!m_bearbeiten)
            BearbeitenUmschalten();
        return;
    }
    done(QDialog::Accepted);
}

int ShowCrewView(QWidget* aParent, const TFlugbuchitem* aFlug, const TFlugbuchitem* aNachFlug, TCrewList* aCrewList)
{
    int ergebnis = QDialog::Rejected;
    auto view = CreateView<TCrewViewModel>(QStringLiteral("CrewView"), aParent,
                                           new TCrewViewModel(aFlug, aNachFlug, aCrewList), true);
    view->ExecuteModal([&ergebnis](int r) { ergebnis = r; });
    return ergebnis;
}
