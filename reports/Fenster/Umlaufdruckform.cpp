/*
 * Print dialog for a TDruckUmlaufViewModel: a combo over the Umlauf list, a crew-list choice, size
 * and margin fields in centimetres, and the "mit Details" and "Vorschau" boxes. The fields load
 * from Einstellungen().Druck in FormActivate whenever the window is shown or activated, and each
 * is written back on its own when its editing ends. SetupView binds the view model: the radio
 * group to PrintCrewSelection, and the combo to the list adapter, kept in step both ways with
 * m_comboFolgt stopping echoes. DruckbuttonClick first runs the TMyPreview in preview mode, which
 * paints through MyPreviewPaint; only if that pass was error-free and no preview was asked for
 * does it print again for real. The first error of a run is shown once at the end.
 */
#include "reports/Fenster/Umlaufdruckform.h"

#include "Framework/RadioGroup.h"
#include "core/BindSourceAdapter.h"
#include "core/DialogService.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/QuarnException.h"
#include "reports/DruckUmlaufModel.h"
#include "reports/MyPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

QUARN_REGISTER_VIEW(TUmlaufdruckform, "UmlaufDruck")

namespace {

// Messages from this form are logged from warning level up by default.
Q_LOGGING_CATEGORY(lcUmlaufdruck, "quarn.druck.umlaufform", QtWarningMsg)

const QString Titel = QStringLiteral("Zodavi drucken");

}   // namespace

TUmlaufdruckform::TUmlaufdruckform(QObject* owner) : TMyFormView<TDruckUmlaufViewModel>(owner)
{
    setWindowTitle(Titel);

    m_umlaufCombo = new QComboBox(this);
    m_umlaufCombo->setObjectName(QStringLiteral("UmlaufCombo"));
    m_umlaufCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    m_radioCrew = new TRadioGroup(QStringLiteral("Crewlisten"),
                                  {QStringLiteral("ohne Crewlisten"), QStringLiteral("Crewliste Kompakt"),
                                   QStringLiteral("Crewliste Komplett")},
                                  this);
    m_radioCrew->setObjectName(QStringLiteral("RadioCrew"));
    // The choice starts at "ohne Crewlisten" until the binding in SetupView takes over.
    m_radioCrew->SetItemIndex(0);

    m_groupBox1 = new QGroupBox(QStringLiteral("Begrenzung"), this);
    m_groupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* begrenzung = new QFormLayout(m_groupBox1);
    // The centimetre fields take values from 0.1 to 99.9 in steps of 0.1; the margin fields are
    // then opened down to 0.
    m_editBreite = NeuesCmFeld(m_groupBox1);
    m_editBreite->setObjectName(QStringLiteral("EditBreite"));
    m_editHoehe = NeuesCmFeld(m_groupBox1);
    m_editHoehe->setObjectName(QStringLiteral("EditHoehe"));
    begrenzung->addRow(QStringLiteral("Breite (cm)"), m_editBreite);
    begrenzung->addRow(QStringLiteral("Höhe (cm)"), m_editHoehe);

    m_groupBox2 = new QGroupBox(QStringLiteral("Seitenrand"), this);
    m_groupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* rand = new QFormLayout(m_groupBox2);
    m_editOben = NeuesCmFeld(m_groupBox2);
    m_editOben->setObjectName(QStringLiteral("EditOben"));
    m_editLinks = NeuesCmFeld(m_groupBox2);
    m_editLinks->setObjectName(QStringLiteral("EditLinks"));
    // A margin may be nothing at all; a frame must have a size.
    m_editOben->setMinimum(0);
    m_editLinks->setMinimum(0);
    rand->addRow(QStringLiteral("Oben (cm)"), m_editOben);
    rand->addRow(QStringLiteral("Links (cm)"), m_editLinks);

    m_checkdetails = new QCheckBox(QStringLiteral("mit Details"), this);
    m_checkdetails->setObjectName(QStringLiteral("checkdetails"));
    m_previewcheckbox = new QCheckBox(QStringLiteral("Vorschau"), this);
    m_previewcheckbox->setObjectName(QStringLiteral("Previewcheckbox"));
    // With "Vorschau" unchecked, Drucken prints straight after the preview pass.
    m_previewcheckbox->setChecked(false);

    m_druckbutton = new QPushButton(QStringLiteral("Drucken"), this);
    m_druckbutton->setObjectName(QStringLiteral("Druckbutton"));
    m_bitBtn1 = new QPushButton(QStringLiteral("Setup"), this);
    m_bitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    m_sBitBtn1 = new QPushButton(QStringLiteral("Schließen"), this);
    m_sBitBtn1->setObjectName(QStringLiteral("sBitBtn1"));
    // Enter in an edit must not print or close the window.
    for (QPushButton* b : {m_druckbutton, m_bitBtn1, m_sBitBtn1})
        b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_umlaufCombo);
    auto* mitte = new QGridLayout;
    mitte->addWidget(m_radioCrew, 0, 0, 2, 1);
    mitte->addWidget(m_groupBox1, 0, 1);
    mitte->addWidget(m_groupBox2, 1, 1);
    layout->addLayout(mitte);
    auto* haken = new QHBoxLayout;
    haken->addWidget(m_checkdetails);
    haken->addWidget(m_previewcheckbox);
    haken->addStretch();
    layout->addLayout(haken);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(m_druckbutton);
    knoepfe->addWidget(m_bitBtn1);
    knoepfe->addStretch();
    knoepfe->addWidget(m_sBitBtn1);
    layout->addLayout(knoepfe);

    m_myPreview = new TMyPreview(this);
    m_myPreview->SetMaseinheit(umCentimeter);
    m_myPreview->SetDrawMargins(false);
    m_myPreview->SetPreviewMode(false);
    // The preview measures in centimetres, draws no margins of its own, and hands every page to
    // MyPreviewPaint.
    m_myPreview->SetOnPaint([this](TMyPreviewCanvas& c, int page) { MyPreviewPaint(c, page); });

    m_umlaufListBS = new TAdapterBindSource(this);

    auto& d = Einstellungen().Druck;
    // Each field writes only its own setting when its editing ends, so leaving one field does not
    // touch the others.
    connect(m_editBreite, &QDoubleSpinBox::editingFinished, this, [this, &d] { FeldVerlassen(m_editBreite, d.Umlaufbreite); });
    connect(m_editHoehe, &QDoubleSpinBox::editingFinished, this, [this, &d] { FeldVerlassen(m_editHoehe, d.Umlaufhoehe); });
    connect(m_editOben, &QDoubleSpinBox::editingFinished, this, [this, &d] { FeldVerlassen(m_editOben, d.RandOben); });
    connect(m_editLinks, &QDoubleSpinBox::editingFinished, this, [this, &d] { FeldVerlassen(m_editLinks, d.RandLinks); });
    connect(m_radioCrew, &TRadioGroup::Click, this, [this](int index) {
        if (TDruckUmlaufViewModel* vm = ViewModel())
            vm->SetPrintCrewSelection(index);
    });
    connect(m_druckbutton, &QPushButton::clicked, this, &TUmlaufdruckform::DruckbuttonClick);
    connect(m_bitBtn1, &QPushButton::clicked, this, &TUmlaufdruckform::BitBtn1Click);
    connect(m_sBitBtn1, &QPushButton::clicked, this, &QDialog::close);
    // A choice made by the user in the combo moves the list's current item. This is skipped while
    // the form itself sets the index (m_comboFolgt) or when there is no view model.
    connect(m_umlaufCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_comboFolgt || !ViewModel())
            return;
        ViewModel()->UmlaufList()->EnumerableAdapter()->SetItemIndex(index);
    });
}

