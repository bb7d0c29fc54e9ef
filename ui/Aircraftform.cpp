/*
 * Builds and runs the single aircraft dialog: a grid of edit fields and status radios, a button
 * row, a letter tab bar, the table view and the list of registrations without a type. The
 * TAircraftTabelle exists only between Aktivieren and Deaktivieren, which done calls, so rows are
 * read fresh each time the window opens. Knoepfe enables buttons and fields from two facts:
 * whether the table exists, and whether it is in a state other than browsing. ZeigeZeile copies
 * the current row into the fields only while browsing, and Uebernehmen copies them back before
 * every save. ShowAircraftForm activates the one instance and runs it modally.
 */
#include "ui/Aircraftform.h"

#include "Framework/DeutscheAnzeige.h"
#include "ui/Buchstabenleiste.h"
#include "Framework/RadioGroup.h"
#include "core/DialogService.h"
#include "core/Messages.h"
#include "core/QuarnException.h"
#include "model/AircraftTabelle.h"
#include "ui/AirTypeForm.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

namespace {

// Used both as the window title and as the title of every message box the dialog shows.
const QString Titel = QStringLiteral("Aircraft");

// The QPointer turns null when the dialog is destroyed, so Instance then builds a new one instead
// of returning a dangling pointer.
QPointer<TAircraftform>& Fenster()
{
    static QPointer<TAircraftform> form;
    return form;
}

// The lowest date of a picker stands for "no date".
const QDate KeinDatum(1900, 1, 1);

// Because the minimum date is KeinDatum and the special value text is a blank, a field set to
// KeinDatum looks empty.
QDateEdit* DatumsFeld(QWidget* parent, const QString& name)
{
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setCalendarPopup(true);
    DeutschesDatumsfeld(e);
    e->setMinimumDate(KeinDatum);
    e->setSpecialValueText(QStringLiteral(" "));
    return e;
}

// A value of 0 or below maps to KeinDatum, so for example 0 becomes 1900-01-01 and shows as blank.
void SetDatum(QDateEdit* e, TDateTime d)
{
    e->setDate(d > 0 ? ToQDate(d) : KeinDatum);
}

// Reverses SetDatum, so a blank field reads back as 0 and an empty date survives a round trip
// through the fields.
TDateTime DatumVon(const QDateEdit* e)
{
    return e->date() == KeinDatum ? 0 : FromQDate(e->date());
}

}   // namespace

