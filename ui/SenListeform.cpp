/*
 * Builds a filter row and a read-only table, then keeps the table in step with the chosen company,
 * fleet, function and sort order. SetModus must come before Aktivieren, which sets the captions,
 * refills the three combos for the mode and queries once. Each later combo change or sort click
 * queries again only when its index differs from the stored status, and Abfragen rebuilds the
 * model from TSenListe::Lade. Suchen starts at the current row and moves the selection to the row
 * TSenListe::Suche returns.
 */
#include "ui/SenListeform.h"

#include "Framework/RadioGroup.h"
#include "core/DialogService.h"
#include "core/FormatSettings.h"
#include "core/QuarnException.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Geburtstag and every column whose name starts with SenDatum, in any case.
bool IstDatumsSpalte(const QString& name)
{
    return name.compare(QStringLiteral("Geburtstag"), Qt::CaseInsensitive) == 0
        || name.startsWith(QStringLiteral("SenDatum"), Qt::CaseInsensitive);
}

// In a date column 1985-03-07 becomes 07.03.1985; a shorter text, or one without a dash at index
// 4, stays as it is.
QString Text(const QString& spalte, const QVariant& v)
{
    const QString s = v.toString();
    // Dates are stored "YYYY-MM-DD"; the list shows them as the program does.
    if (IstDatumsSpalte(spalte) && s.size() >= 10 && s.at(4) == QLatin1Char('-'))
        return s.mid(8, 2) + QLatin1Char('.') + s.mid(5, 2) + QLatin1Char('.') + s.left(4);
    return s;
}

}   // namespace

TSenListeForm::TSenListeForm(QWidget* parent) : QDialog(parent)
{
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);
    auto* oben = new QHBoxLayout;
    // The four choices in this order; Filter casts the chosen index to TSenSortierung.
    m_sort = new TRadioGroup(QStringLiteral("Sortierung"),
                             {QStringLiteral("Sen. Rang"), QStringLiteral("Name"), QStringLiteral("Geburtstag"), QStringLiteral("PkNr")}, this);
    m_sort->SetItemIndex(0);
    oben->addWidget(m_sort);
    auto combo = [this, oben](QLabel*& label, const QString& caption) {
        auto* spalte = new QVBoxLayout;
        label = new QLabel(caption, this);
        auto* c = new QComboBox(this);
        spalte->addWidget(label);
        spalte->addWidget(c);
        oben->addLayout(spalte);
        return c;
    };
    m_firma = combo(m_firmaLabel, QStringLiteral("Firma"));
    m_flotte = combo(m_flotteLabel, QStringLiteral("Flotte"));
    // The function label keeps its caption in both modes, so its pointer is not kept.
    QLabel* fktLabel = nullptr;
    m_fkt = combo(fktLabel, QStringLiteral("Funktion"));
    auto* suche = new QVBoxLayout;
    suche->addWidget(new QLabel(QStringLiteral("Suchen nach"), this));
    m_such = new QLineEdit(this);
    suche->addWidget(m_such);
    oben->addLayout(suche);
    auto* suchKnopf = new QPushButton(QStringLiteral("Suchen"), this);
    suchKnopf->setDefault(true);
    oben->addWidget(suchKnopf);
    layout->addLayout(oben);

    m_modell = new QStandardItemModel(this);
    m_grid = new QTableView(this);
    m_grid->setModel(m_modell);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_grid, 1);
    auto* unten = new QHBoxLayout;
    unten->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAutoDefault(false);
    unten->addWidget(close);
    layout->addLayout(unten);

    // Turns the search text to capitals while keeping the cursor where it was; setText does not
    // emit textEdited, so the handler does not call itself.
    connect(m_such, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = m_such->cursorPosition();
        m_such->setText(t.toUpper());
        m_such->setCursorPosition(pos);
    });
    connect(suchKnopf, &QPushButton::clicked, this, &TSenListeForm::Suchen);
    connect(close, &QPushButton::clicked, this, &TSenListeForm::reject);
    connect(m_firma, &QComboBox::currentIndexChanged, this, [this] { Auswahl(m_firma, FirmaStatus); });
    connect(m_flotte, &QComboBox::currentIndexChanged, this, [this] { Auswahl(m_flotte, FlotteStatus); });
    connect(m_fkt, &QComboBox::currentIndexChanged, this, [this] { Auswahl(m_fkt, FktStatus); });
    // A click on the current order does not query again.
    connect(m_sort, &TRadioGroup::Click, this, [this](int i) {
        if (i != SortStatus) {
            SortStatus = i;
            Abfragen();
        }
    });
}

