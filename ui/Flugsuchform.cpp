/*
 * Builds the logbook search window: a box of criteria edits that turn their text to capitals and
 * two check boxes, above a read-only results table where one row is selected at a time. SetupView
 * binds each criterion control to a property of the view model. A search first evaluates those
 * bindings, then has the view model search, and writes its flight list into the table, one row per
 * leg plus an empty last row. A double click or GOTO maps the current row back into the view
 * model's list by index, so the rows must stay in list order. Showing the window and Clear reset
 * the criteria, and closing empties the table.
 */
#include "ui/Flugsuchform.h"

#include "Framework/WarteCursor.h"
#include "core/Aktuell.h"
#include "core/BindExpression.h"
#include "core/DialogService.h"
#include "core/FormatSettings.h"
#include "core/QuarnException.h"
#include "model/Flugbuchitem.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValidator>

#include <exception>

QUARN_REGISTER_VIEW(TFlugsuchform, "FlugSuch")

namespace {

// Typed letters become capitals.
class TGrossValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Every input is accepted; the only effect is that the text, typed or pasted, is turned to
    // capitals in place before the edit takes it.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// Column indices of the results table; Spalten is the column count, 10, and sizes the header and
// the row text array.
enum Spalte { Datum, FlugNr, Von, Ab, An, Nach, Muster, KZ, Crew, Bemerkung, Spalten };

}   // namespace

TFlugsuchform::TFlugsuchform(QObject* owner) : TMyFormView<TFlugSuchViewModel>(owner)
{
    setWindowTitle(QStringLiteral("Flugbuch suchen"));
    resize(848, 534);

    auto* kriterien = new QGroupBox(QStringLiteral("Kriterien"), this);
    kriterien->setObjectName(QStringLiteral("Kriterien"));
    m_editFlugNr = NeuesEdit(QStringLiteral("EditFlugNr"));
    m_editVon = NeuesEdit(QStringLiteral("EditVon"));
    m_editNach = NeuesEdit(QStringLiteral("EditNach"));
    m_editKZ = NeuesEdit(QStringLiteral("EditKZ"));
    m_editMuster = NeuesEdit(QStringLiteral("EditMuster"));
    m_editBemerkung = NeuesEdit(QStringLiteral("EditBemerkung"));
    m_editBemerkung->setToolTip(QStringLiteral("Volltext"));
    m_editCrewName = NeuesEdit(QStringLiteral("EditCrewName"));
    m_editCrewName->setToolTip(QStringLiteral("Crewname auch Teilsuche"));
    m_checkDH = new QCheckBox(QStringLiteral("DH"), kriterien);
    m_checkDH->setObjectName(QStringLiteral("CheckDH"));
    m_checkMusterleer = new QCheckBox(QStringLiteral("Leer"), kriterien);
    m_checkMusterleer->setObjectName(QStringLiteral("CheckMusterleer"));
    m_clearbutton = new QPushButton(QStringLiteral("Clear"), kriterien);
    m_clearbutton->setObjectName(QStringLiteral("Clearbutton"));
    m_suchbutton = new QPushButton(QStringLiteral("Suchen"), kriterien);
    m_suchbutton->setObjectName(QStringLiteral("Suchbutton"));
    m_suchbutton->setDefault(true);

    auto* raster = new QGridLayout(kriterien);
    // Puts a caption in the given grid column and its control in the next, so each field takes two
    // columns: feld(0, 2, ...) fills columns 2 and 3.
    auto feld = [&](int zeile, int spalte, const QString& titel, QWidget* w) {
        raster->addWidget(new QLabel(titel, kriterien), zeile, spalte);
        raster->addWidget(w, zeile, spalte + 1);
    };
    feld(0, 0, QStringLiteral("FlugNr"), m_editFlugNr);
    feld(0, 2, QStringLiteral("Von"), m_editVon);
    feld(0, 4, QStringLiteral("Nach"), m_editNach);
    raster->addWidget(m_checkDH, 0, 6);
    feld(1, 0, QStringLiteral("Kennzeichen"), m_editKZ);
    feld(1, 2, QStringLiteral("Muster"), m_editMuster);
    raster->addWidget(m_checkMusterleer, 1, 4, 1, 2);
    feld(2, 0, QStringLiteral("Bemerkung"), m_editBemerkung);
    feld(2, 2, QStringLiteral("Crew"), m_editCrewName);
    raster->addWidget(m_clearbutton, 2, 5);
    raster->addWidget(m_suchbutton, 2, 6);
    for (QLineEdit* e : {m_editFlugNr, m_editVon, m_editNach, m_editKZ, m_editMuster, m_editBemerkung, m_editCrewName})
        e->setParent(kriterien);

    m_gotoButton = new QPushButton(QStringLiteral("GOTO"), this);
    m_gotoButton->setObjectName(QStringLiteral("GotoButton"));
    m_labelGefunden = new QLabel(QStringLiteral("Gefunden"), this);
    m_labelAnzahl = new QLabel(QStringLiteral("0"), this);
    m_labelAnzahl->setObjectName(QStringLiteral("LabelAnzahl"));

    m_suchgrid2 = new QTableWidget(this);
    m_suchgrid2->setObjectName(QStringLiteral("Suchgrid2"));
    m_suchgrid2->setColumnCount(Spalten);
    m_suchgrid2->setHorizontalHeaderLabels({QStringLiteral("Datum"), QStringLiteral("FlugNr"), QStringLiteral("Von"),
                                            QStringLiteral("Ab"), QStringLiteral("An"), QStringLiteral("Nach"),
                                            QStringLiteral("Muster"), QStringLiteral("KZ"), QStringLiteral("Crew"),
                                            QStringLiteral("Bemerkung")});
    m_suchgrid2->verticalHeader()->hide();
    m_suchgrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_suchgrid2->setSelectionMode(QAbstractItemView::SingleSelection);
    m_suchgrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_suchgrid2->horizontalHeader()->setStretchLastSection(true);
    // Logical pixels: Qt scales them to the screen density itself.
    const int breiten[] = {110, -1, 45, 50, 50, 45, 50, 40, 130};
    // Widths are given for columns 0 to 8 only. The -1 leaves column 1 at the default width, and
    // the last column, Bemerkung, stretches to fill the rest.
    for (int i = 0; i < 9; ++i) {
        if (breiten[i] > 0)
            m_suchgrid2->setColumnWidth(i, breiten[i]);
    }

    auto* links = new QVBoxLayout;
    links->addWidget(m_gotoButton);
    links->addWidget(m_labelGefunden);
    links->addWidget(m_labelAnzahl);
    links->addStretch();
    auto* unten = new QHBoxLayout;
    unten->addLayout(links);
    unten->addWidget(m_suchgrid2, 1);
    auto* haupt = new QVBoxLayout(this);
    haupt->addWidget(kriterien);
    haupt->addLayout(unten, 1);

    // Every criterion change, typed or ticked, re-checks whether Suchen may be enabled.
    for (QLineEdit* e : {m_editFlugNr, m_editVon, m_editNach, m_editKZ, m_editMuster, m_editBemerkung, m_editCrewName})
        connect(e, &QLineEdit::textChanged, this, &TFlugsuchform::EditFlugNrChange);
    for (QCheckBox* c : {m_checkDH, m_checkMusterleer})
        connect(c, &QCheckBox::toggled, this, &TFlugsuchform::EditFlugNrChange);
    connect(m_suchbutton, &QPushButton::clicked, this, &TFlugsuchform::SuchbuttonClick);
    connect(m_clearbutton, &QPushButton::clicked, this, &TFlugsuchform::ClearbuttonClick);
    // GOTO and a double click take the same path, so GOTO acts on the table's current row.
    connect(m_gotoButton, &QPushButton::clicked, this, &TFlugsuchform::SuchgridDblClick);
    connect(m_suchgrid2, &QTableWidget::cellDoubleClicked, this, &TFlugsuchform::SuchgridDblClick);

    // FormCreate
    ResetGrid();
    // Clearing also calls EditFlugNrChange directly, and that call is what first disables Suchen,
    // because clearing edits that are already empty emits no textChanged.
    ClearbuttonClick();
}