TAircraftform::TAircraftform(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Titel);
    resize(701, 519);
    auto* layout = new QVBoxLayout(this);

    auto* felder = new QGridLayout;
    auto edit = [this, felder](const QString& caption, int zeile, const QString& name) {
        return NeuesFeld(this, *felder, caption, zeile, name);
    };
    m_tailsign = edit(QStringLiteral("Tailsign"), 0, QStringLiteral("Tailsign"));
    m_type = edit(QStringLiteral("Type"), 1, QStringLiteral("Type"));
    m_owner = edit(QStringLiteral("Besitzer"), 2, QStringLiteral("Owner"));
    m_status = new TRadioGroup(QStringLiteral("Status"),
                               {QStringLiteral("Aktiv"), QStringLiteral("Inaktiv"), QStringLiteral("Demontiert"),
                                QStringLiteral("Rente"), QStringLiteral("Eingelagert"), QStringLiteral("Zerstört")},
                               3, this);
    // The radio group spans rows 0 to 2 in column 2, between the text fields and the date fields.
    felder->addWidget(m_status, 0, 2, 3, 1);
    m_erstflug = DatumsFeld(this, QStringLiteral("Erstflug"));
    m_von = DatumsFeld(this, QStringLiteral("Von"));
    m_bis = DatumsFeld(this, QStringLiteral("Bis"));
    felder->addWidget(new QLabel(QStringLiteral("Erstflug"), this), 0, 3);
    felder->addWidget(m_erstflug, 0, 4);
    felder->addWidget(new QLabel(QStringLiteral("Von"), this), 1, 3);
    felder->addWidget(m_von, 1, 4);
    felder->addWidget(new QLabel(QStringLiteral("Bis"), this), 2, 3);
    felder->addWidget(m_bis, 2, 4);
    layout->addLayout(felder);

    auto* knoepfe = new QHBoxLayout;
    auto knopf = [this, knoepfe](const QString& text) { return NeuerKnopf(this, *knoepfe, text); };
    m_neu = knopf(QStringLiteral("Neu"));
    m_bearbeiten = knopf(QStringLiteral("Bearbeiten"));
    m_loeschen = knopf(QStringLiteral("Löschen"));
    m_abbruch = knopf(QStringLiteral("Abbruch"));
    m_speichern = knopf(QStringLiteral("Speichern"));
    m_suchen = knopf(QStringLiteral("Suchen"));
    knoepfe->addStretch(1);
    // Close sits after the stretch and goes to reject, and so through done. No list in Knoepfe
    // contains it, so it stays enabled in every state.
    QPushButton* close = knopf(QStringLiteral("Close"));
    layout->addLayout(knoepfe);

    m_buchstaben = new QTabBar(this);
    m_buchstaben->setObjectName(QStringLiteral("Buchstaben"));
    layout->addWidget(m_buchstaben);

    auto* unten = new QHBoxLayout;
    m_grid = NeuesTabellenGrid(this);
    unten->addWidget(m_grid, 1);
    auto* rechts = new QVBoxLayout;
    rechts->addWidget(new QLabel(QStringLiteral("nicht zugeordnet"), this));
    m_ohneTyp = new QListWidget(this);
    m_ohneTyp->setObjectName(QStringLiteral("OhneTyp"));
    rechts->addWidget(m_ohneTyp);
    unten->addLayout(rechts);
    layout->addLayout(unten, 1);

    connect(m_neu, &QPushButton::clicked, this, &TAircraftform::Neu);
    connect(m_bearbeiten, &QPushButton::clicked, this, &TAircraftform::Bearbeiten);
    connect(m_loeschen, &QPushButton::clicked, this, &TAircraftform::Loeschen);
    connect(m_abbruch, &QPushButton::clicked, this, &TAircraftform::Abbruch);
    connect(m_speichern, &QPushButton::clicked, this, &TAircraftform::Speichern);
    connect(m_suchen, &QPushButton::clicked, this, &TAircraftform::Suchen);
    connect(close, &QPushButton::clicked, this, &TAircraftform::reject);
    // Clicking a registration without a type jumps to its row, and may first ask whether to keep a
    // running edit.
    connect(m_ohneTyp, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ZeigeTailsign(item->text()); });
    // The table is reached through a lambda because m_tabelle is created only later, in
    // Aktivieren, and may be null. The same m_laden flag is handed here and to
    // FuelleBuchstabenleiste.
    FolgeBuchstabenleiste(*m_buchstaben, this, m_laden, [this] { return m_tabelle.get(); }, [this] { ZeigeZeile(); });
    // Header clicks are ignored while no table exists.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int spalte) {
        if (m_tabelle)
            m_tabelle->SortiereNach(spalte);
    });
    // With no table yet, every button and field handled by Knoepfe starts out disabled.
    Knoepfe();
}

TAircraftform::~TAircraftform() = default;

// The parent counts only on the first call; later calls return the existing window unchanged.
TAircraftform* TAircraftform::Instance(QWidget* parent)
{
    if (!Fenster())
        Fenster() = new TAircraftform(parent);
    return Fenster();
}

// Searches the child buttons by caption and returns the first match, or nullptr if none matches.
QPushButton* TAircraftform::Knopf(const QString& text) const
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

QLineEdit* TAircraftform::Feld(const QString& name) const
{
    return findChild<QLineEdit*>(name);
}

// The first call creates the table on "aircraft" and wires it up. Later calls re-read the rows
// only while browsing, so an edit in progress keeps its row. Then the letters and the list without
// a type are refilled, and row 0 is chosen if no row is current.
void TAircraftform::Aktivieren()
{
    if (!m_tabelle) {
        m_tabelle = std::make_unique<TAircraftTabelle>(QStringLiteral("aircraft"));
        m_grid->setModel(m_tabelle->Modell());
        // The connection is made after setModel because the view gets a new selection model with
        // each model it is given.
        connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ZeigeZeile(); });
        // Keeps the buttons and fields in step with every state change the table reports.
        connect(m_tabelle.get(), &TAircraftTabelle::ZustandGeaendert, this, &TAircraftform::Knoepfe);
    } else if (m_tabelle->Zustand() == TAircraftTabelle::TZustand::Blaettern)
        m_tabelle->NeuLesen();
    Buchstabenleiste();
    m_ohneTyp->clear();
    m_ohneTyp->addItems(TAircraftTabelle::TailsignsOhneTyp());
    if (AktuelleZeile() < 0 && m_tabelle->Zeilen() > 0)
        WaehleZeile(0);
    ZeigeZeile();
    Knoepfe();
}