void TSenListeForm::Aktivieren()
{
    const bool kabine = m_modus == 1;
    setWindowTitle(kabine ? QStringLiteral("Senioritätsliste Kabine") : QStringLiteral("Senioritätsliste Cockpit"));
    m_firmaLabel->setText(kabine ? QStringLiteral("Area") : QStringLiteral("Firma"));
    m_flotteLabel->setText(kabine ? QStringLiteral("Muster") : QStringLiteral("Flotte"));
    FktStatus = FlotteStatus = FirmaStatus = SortStatus = 0;
    // While m_laden is set, Auswahl ignores the currentIndexChanged signals that clear, addItems
    // and setCurrentIndex send.
    m_laden = true;
    const TSenModus modus = kabine ? TSenModus::Kabine : TSenModus::Cockpit;
    m_fkt->clear();
    m_fkt->addItems(TSenListe::Auswahl(modus, QStringLiteral("Fkt")));
    m_flotte->clear();
    m_flotte->addItems(TSenListe::Auswahl(modus, QStringLiteral("Flotte")));
    m_firma->clear();
    m_firma->addItems(TSenListe::Auswahl(modus, QStringLiteral("Firma")));
    for (QComboBox* c : {m_fkt, m_flotte, m_firma})
        c->setCurrentIndex(0);
    m_sort->SetItemIndex(0);
    m_laden = false;
    Abfragen();
}

// Queries again only when the choice really changed, so picking the same entry again does nothing.
void TSenListeForm::Auswahl(QComboBox* c, int& status)
{
    if (m_laden || c->currentIndex() == status)
        return;
    status = c->currentIndex();
    Abfragen();
}

TSenFilter TSenListeForm::Filter() const
{
    TSenFilter f;
    f.Modus = m_modus == 1 ? TSenModus::Kabine : TSenModus::Cockpit;
    // Index 0 sets no filter, so the first entry of each list is never sent; any other index sends
    // its text.
    auto wahl = [](const QComboBox* c, int status) { return status > 0 ? c->itemText(status) : QString(); };
    f.Firma = wahl(m_firma, FirmaStatus);
    f.Flotte = wahl(m_flotte, FlotteStatus);
    f.Fkt = wahl(m_fkt, FktStatus);
    // The sort index is kept within 0 to 3, the four radio choices.
    f.Sortierung = static_cast<TSenSortierung>(qBound(0, SortStatus, 3));
    return f;
}

void TSenListeForm::Abfragen()
{
    // Counts each query, failed ones included; Abfragen_Anzahl reports the count.
    ++m_abfragen;
    try {
        m_liste = TSenListe::Lade(Filter());
    } catch (const EQuarnException& e) {
        // A failed load leaves an empty list and table, and the error is shown under the window's
        // caption.
        m_liste = {};
        TDialogService::Meldung(e.Message(), windowTitle());
    }
    const bool kabine = m_modus == 1;
    m_modell->clear();
    QStringList titel;
    // Only the shown titles change for the cabin; m_liste.Spalten keeps the stored names that Text
    // and the width code below look at.
    for (const QString& s : m_liste.Spalten) {
        if (s == QStringLiteral("Flotte"))
            titel << (kabine ? QStringLiteral("Muster") : QStringLiteral("Flotte"));
        else if (s == QStringLiteral("Firma"))
            titel << (kabine ? QStringLiteral("Area") : QStringLiteral("Firma"));
        else
            titel << s;
    }
    m_modell->setHorizontalHeaderLabels(titel);
    for (const QVariantList& z : std::as_const(m_liste.Zeilen)) {
        QList<QStandardItem*> items;
        for (int i = 0; i < z.size(); ++i)
            items << new QStandardItem(Text(m_liste.Spalten.at(i), z.at(i)));
        m_modell->appendRow(items);
    }
    // The fleet column's width follows the average character width: 7 pixels gives 75 for the
    // cockpit (9 × 7 + 12) and 152 for the cabin.
    const int zeichen = m_grid->fontMetrics().averageCharWidth();
    for (int i = 0; i < m_liste.Spalten.size(); ++i) {
        const QString& s = m_liste.Spalten.at(i);
        m_grid->setColumnHidden(i, kabine && s.compare(QStringLiteral("SenDatum2"), Qt::CaseInsensitive) == 0);
        if (s == QStringLiteral("Flotte"))
            m_grid->setColumnWidth(i, (kabine ? 20 : 9) * zeichen + 12);
    }
    // Selecting the first row gives Suchen a start row.
    if (!m_liste.Zeilen.isEmpty())
        m_grid->setCurrentIndex(m_modell->index(0, 0));
}

int TSenListeForm::AktuelleZeile() const
{
    // Row 0 when nothing is selected, so a search then starts at the top.
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
}

void TSenListeForm::Suchen()
{
    const int z = TSenListe::Suche(m_liste, AktuelleZeile(), m_such->text());
    // A negative result means no match, and the selection stays.
    if (z >= 0)
        m_grid->setCurrentIndex(m_modell->index(z, 0));
}

void ShowSenListe(QWidget* aParent, int aModus)
{
    // The mode is set before Aktivieren, which reads it; exec blocks until the window closes.
    TSenListeForm form(aParent);
    form.SetModus(aModus);
    form.Aktivieren();
    form.exec();
}