TFlugsuchform::~TFlugsuchform()
{
    // The bindings created in SetupView belong to this form and are deleted here.
    qDeleteAll(m_bindungen);
}

QLineEdit* TFlugsuchform::NeuesEdit(const QString& aName)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(aName);
    // The validator is a child of its edit and is freed with it.
    e->setValidator(new TGrossValidator(e));
    return e;
}

void TFlugsuchform::SetupView()
{
    TFlugSuchViewModel* vm = ViewModel();
    // Creates, records and activates one binding from a control property to a view model property.
    // The recorded list drives EvaluateParse before each search and the deletion in the
    // destructor.
    auto binde = [&](QObject* control, const char* controlProperty, const char* property) {
        TBindExpression* b = vm->BindExpression(control, QString::fromLatin1(controlProperty), QString::fromLatin1(property));
        m_bindungen << b;
        b->SetActive(true);
    };
    binde(m_editFlugNr, "text", "FlugNr");
    binde(m_editVon, "text", "Von");
    binde(m_editKZ, "text", "KZ");
    binde(m_editMuster, "text", "Muster");
    binde(m_editNach, "text", "Nach");
    binde(m_editBemerkung, "text", "Bemerkung");
    binde(m_editCrewName, "text", "CrewName");
    binde(m_checkDH, "checked", "DH");
    binde(m_checkMusterleer, "checked", "LeereMuster");
    // The view model starts without criteria, as the form does.
    ClearbuttonClick();
}

void TFlugsuchform::EditFlugNrChange()
{
    // Suchen is enabled when at least one criterion is set: a ticked box or any non-empty edit,
    // where blanks count as text.
    bool kriterium = m_checkDH->isChecked() || m_checkMusterleer->isChecked();
    for (QLineEdit* e : {m_editFlugNr, m_editVon, m_editNach, m_editKZ, m_editMuster, m_editBemerkung, m_editCrewName})
        kriterium = kriterium || !e->text().isEmpty();
    m_suchbutton->setEnabled(kriterium);
}