// The model is detached before the table is reset, so the view never keeps a pointer to a
// destroyed model.
void TAircraftform::Deaktivieren()
{
    m_grid->setModel(nullptr);
    m_tabelle.reset();
    Knoepfe();
    TMyMessageManager::Instance().Send<TCheckMessage>(this, TCheckTyp::Tailsign);
}

// Runs for accept, reject and close alike. The window object survives and gets a new table on the
// next Aktivieren.
void TAircraftform::done(int r)
{
    QDialog::done(r);
    Deaktivieren();
}

void TAircraftform::Buchstabenleiste()
{
    FuelleBuchstabenleiste(*m_buchstaben, *m_tabelle, m_laden);
}

int TAircraftform::AktuelleZeile() const
{
    return AktuelleTabellenZeile(m_tabelle.get(), *m_grid);
}

// Negative rows and a missing table are ignored, so a "not found" result from ZeileVon leaves the
// selection where it is.
void TAircraftform::WaehleZeile(int aZeile)
{
    if (m_tabelle && aZeile >= 0)
        m_grid->setCurrentIndex(m_tabelle->Modell()->index(aZeile, 0));
}

// Every table state other than Blaettern counts as editing.
bool TAircraftform::Editierbar() const
{
    return m_tabelle && m_tabelle->Zustand() != TAircraftTabelle::TZustand::Blaettern;
}

void TAircraftform::ZeigeZeile()
{
    // While a row is edited the fields hold what was typed.
    if (!m_tabelle || Editierbar())
        return;
    const int z = AktuelleZeile();
    m_tailsign->setText(m_tabelle->Wert(z, QStringLiteral("Tailsign")).toString());
    m_type->setText(m_tabelle->Wert(z, QStringLiteral("Type")).toString());
    m_owner->setText(m_tabelle->Wert(z, QStringLiteral("Owner")).toString());
    const QVariant status = m_tabelle->Wert(z, QStringLiteral("Status"));
    // A null status shows no radio selected (index -1).
    m_status->SetItemIndex(status.isNull() ? -1 : status.toInt());
    SetDatum(m_erstflug, m_tabelle->Datum(z, QStringLiteral("Erstflug")));
    SetDatum(m_von, m_tabelle->Datum(z, QStringLiteral("Von")));
    SetDatum(m_bis, m_tabelle->Datum(z, QStringLiteral("Bis")));
}

// Neu, Bearbeiten and Löschen work only on an open table while browsing. Abbruch, Speichern,
// Suchen and all fields work only while editing.
void TAircraftform::Knoepfe()
{
    const bool offen = m_tabelle != nullptr;
    const bool editieren = Editierbar();
    for (QPushButton* b : {m_neu, m_bearbeiten, m_loeschen})
        b->setEnabled(offen && !editieren);
    for (QPushButton* b : {m_abbruch, m_speichern, m_suchen})
        b->setEnabled(editieren);
    for (QWidget* w : std::initializer_list<QWidget*>{m_tailsign, m_type, m_owner, m_status, m_erstflug, m_von, m_bis})
        w->setEnabled(editieren);
}

// Fills the fields with the defaults of a new row: the first status, blank dates, empty texts. It
// then selects whatever row the table reports as current after Neu.
void TAircraftform::Neu()
{
    if (!m_tabelle)
        return;
    m_tabelle->Neu();
    m_tailsign->clear();
    m_type->clear();
    m_owner->clear();
    m_status->SetItemIndex(0);
    SetDatum(m_erstflug, 0);
    SetDatum(m_von, 0);
    SetDatum(m_bis, 0);
    WaehleZeile(m_tabelle->AktuelleZeile());
    m_tailsign->setFocus();
}

