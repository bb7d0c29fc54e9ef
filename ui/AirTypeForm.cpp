/*
 * The aircraft types window as one dialog reused for the whole run: Instance keeps it in a guarded
 * static pointer, Oeffnen builds a fresh TAircraftTabelle over "aircrafttypes" and gives its model
 * to the grid, and Schliessen drops it again. Typing and radio clicks go through Bearbeitet, which
 * moves the table from browsing into editing or a new row before writing the value. ZeigeZeile
 * copies the current row back into the widgets. Knoepfe runs again on every state change of the
 * table. ShowAirTypeForm and WaehleAirType wrap Oeffnen, exec and Schliessen, and on an
 * EQuarnException close the table and show its message.
 */
#include "ui/AirTypeForm.h"

#include "ui/Buchstabenleiste.h"
#include "Framework/RadioGroup.h"
#include "core/Datacom.h"
#include "core/DialogService.h"
#include "core/QuarnException.h"
#include "model/AircraftTabelle.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

namespace {

const QString Titel = QStringLiteral("Aircraft Types");
// These code lists run parallel to the radio buttons: button i stores the code at index i, and
// value(i) gives an empty string for an index outside the list. On display, indexOf gives -1 for a
// code that is not in the list.
const QStringList EngineCodes{QStringLiteral("P"), QStringLiteral("T"), QStringLiteral("J")};
const QStringList ArtCodes{QStringLiteral("L"), QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("H"),
                           QStringLiteral("D"), QStringLiteral("G"), QStringLiteral("T")};
const QStringList GewichtCodes{QStringLiteral("-"), QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("H")};

// QPointer turns null when the dialog is destroyed, so Instance then builds a new one instead of
// returning a dangling pointer.
QPointer<TAirTypeForm>& Fenster()
{
    static QPointer<TAirTypeForm> form;
    return form;
}

}   // namespace