// The list's adapter goes with the view model after this; the combo box
// lets go of a model that is destroyed.
TUmlaufdruckform::~TUmlaufdruckform() = default;

QDoubleSpinBox* TUmlaufdruckform::NeuesCmFeld(QWidget* parent)
{
    auto* feld = new QDoubleSpinBox(parent);
    // The German locale makes the field read and show a decimal comma, e.g. "8,3".
    feld->setLocale(GermanLocale());
    feld->setDecimals(1);
    feld->setSingleStep(0.1);
    feld->setRange(0.1, 99.9);
    return feld;
}

void TUmlaufdruckform::FeldVerlassen(const QDoubleSpinBox* feld, int& einstellung)
{
    // Centimetres to hundredths of a millimetre, cut to a whole number; the
    // allowance keeps 8,3 from becoming 8299.
    einstellung = static_cast<int>(TruncDecimals(feld->value() * 1000, 0));
}

void TUmlaufdruckform::SetupView()
{
    // The adapter is given a source before it becomes the combo's model. setModel can change the
    // combo's index, so m_comboFolgt keeps that from being pushed back into the list, and
    // ComboFolgtListe then copies the list's current item into the combo.
    TDruckUmlaufViewModel* vm = ViewModel();
    vm->BindProperty(QStringLiteral("PrintCrewSelection"), m_radioCrew, QStringLiteral("ItemIndex"));
    TEnumerableBindSourceAdapter<TDruckUml>* adapter = vm->UmlaufList()->EnumerableAdapter();
    m_umlaufListBS->SetAdapter(adapter);
    m_umlaufListBS->SetActive(true);
    m_comboFolgt = true;
    m_umlaufCombo->setModel(adapter);
    // If the adapter has no "Display" field (a negative index), the combo falls back to column 0.
    m_umlaufCombo->setModelColumn(std::max(0, adapter->FieldIndex(QStringLiteral("Display"))));
    m_comboFolgt = false;
    ComboFolgtListe();
    // From here on, any move or reset of the list selects the matching combo entry again.
    connect(adapter, &TBindSourceAdapter::ItemIndexChanged, this, &TUmlaufdruckform::ComboFolgtListe);
    connect(adapter, &QAbstractItemModel::modelReset, this, &TUmlaufdruckform::ComboFolgtListe);
    vm->Refresh();
}