// Focus moves only if the table agrees to enter editing for the current row.
void TAircraftform::Bearbeiten()
{
    if (m_tabelle && m_tabelle->Bearbeiten(AktuelleZeile()))
        m_tailsign->setFocus();
}

// Callers make sure the table exists and is editing first. Tailsign and type are stored trimmed
// and upper-cased, and the owner exactly as typed. No status selected (-1) is stored as 0, and
// blank dates are stored as 0.
void TAircraftform::Uebernehmen()
{
    m_tabelle->SetWert(QStringLiteral("Tailsign"), m_tailsign->text().trimmed().toUpper());
    m_tabelle->SetWert(QStringLiteral("Type"), m_type->text().trimmed().toUpper());
    m_tabelle->SetWert(QStringLiteral("Owner"), m_owner->text());
    m_tabelle->SetWert(QStringLiteral("Status"), qMax(0, m_status->ItemIndex()));
    m_tabelle->SetDatum(QStringLiteral("Erstflug"), DatumVon(m_erstflug));
    m_tabelle->SetDatum(QStringLiteral("Von"), DatumVon(m_von));
    m_tabelle->SetDatum(QStringLiteral("Bis"), DatumVon(m_bis));
}

void TAircraftform::Speichern()
{
    if (!Editierbar())
        return;
    Uebernehmen();
    if (!m_tabelle->Speichern()) {
        // The row stays in editing with what was typed; the user may correct
        // it or cancel.
        TDialogService::Meldung(m_tabelle->Fehler(), Titel);
        return;
    }
    // The registration must be read before Aktivieren, because that call re-reads in the browsing
    // state and ZeigeZeile then overwrites the fields.
    const QString tailsign = m_tailsign->text().trimmed().toUpper();
    Aktivieren();
    WaehleZeile(m_tabelle->ZeileVon(QStringLiteral("Tailsign"), tailsign));
}

void TAircraftform::Abbruch()
{
    if (!m_tabelle)
        return;
    m_tabelle->Abbruch();
    ZeigeZeile();
}

// A refused delete is reported only when the table gives an error text. In either case the rows
// are re-read afterwards.
void TAircraftform::Loeschen()
{
    if (!m_tabelle)
        return;
    if (!m_tabelle->Loeschen(AktuelleZeile()) && !m_tabelle->Fehler().isEmpty())
        TDialogService::Meldung(m_tabelle->Fehler(), Titel);
    Aktivieren();
}

// The type field changes only if a type was actually chosen in the AirType dialog.
void TAircraftform::Suchen()
{
    if (!Editierbar())
        return;
    QString typ;
    if (WaehleAirType(this, typ))
        m_type->setText(typ);
}

// While editing, the user chooses between saving, as Speichern does, and cancelling. A save that
// fails shows the error and stays on the edited row without moving.
void TAircraftform::ZeigeTailsign(const QString& aTailsign)
{
    if (!m_tabelle)
        return;
    if (Editierbar()) {
        if (TDialogService::JaNein(QStringLiteral("Aktuelle Veränderung speichern?"), Titel)) {
            Uebernehmen();
            if (!m_tabelle->Speichern()) {
                TDialogService::Meldung(m_tabelle->Fehler(), Titel);
                return;
            }
            Aktivieren();
        } else
            Abbruch();
    }
    int zeile = m_tabelle->ZeileVon(QStringLiteral("Tailsign"), aTailsign);
    // If the registration is not among the current rows and the letter bar is not on its first
    // tab, the method switches to that tab and looks again once.
    if (zeile < 0 && m_buchstaben->currentIndex() != 0) {
        m_buchstaben->setCurrentIndex(0);
        zeile = m_tabelle->ZeileVon(QStringLiteral("Tailsign"), aTailsign);
    }
    WaehleZeile(zeile);
}

// The dialog runs only after a successful activation. An EQuarnException is shown to the user, the
// table is dropped, and nothing opens.
void ShowAircraftForm(QWidget* aParent)
{
    TAircraftform* form = TAircraftform::Instance(aParent);
    try {
        form->Aktivieren();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), Titel);
        form->Deaktivieren();
        return;
    }
    form->exec();
}