TAirTypeForm::TAirTypeForm(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Titel);
    resize(862, 606);
    auto* layout = new QVBoxLayout(this);

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(new QLabel(QStringLiteral("Aircraft Type"), this));
    m_buchstaben = new QTabBar(this);
    m_buchstaben->setObjectName(QStringLiteral("Buchstaben"));
    kopf->addWidget(m_buchstaben, 1);
    layout->addLayout(kopf);

    m_grid = NeuesTabellenGrid(this);
    layout->addWidget(m_grid, 1);

    auto* felder = new QGridLayout;
    // Only textEdited is connected, which fires on user typing but not on setText, so ZeigeZeile
    // filling the fields never counts as an edit.
    auto edit = [this, felder](const QString& caption, int zeile, const QString& feld) {
        QLineEdit* e = NeuesFeld(this, *felder, caption, zeile, feld);
        connect(e, &QLineEdit::textEdited, this, [this, feld](const QString& t) { Bearbeitet(feld, t); });
        return e;
    };
    m_type = edit(QStringLiteral("Type"), 0, QStringLiteral("Type"));
    m_hersteller = edit(QStringLiteral("Hersteller"), 1, QStringLiteral("Hersteller"));
    m_modell = edit(QStringLiteral("Modell"), 2, QStringLiteral("Modell"));
    m_engines = edit(QStringLiteral("Engines"), 3, QStringLiteral("Engines"));
    m_enginetyp = new TRadioGroup(QStringLiteral("Enginetype"), {QStringLiteral("Piston"), QStringLiteral("Turboprop"), QStringLiteral("Jet")}, this);
    m_aircrafttype = new TRadioGroup(QStringLiteral("Aircrafttype"),
                                     {QStringLiteral("Land Based Aircraft"), QStringLiteral("Seaplane"), QStringLiteral("Amphibian"),
                                      QStringLiteral("Helicopter"), QStringLiteral("Dirigible (Airship)"), QStringLiteral("Gyrocopter"),
                                      QStringLiteral("Tilt-Wing Aircraft")},
                                     this);
    m_weightclass = new TRadioGroup(
        QStringLiteral("Weight Class"),
        {QStringLiteral("Unknown"), QStringLiteral("Light - ICAO designated aircraft of 15,500 lbs or less."),
         QStringLiteral("Medium - ICAO designated aircraft of more than 15,500 lbs and less than 300,000 lbs."),
         QStringLiteral("Heavy - ICAO designated aircraft of 300,000 lbs or more.")},
        this);
    connect(m_enginetyp, &TRadioGroup::Click, this, [this](int i) { Bearbeitet(QStringLiteral("Enginetyp"), EngineCodes.value(i)); });
    connect(m_aircrafttype, &TRadioGroup::Click, this, [this](int i) { Bearbeitet(QStringLiteral("Aircrafttype"), ArtCodes.value(i)); });
    connect(m_weightclass, &TRadioGroup::Click, this, [this](int i) { Bearbeitet(QStringLiteral("Weightclass"), GewichtCodes.value(i)); });
    // The weight classes are the widest texts of the window: beside the
    // fields they left them a few pixels ("124" for A124). Under the fields
    // and the engine types, they give those columns their width instead.
    felder->addWidget(m_enginetyp, 0, 2, 4, 1);
    felder->addWidget(m_weightclass, 4, 0, 1, 3);
    felder->addWidget(m_aircrafttype, 0, 3, 5, 1);
    felder->setColumnStretch(1, 1);
    layout->addLayout(felder);

    auto* knoepfe = new QHBoxLayout;
    auto knopf = [this, knoepfe](const QString& text) { return NeuerKnopf(this, *knoepfe, text); };
    m_neu = knopf(QStringLiteral("Neu"));
    m_loeschen = knopf(QStringLiteral("Löschen"));
    m_speichern = knopf(QStringLiteral("Speichern"));
    m_abbruch = knopf(QStringLiteral("Abbruch"));
    knoepfe->addStretch(1);
    QPushButton* ok = knopf(QStringLiteral("OK"));
    QPushButton* cancel = knopf(QStringLiteral("Abbrechen"));
    layout->addLayout(knoepfe);

    // Selecting the new row right after Neu makes the grid's row change show its empty values in
    // the fields.
    connect(m_neu, &QPushButton::clicked, this, [this] {
        if (!m_tabelle)
            return;
        m_tabelle->Neu();
        WaehleZeile(m_tabelle->AktuelleZeile());
        m_type->setFocus();
    });
    // A message appears only when the delete fails and the table gives an error text. The letters
    // are rebuilt either way, since a deleted type may have been the last one under its letter.
    connect(m_loeschen, &QPushButton::clicked, this, [this] {
        if (m_tabelle && !m_tabelle->Loeschen(AktuelleZeile()) && !m_tabelle->Fehler().isEmpty())
            TDialogService::Meldung(m_tabelle->Fehler(), Titel);
        Buchstabenleiste();
    });
    // The letters are rebuilt after saving, because a new or renamed type can add a letter.
    connect(m_speichern, &QPushButton::clicked, this, [this] {
        if (m_tabelle && !m_tabelle->Speichern())
            TDialogService::Meldung(m_tabelle->Fehler(), Titel);
        Buchstabenleiste();
    });
    // After Abbruch the fields are filled again from the stored row, which discards what was
    // typed.
    connect(m_abbruch, &QPushButton::clicked, this, [this] {
        if (m_tabelle)
            m_tabelle->Abbruch();
        ZeigeZeile();
    });
    connect(ok, &QPushButton::clicked, this, &TAirTypeForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TAirTypeForm::reject);
    // The bar gets the table through a getter that runs at call time, so it sees whichever table
    // Oeffnen made, or null after Schliessen.
    FolgeBuchstabenleiste(*m_buchstaben, this, m_laden, [this] { return m_tabelle.get(); }, [this] { ZeigeZeile(); });
    // The clicked column's caption is kept in m_sortcol before the table sorts by that column.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int spalte) {
        if (!m_tabelle)
            return;
        m_sortcol = m_tabelle->Modell()->headerData(spalte, Qt::Horizontal).toString();
        m_tabelle->SortiereNach(spalte);
    });
    // No table exists yet, so this call leaves all four edit buttons disabled.
    Knoepfe();
}

TAirTypeForm::~TAirTypeForm() = default;

TAirTypeForm* TAirTypeForm::Instance(QWidget* parent)
{
    if (!Fenster())
        Fenster() = new TAirTypeForm(parent);
    return Fenster();
}

void TAirTypeForm::Oeffnen()
{
    // The grid lets go of the old model before the old table is replaced. setModel also creates a
    // new selection model, so the row-change connection is made again on every open.
    m_grid->setModel(nullptr);
    m_tabelle = std::make_unique<TAircraftTabelle>(QStringLiteral("aircrafttypes"));
    m_grid->setModel(m_tabelle->Modell());
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { ZeigeZeile(); });
    connect(m_tabelle.get(), &TAircraftTabelle::ZustandGeaendert, this, &TAirTypeForm::Knoepfe);
    Buchstabenleiste();
    // ZeigeZeile is also called directly because an empty table selects no row, and so no row
    // change happens to fill the fields.
    if (m_tabelle->Zeilen() > 0)
        WaehleZeile(0);
    ZeigeZeile();
}

void TAirTypeForm::Schliessen()
{
    // The grid is detached before the table is destroyed, so it never holds a dead model. Knoepfe
    // then disables every edit button.
    m_grid->setModel(nullptr);
    m_tabelle.reset();
    Knoepfe();
}

void TAirTypeForm::Buchstabenleiste()
{
    if (!m_tabelle)
        return;
    FuelleBuchstabenleiste(*m_buchstaben, *m_tabelle, m_laden);
}

int TAirTypeForm::AktuelleZeile() const
{
    return AktuelleTabellenZeile(m_tabelle.get(), *m_grid);
}