void TUmlaufdruckform::ComboFolgtListe()
{
    TDruckUmlaufViewModel* vm = ViewModel();
    if (!vm)
        return;
    // The flag keeps the index change this causes from going back to the adapter through the
    // combo's handler.
    m_comboFolgt = true;
    m_umlaufCombo->setCurrentIndex(vm->UmlaufList()->EnumerableAdapter()->ItemIndex());
    m_comboFolgt = false;
}

void TUmlaufdruckform::showEvent(QShowEvent* event)
{
    TMyFormView<TDruckUmlaufViewModel>::showEvent(event);
    // The settings are reloaded after the base class has handled the show.
    FormActivate();
}

void TUmlaufdruckform::changeEvent(QEvent* event)
{
    TMyFormView<TDruckUmlaufViewModel>::changeEvent(event);
    // Back from the preview or another window: the settings may have changed.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TUmlaufdruckform::FormActivate()
{
    const auto& d = Einstellungen().Druck;
    // Settings are kept in thousandths of a centimetre, e.g. 8300 shows as 8,3 cm.
    m_editBreite->setValue(d.Umlaufbreite / 1000.0);
    m_editHoehe->setValue(d.Umlaufhoehe / 1000.0);
    m_editOben->setValue(d.RandOben / 1000.0);
    m_editLinks->setValue(d.RandLinks / 1000.0);
    m_checkdetails->setChecked(d.Details);
}

void TUmlaufdruckform::BitBtn1Click()
{
    // The page setup edits the preview's printer directly, and the dialog's result is not looked
    // at.
    QPageSetupDialog dialog(&m_myPreview->Printer(), this);
    dialog.exec();
}

void TUmlaufdruckform::MyPreviewPaint(TMyPreviewCanvas& Canvas, int PageNumber)
{
    Q_UNUSED(PageNumber);
    // Every page gets the same call; PageNumber is not passed on to DruckUmlauf.
    TDruckUmlaufViewModel* vm = ViewModel();
    if (!vm)
        return;
    // Painting runs inside the preview's event loop: an error is kept and
    // told once the run is over.
    try {
        vm->DruckUmlauf(&Canvas);
    } catch (const EQuarnException& e) {
        qCWarning(lcUmlaufdruck) << "Umlaufblatt:" << e.what();
        // Only the first message of a run is kept, so later errors do not hide its cause.
        if (m_druckFehler.isEmpty())
            m_druckFehler = e.Message();
    }
}

void TUmlaufdruckform::DruckbuttonClick()
{
    TDruckUmlaufViewModel* vm = ViewModel();
    if (!vm)
        return;
    // The details choice is stored before the check below, so it is kept even when there is no
    // current Umlauf; in that case nothing is printed and no message is shown.
    Einstellungen().Druck.Details = m_checkdetails->isChecked();
    if (!vm->AktUmlauf())
        return;
    vm->Refresh();
    // Errors are reset at the start of each run.
    m_druckFehler.clear();
    TMyPreview& druck = *m_myPreview;
    // The page count is worked out for the printer's page size before the preview pass paints.
    druck.Setpagecount(vm->CalcPages(druck.pagewidth(), druck.pageheight()));
    druck.SetPreviewMode(true);
    druck.BeginDoc();
    druck.Print();
    // A page count below 1 is no document; a preview that painted nothing
    // leaves the layout's count at 0.
    druck.Setpagecount(std::max(1, vm->NeededPages()));
    druck.EndDoc();
    // The real print runs only without "Vorschau" and after an error-free preview pass; if
    // BeginDoc fails, nothing is printed.
    if (!m_previewcheckbox->isChecked() && m_druckFehler.isEmpty()) {
        druck.SetPreviewMode(false);
        if (druck.BeginDoc()) {
            druck.Print();
            druck.EndDoc();
        }
    }
    // A single message after both passes, holding the first error that was caught.
    if (!m_druckFehler.isEmpty())
        TDialogService::Meldung(QStringLiteral("Das Umlaufblatt kann nicht gedruckt werden:\n") + m_druckFehler,
                                Titel);
}