void TFlugsuchform::ResetGrid()
{
    // Drops all result items and leaves a single empty row, the row SchreibeZeile writes into
    // next.
    m_suchgrid2->clearContents();
    m_suchgrid2->setRowCount(1);
}

void TFlugsuchform::SetAnzahl(int aAnzahl)
{
    m_labelAnzahl->setText(QString::number(aAnzahl));
}

void TFlugsuchform::SchreibeZeile(const TSuchFlug& aFlug)
{
    // Writes into the last, empty row and then appends a new empty one. Starting from ResetGrid's
    // single row, the first leg goes to row 0 and leaves 2 rows, so n legs leave n + 1 rows with
    // the last one empty.
    const int zeile = m_suchgrid2->rowCount() - 1;
    const TBasetimeObject* plan = aFlug.Plan();
    const QString texte[Spalten] = {
        FormatDateTime(QStringLiteral("dd.mm.yy ddd"), plan->UTCStartdatum()),
        aFlug.FlugNr(),
        aFlug.Von,
        FormatDateTime(QStringLiteral("hh:nn"), plan->UTCStartzeit()),
        FormatDateTime(QStringLiteral("hh:nn"), plan->UTCEndzeit()),
        aFlug.Nach,
        aFlug.Muster,
        aFlug.KZ,
        aFlug.CRName,
        Bemerkungsteile(aFlug.Bemerkung),
    };
    for (int i = 0; i < Spalten; ++i)
        m_suchgrid2->setItem(zeile, i, new QTableWidgetItem(texte[i]));
    m_suchgrid2->setRowCount(zeile + 2);
}

void TFlugsuchform::SuchbuttonClick()
{
    TFlugSuchViewModel* vm = ViewModel();
    if (!vm)
        return;
    // The table and count are emptied before the search, so a search that fails shows no result of
    // an earlier one.
    ResetGrid();
    SetAnzahl(0);
    // Held until the method returns, across the search and the filling of the table.
    TWarteCursor warten;
    try {
        // Each binding is evaluated before SuchFluege runs, and only then is the view model's list
        // read.
        for (TBindExpression* b : std::as_const(m_bindungen))
            b->EvaluateParse();
        vm->SuchFluege();
        // Hidden while the rows are added; the normal path and both caught error kinds reach the
        // setVisible(true) below the handlers.
        m_suchgrid2->setVisible(false);
        const TSuchFlugList* liste = vm->FlugList();
        for (int i = 0; i < liste->Count(); ++i)
            SchreibeZeile(*liste->GetFlug(i));
        SetAnzahl(liste->Count());
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Suchen"));
    } catch (const std::exception& e) {
        TDialogService::Meldung(QString::fromUtf8(e.what()), QStringLiteral("Suchen"));
    }
    m_suchgrid2->setVisible(true);
}

void TFlugsuchform::SuchgridDblClick()
{
    TFlugSuchViewModel* vm = ViewModel();
    // The table row serves as the index into the view model's list, which holds because
    // SchreibeZeile writes list entry i to row i after a reset.
    const int zeile = m_suchgrid2->currentRow();
    if (!vm || zeile < 0)
        return;
    // The empty row below the legs found, or a result cleared since.
    const TSuchFlug* flug = vm->FlugList()->GetFlug(zeile);
    if (!flug || !m_suchgrid2->item(zeile, 0))
        return;
    // The leg's UTC start date becomes the current day. The window closes even when that fails,
    // after the error is shown.
    const TDateTime tag = flug->Plan()->UTCStartdatum();
    try {
        Aktuell().SetAktDay(tag);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Suchen"));
    } catch (const std::exception& e) {
        TDialogService::Meldung(QString::fromUtf8(e.what()), QStringLiteral("Suchen"));
    }
    close();
}

void TFlugsuchform::ClearbuttonClick()
{
    for (QLineEdit* e : {m_editFlugNr, m_editVon, m_editNach, m_editKZ, m_editMuster, m_editBemerkung, m_editCrewName})
        e->clear();
    m_checkDH->setChecked(false);
    m_checkMusterleer->setChecked(false);
    // Only the criteria and the count are reset; result rows stay until the next search or the
    // close.
    SetAnzahl(0);
    EditFlugNrChange();
}

void TFlugsuchform::FormActivate()
{
    // Called from showEvent on every show, so the window always opens without criteria.
    ClearbuttonClick();
}

void TFlugsuchform::showEvent(QShowEvent* event)
{
    TMyFormView<TFlugSuchViewModel>::showEvent(event);
    // Centred on the main window (the active window when it opens).
    if (QWidget* haupt = QApplication::activeWindow(); haupt && haupt != this)
        move(haupt->frameGeometry().center() - rect().center());
    FormActivate();
}

void TFlugsuchform::FormClose(TCloseAction& action)
{
    Q_UNUSED(action);
    // Closing empties the table, so a reopened window shows no earlier rows and GOTO finds no leg
    // to go to.
    ResetGrid();
}
