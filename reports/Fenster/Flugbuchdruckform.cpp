/*
 * Gathers a date range and fourteen row and column choices, and runs the logbook printout through
 * the preview component. On "Drucken", DruckbuttonClick copies the choices and the range into
 * m_druck and loads it. It preloads crew lists if asked, sets the page count and runs a preview
 * pass. When "Vorschau" is unchecked it then runs a second pass to the printer. The paint callback
 * set in the constructor draws each page from m_druck using m_seiten, so both must be ready before
 * BeginDoc. SavedSD and SavedED carry the crew module's earlier preload range from PreloadCrews to
 * RestoreCrews.
 */
#include "reports/Fenster/Flugbuchdruckform.h"

#include "core/DateTime.h"
#include "model/DataCrew.h"
#include "model/FlugbuchService.h"
#include "reports/MyPreview.h"
#include "reports/Fenster/Zeitraumframe.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPushButton>

namespace {

// Each box gets an object name, so it can be found by that name, and its starting state.
QCheckBox* Box(QWidget* parent, const char* name, const QString& text, bool an)
{
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(an);
    return b;
}

}   // namespace

TFlugbuchdruckform::TFlugbuchdruckform(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Flugbuchdruckform"));
    setWindowTitle(QStringLiteral("Flugbuch drucken"));
    auto* layout = new QVBoxLayout(this);

    // The year so far; "Drucken" prints, the frame's "Start" is not needed.
    m_zeitraum = new TZeitraumframe(this);
    m_zeitraum->setObjectName(QStringLiteral("Zeitraum"));
    // Only the frame's date fields and its close button stay in use.
    m_zeitraum->Startbutton()->hide();
    layout->addWidget(m_zeitraum);
    const TDateTime heute = Clock::Date();
    // The default range runs from 1 January of the current year to today.
    m_zeitraum->SetZeitraum(EncodeDate(YearOf(heute), 1, 1), heute);

    auto* boxen = new QGridLayout;
    m_flug = Box(this, "Flugcheckbox", QStringLiteral("Flugeinsätze"), true);
    m_sim = Box(this, "SimCheckbox", QStringLiteral("Simulator"), true);
    m_rest = Box(this, "Restcheckbox", QStringLiteral("Rest"), false);
    m_dh = Box(this, "DHCheckbox", QStringLiteral("DH"), true);
    m_plan = Box(this, "PlanCheckbox", QStringLiteral("Plan An/Ab"), false);
    m_ist = Box(this, "IstCheckbox", QStringLiteral("Ist An/Ab"), true);
    m_bzw = Box(this, "BZWCheckbox", QStringLiteral("BZW"), true);
    m_landung = Box(this, "Landungcheckbox", QStringLiteral("Landungen"), true);
    m_pic = Box(this, "PICCheckbox", QStringLiteral("PIC"), true);
    m_bemerk = Box(this, "BemerkCheckbox", QStringLiteral("Bemerkung"), false);
    // Both lists must have the same length, five here, because row i takes one box from each list.
    const QList<QCheckBox*> links{m_flug, m_sim, m_rest, m_dh, m_plan};
    const QList<QCheckBox*> rechts{m_ist, m_bzw, m_landung, m_pic, m_bemerk};
    for (int i = 0; i < links.size(); ++i) {
        boxen->addWidget(links[i], i, 0);
        boxen->addWidget(rechts[i], i, 1);
    }
    auto* crew = new QGroupBox(QStringLiteral("Crewnamen"), this);
    auto* crewLayout = new QVBoxLayout(crew);
    m_cpt = Box(crew, "CPTCheckbox", QStringLiteral("CPT"), false);
    m_sfo = Box(crew, "SFOCheckbox", QStringLiteral("SFO"), false);
    m_fo = Box(crew, "FOCheckbox", QStringLiteral("FO"), false);
    m_pu = Box(crew, "PUCheckbox", QStringLiteral("PU"), false);
    for (QCheckBox* b : {m_cpt, m_sfo, m_fo, m_pu})
        crewLayout->addWidget(b);
    // The crew group spans rows 0 to 4 in a third column, beside both columns of boxes.
    boxen->addWidget(crew, 0, 2, 5, 1);
    layout->addLayout(boxen);

    auto* unten = new QHBoxLayout;
    m_preview = Box(this, "PreviewCheckbox", QStringLiteral("Vorschau"), true);
    m_setup = new QPushButton(QStringLiteral("Setup"), this);
    m_setup->setObjectName(QStringLiteral("BitBtn2"));
    m_druckbutton = new QPushButton(QStringLiteral("Drucken"), this);
    m_druckbutton->setObjectName(QStringLiteral("Druckbutton"));
    unten->addStretch(1);
    unten->addWidget(m_preview);
    unten->addWidget(m_setup);
    unten->addWidget(m_druckbutton);
    layout->addLayout(unten);

    m_myPreview = new TMyPreview(this);
    m_myPreview->SetMaseinheit(umCentimeter);
    m_myPreview->SetDrawMargins(false);
    // Called by the preview once per page. It reads the page count and the page size of the
    // current pass, so the data must already be loaded.
    m_myPreview->SetOnPaint([this](TMyPreviewCanvas& c, int page) {
        m_druck.Seite(c, page, m_seiten, m_myPreview->pageheight(), m_myPreview->pagewidth());
    });

    // The frame's close button ends the dialog as rejected.
    connect(m_zeitraum, &TZeitraumframe::SchliessenClicked, this, &QDialog::reject);
    connect(m_setup, &QPushButton::clicked, this, &TFlugbuchdruckform::BitBtn2Click);
    connect(m_druckbutton, &QPushButton::clicked, this, &TFlugbuchdruckform::DruckbuttonClick);
}