void TAirTypeForm::WaehleZeile(int aZeile)
{
    // A negative row, such as the -1 that means none, leaves the selection as it is.
    if (!m_tabelle || aZeile < 0)
        return;
    m_grid->setCurrentIndex(m_tabelle->Modell()->index(aZeile, 0));
}

QString TAirTypeForm::GewaehlterTyp() const
{
    return m_tabelle ? m_tabelle->Wert(AktuelleZeile(), QStringLiteral("Type")).toString() : QString();
}

void TAirTypeForm::ZeigeZeile()
{
    if (!m_tabelle)
        return;
    const int z = AktuelleZeile();
    // Each field is read by column name from the row shown in the grid.
    auto text = [this, z](const char* feld) { return m_tabelle->Wert(z, QString::fromLatin1(feld)).toString(); };
    m_type->setText(text("Type"));
    m_hersteller->setText(text("Hersteller"));
    m_modell->setText(text("Modell"));
    m_engines->setText(text("Engines"));
    m_enginetyp->SetItemIndex(EngineCodes.indexOf(text("Enginetyp")));
    m_aircrafttype->SetItemIndex(ArtCodes.indexOf(text("Aircrafttype")));
    m_weightclass->SetItemIndex(GewichtCodes.indexOf(text("Weightclass")));
    Knoepfe();
}

void TAirTypeForm::Bearbeitet(const QString& feld, const QVariant& wert)
{
    if (!m_tabelle)
        return;
    // Typing into a field edits the row shown, as the fields of a data form do.
    if (m_tabelle->Zustand() == TAircraftTabelle::TZustand::Blaettern && !m_tabelle->Bearbeiten(AktuelleZeile())) {
        m_tabelle->Neu();
        WaehleZeile(m_tabelle->AktuelleZeile());
    }
    // Types are stored in upper case: typing "a320" stores "A320", while the edit keeps showing
    // the text as it was typed.
    m_tabelle->SetWert(feld, feld == QStringLiteral("Type") ? QVariant(wert.toString().toUpper()) : wert);
}

void TAirTypeForm::Knoepfe()
{
    // While browsing, only New and Delete are enabled; while editing, only Save and Cancel.
    // Without a table, all four are disabled.
    const bool offen = m_tabelle != nullptr;
    const bool blaettern = offen && m_tabelle->Zustand() == TAircraftTabelle::TZustand::Blaettern;
    m_neu->setEnabled(blaettern);
    m_loeschen->setEnabled(blaettern);
    m_speichern->setEnabled(offen && !blaettern);
    m_abbruch->setEnabled(offen && !blaettern);
}

void TAirTypeForm::accept()
{
    // A row still being edited is stored first; when the database refuses
    // it the window stays open with the input.
    if (m_tabelle && !m_tabelle->Speichern()) {
        TDialogService::Meldung(m_tabelle->Fehler(), Titel);
        return;
    }
    QDialog::accept();
}

void TAirTypeForm::reject()
{
    // An unsaved edit is dropped before the window closes.
    if (m_tabelle)
        m_tabelle->Abbruch();
    QDialog::reject();
}

bool ShowAirTypeForm(const QString& aMuster, QWidget* aParent)
{
    TAirTypeForm* form = TAirTypeForm::Instance(aParent);
    try {
        form->Oeffnen();
        if (!aMuster.isEmpty()) {
            // After NeuMuster, the row whose Type equals the upper-cased pattern is selected, so
            // "a350" looks for "A350".
            if (form->Tabelle()->NeuMuster(aMuster))
                form->WaehleZeile(form->Tabelle()->ZeileVon(QStringLiteral("Type"), aMuster.toUpper()));
            else
                TDialogService::Meldung(form->Tabelle()->Fehler(), Titel);
        }
        form->exec();
        form->Schliessen();
        // Without a pattern there is nothing to check, so the result is true.
        if (aMuster.isEmpty())
            return true;
        // Whether the pattern exists is asked of TDatacom after the window has closed; without a
        // TDatacom instance the result is false.
        TDatacom* datacom = TDatacom::Instance();
        return datacom && datacom->IsMusterVorhanden(aMuster);
    } catch (const EQuarnException& e) {
        form->Schliessen();
        TDialogService::Meldung(e.Message(), Titel);
        return false;
    }
}

bool WaehleAirType(QWidget* aParent, QString& aTyp)
{
    TAirTypeForm* form = TAirTypeForm::Instance(aParent);
    try {
        form->Oeffnen();
        const bool ok = form->exec() == QDialog::Accepted;
        // The type is read before Schliessen because GewaehlterTyp needs the table, which is gone
        // afterwards.
        if (ok)
            aTyp = form->GewaehlterTyp();
        form->Schliessen();
        return ok;
    } catch (const EQuarnException& e) {
        form->Schliessen();
        TDialogService::Meldung(e.Message(), Titel);
        return false;
    }
}