TFlugbuchdruckform::~TFlugbuchdruckform() = default;

void TFlugbuchdruckform::Zeitraum(TDateTime& aVon, TDateTime& aBis) const
{
    aVon = m_zeitraum->Vondate();
    aBis = m_zeitraum->Bisdate();
}

TFlugbuchDruckAuswahl TFlugbuchdruckform::Auswahl() const
{
    TFlugbuchDruckAuswahl w;
    w.Flug = m_flug->isChecked();
    w.Sim = m_sim->isChecked();
    w.Rest = m_rest->isChecked();
    w.DH = m_dh->isChecked();
    w.Plan = m_plan->isChecked();
    w.Ist = m_ist->isChecked();
    w.BZW = m_bzw->isChecked();
    w.Landung = m_landung->isChecked();
    w.PIC = m_pic->isChecked();
    w.Bemerk = m_bemerk->isChecked();
    w.CPT = m_cpt->isChecked();
    w.SFO = m_sfo->isChecked();
    w.FO = m_fo->isChecked();
    w.PU = m_pu->isChecked();
    return w;
}

void TFlugbuchdruckform::BitBtn2Click()
{
    // Edits the preview's printer directly, so the next printer pass uses these page settings.
    QPageSetupDialog dialog(&m_myPreview->Printer(), this);
    dialog.exec();
}

void TFlugbuchdruckform::PreloadCrews()
{
    TDataCrew* crew = TDataCrew::Instance();
    if (!crew)
        return;
    // Keeps the crew module's current preload range before replacing it. When there is no crew
    // instance, nothing is preloaded and the saved range stays 0.
    crew->GetPreloadRange(SavedSD, SavedED);
    crew->PreloadCrewlisten(m_druck.Von, m_druck.Bis);
}

void TFlugbuchdruckform::RestoreCrews()
{
    TDataCrew* crew = TDataCrew::Instance();
    // Puts the earlier preload range back, then zeroes the saved range so the next run starts
    // clean.
    if (crew)
        crew->PreloadCrewlisten(SavedSD, SavedED);
    SavedSD = 0;
    SavedED = 0;
}

void TFlugbuchdruckform::DruckbuttonClick()
{
    // Cleared first, so a range left from an earlier run is never restored.
    SavedSD = 0;
    SavedED = 0;
    m_druck.Auswahl = Auswahl();
    Zeitraum(m_druck.Von, m_druck.Bis);
    m_druck.Lade();
    // Crew lists are preloaded for the printed range only when the choice needs crew names.
    const bool crew = m_druck.Auswahl.CrewGewaehlt();
    if (crew)
        PreloadCrews();
    // Page count = the loaded rows split into pages of the rows that fit the page height read at
    // the time of the call.
    auto seitenzahl = [this] {
        m_seiten = TFlugbuchDruck::Seitenzahl(static_cast<int>(m_druck.FlugList().size()),
                                              TFlugbuchDruck::ZeilenProSeite(m_myPreview->pageheight()));
        m_myPreview->Setpagecount(m_seiten);
    };
    seitenzahl();
    m_myPreview->SetPreviewMode(true);
    m_myPreview->BeginDoc();
    m_myPreview->Print();
    m_myPreview->EndDoc();
    // When "Vorschau" is unchecked, a second pass goes to the printer. The page count is taken
    // again after leaving preview mode, and nothing is printed if BeginDoc returns false.
    if (!m_preview->isChecked()) {
        m_myPreview->SetPreviewMode(false);
        seitenzahl();
        if (m_myPreview->BeginDoc()) {
            m_myPreview->Print();
            m_myPreview->EndDoc();
        }
    }
    // The restore runs whether or not the printer pass took place.
    if (crew)
        RestoreCrews();
}

void ShowFlugbuchDruck(QWidget* aParent)
{
    // QPointer turns null once the form is deleted, for example together with its parent, so the
    // form is then made again. Later calls keep the parent of the first call.
    static QPointer<TFlugbuchdruckform> form;
    if (!form)
        form = new TFlugbuchdruckform(aParent);
    form->exec();
}
