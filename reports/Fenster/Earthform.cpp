/*
 * Builds and runs the globe window: a TEarthView fills the left side, and a side column holds a
 * collapsible settings panel and a label for the view's click texts. The constructor fills the
 * view in a fixed order (constellations, stars, day and night textures, routes, render state,
 * speed) and only then connects the controls, so that these first calls run once, explicitly,
 * rather than through signals. The two route colours live in function-local statics, so a colour
 * chosen here is still selected when the window is opened again in the same run. A waiting label
 * covers the view until the view reports its first picture.
 */
#include "reports/Fenster/Earthform.h"

#include "core/DialogService.h"
#include "core/Einstellungen.h"
#include "core/Pfade.h"
#include "core/QuarnException.h"
#include "core/Sternkatalog.h"
#include "reports/EarthViewModel.h"
#include "reports/Fenster/EarthView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The packaged planet imagery (NASA Visible Earth).
const char* const SystemBilder = "/usr/share/xplanet/images";

// Pairs a combo caption with its colour; the colour is stored as the item's data, so the choice is
// read back from the data without looking up the caption.
struct TFarbeName {
    const char* Name;
    QColor Farbe;
};

// The combo lists the entries in this order. The first two equal the start values of KurzFarbe and
// LangFarbe, so findData finds them on the first opening.
const TFarbeName Farben[] = {
    {"Geldgrün", QColor(192, 220, 192)}, {"Himmelblau", QColor(166, 202, 240)}, {"Gelb", QColor(255, 255, 0)},
    {"Orange", QColor(255, 165, 0)},     {"Rot", QColor(255, 0, 0)},            {"Weiß", QColor(255, 255, 255)},
    {"Grün", QColor(0, 200, 0)},         {"Blau", QColor(60, 120, 255)},
};

// Gives each entry a 14x14 swatch icon and selects the entry whose data equals aktuell. When no
// entry matches, the first entry stays selected, because adding the first item to a QComboBox
// makes it current.
QComboBox* FarbAuswahl(const QColor& aktuell, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    for (const TFarbeName& f : Farben) {
        QPixmap muster(14, 14);
        muster.fill(f.Farbe);
        c->addItem(QIcon(muster), QString::fromUtf8(f.Name), f.Farbe);
    }
    const int i = c->findData(aktuell);
    if (i >= 0)
        c->setCurrentIndex(i);
    return c;
}

}   // namespace

// The static is made on the first call and lasts for the rest of the run. The reference is
// returned so that LoadFluege can write the chosen colour through it.
QColor& TEarthform::KurzFarbe()
{
    static QColor farbe(192, 220, 192);
    return farbe;
}

QColor& TEarthform::LangFarbe()
{
    static QColor farbe(166, 202, 240);
    return farbe;
}

// Looks in the program folder's "Erde" folder first and then in the system imagery folder, and
// returns the first path that exists. With neither file present it returns an empty string, and
// QImage built from that is a null image.
QString TEarthform::TexturDatei(const QString& aName)
{
    for (const QString& ordner : {QDir(Pfade().Programm).filePath(QStringLiteral("Erde")), QString::fromLatin1(SystemBilder)}) {
        const QString datei = QDir(ordner).filePath(aName);
        if (!ordner.isEmpty() && QFileInfo::exists(datei))
            return datei;
    }
    return QString();
}

TEarthform::TEarthform(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Erde"));
    resize(1000, 720);
    // The view model's parent is the dialog, so Qt deletes it together with the dialog.
    m_viewModel = new TEarthViewModel(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new TEarthView(m_viewModel, this);
    // Stretch 1 gives the view all the width the side column does not take.
    layout->addWidget(m_view, 1);

    auto* seite = new QWidget(this);
    auto* s = new QVBoxLayout(seite);
    m_einstellung = new QToolButton(seite);
    m_einstellung->setText(QStringLiteral("Einstellung"));
    m_einstellung->setCheckable(true);
    m_einstellung->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_einstellung->setArrowType(Qt::RightArrow);
    s->addWidget(m_einstellung);
    m_panel = new QWidget(seite);
    auto* p = new QVBoxLayout(m_panel);
    p->setContentsMargins(0, 0, 0, 0);

    auto* fluege = new QGroupBox(QStringLiteral("Fluege"), m_panel);
    auto* f = new QVBoxLayout(fluege);
    m_checkKurz = new QCheckBox(QStringLiteral("Kurzstrecke"), fluege);
    m_colorKurz = FarbAuswahl(KurzFarbe(), fluege);
    m_checkLang = new QCheckBox(QStringLiteral("Langstrecke"), fluege);
    m_colorLang = FarbAuswahl(LangFarbe(), fluege);
    for (QWidget* w : std::initializer_list<QWidget*>{m_checkKurz, m_colorKurz, m_checkLang, m_colorLang})
        f->addWidget(w);
    p->addWidget(fluege);

    auto* erde = new QGroupBox(QStringLiteral("Erde"), m_panel);
    auto* e = new QVBoxLayout(erde);
    m_radioTagNacht = new QRadioButton(QStringLiteral("Tag und Nacht"), erde);
    m_radioTag = new QRadioButton(QStringLiteral("Tag"), erde);
    m_radioNacht = new QRadioButton(QStringLiteral("Nacht"), erde);
    e->addWidget(m_radioTagNacht);
    e->addWidget(m_radioTag);
    e->addWidget(m_radioNacht);
    e->addWidget(new QLabel(QStringLiteral("Geschwindigkeit"), erde));
    m_erdeRot = new QSlider(Qt::Horizontal, erde);
    // The position, from 0 to 5 and starting at 1, goes through TEarthViewModel::TimeMultiplier
    // both at start-up and on every move.
    m_erdeRot->setRange(0, 5);
    m_erdeRot->setPageStep(1);
    m_erdeRot->setTickPosition(QSlider::TicksBelow);
    m_erdeRot->setValue(1);
    e->addWidget(m_erdeRot);
    p->addWidget(erde);

    m_sterne = new QCheckBox(QStringLiteral("Sterne"), m_panel);
    p->addWidget(m_sterne);
    auto* howto = new QPushButton(QStringLiteral("How to use"), m_panel);
    p->addWidget(howto);
    m_panel->setVisible(false);
    s->addWidget(m_panel);
    s->addStretch();
    m_label1 = new QLabel(seite);
    m_label1->setWordWrap(true);
    m_label1->setMaximumWidth(220);
    s->addWidget(m_label1);
    layout->addWidget(seite);

    // The label is a child of the view and sits at 20,20 over it. The view's ErstesBild signal
    // hides it.
    m_wait = new QLabel(QStringLiteral("Bitte warten..."), m_view);
    m_wait->setAlignment(Qt::AlignCenter);
    m_wait->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid gray; }"));
    m_wait->resize(185, 41);
    m_wait->move(20, 20);
    m_wait->show();

    m_sterne->setChecked(Einstellungen().Erde.Sterne);
    // These boxes are set before the connections further down exist, so no LoadFluege runs yet. It
    // runs once, explicitly, after the textures are set.
    m_checkKurz->setChecked(true);
    m_checkLang->setChecked(true);
    // The data files are read from the program folder.
    m_view->SetKonstellationen(LoadConstellations(QDir(Pfade().Programm).filePath(QStringLiteral("Constellations.dat"))));
    m_view->SetSterneSichtbar(m_sterne->isChecked());
    // LadeSterne reads the stored setting rather than the box; both agree here, because the box
    // was just set from that setting.
    LadeSterne();
    m_view->SetTexturen(QImage(TexturDatei(QStringLiteral("earth.jpg"))), QImage(TexturDatei(QStringLiteral("night.jpg"))));
    LoadFluege();
    m_radioTagNacht->setChecked(true);
    NightandDay();
    m_view->SetTimeMultiplier(TEarthViewModel::TimeMultiplier(m_erdeRot->value()));

    // Every connection is made after the set-up calls above, so none of them fires during
    // construction.
    connect(m_einstellung, &QToolButton::toggled, this, [this](bool offen) {
        m_panel->setVisible(offen);
        m_einstellung->setArrowType(offen ? Qt::DownArrow : Qt::RightArrow);
    });
    for (QCheckBox* c : {m_checkKurz, m_checkLang})
        connect(c, &QCheckBox::toggled, this, &TEarthform::LoadFluege);
    for (QComboBox* c : {m_colorKurz, m_colorLang})
        connect(c, &QComboBox::currentIndexChanged, this, &TEarthform::LoadFluege);
    connect(m_radioTagNacht, &QRadioButton::toggled, this, [this](bool an) { if (an) NightandDay(); });
    connect(m_radioTag, &QRadioButton::toggled, this, [this](bool an) { if (an) OnlyDay(); });
    connect(m_radioNacht, &QRadioButton::toggled, this, [this](bool an) { if (an) OnlyNight(); });
    connect(m_erdeRot, &QSlider::valueChanged, this,
            [this](int pos) { m_view->SetTimeMultiplier(TEarthViewModel::TimeMultiplier(pos)); });
    connect(m_sterne, &QCheckBox::toggled, this, &TEarthform::SterneGeaendert);
    connect(howto, &QPushButton::clicked, this, [this] { m_viewModel->ShowHowto(this); });
    connect(m_view, &TEarthView::KlickText, m_label1, &QLabel::setText);
    connect(m_view, &TEarthView::ErstesBild, m_wait, &QLabel::hide);
}

TEarthform::~TEarthform() = default;

// Copies the combo colours into the statics and into the view first, then has the view model read
// the routes for the two boxes. A read error becomes a message.
void TEarthform::LoadFluege()
{
    KurzFarbe() = m_colorKurz->currentData().value<QColor>();
    LangFarbe() = m_colorLang->currentData().value<QColor>();
    m_view->SetRoutenFarben(KurzFarbe(), LangFarbe());
    try {
        m_viewModel->LoadFluege(m_checkKurz->isChecked(), m_checkLang->isChecked());
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(QStringLiteral("Die Strecken konnten nicht gelesen werden: ") + e.Message(),
                                windowTitle());
    }
    // Runs even after a failed read, so the view redraws with whatever routes the model holds.
    m_view->RoutenGeaendert();
}

void TEarthform::OnlyDay()
{
    m_view->SetRenderState(TRenderState::rdDay);
}

void TEarthform::OnlyNight()
{
    m_view->SetRenderState(TRenderState::rdNight);
}

void TEarthform::NightandDay()
{
    m_view->SetRenderState(TRenderState::rdBoth);
}

// Clears the stars first, so turning the setting off, or a missing file, leaves an empty sky
// rather than the old stars.
void TEarthform::LadeSterne()
{
    m_view->SetSterne({});
    const QString datei = QDir(Pfade().Programm).filePath(QStringLiteral("Yale_BSC.stars"));
    if (Einstellungen().Erde.Sterne && QFileInfo::exists(datei))
        m_view->SetSterne(LoadStars(datei));
}

void TEarthform::SterneGeaendert(bool aAn)
{
    // The setting is written before LadeSterne, because LadeSterne decides from the setting and
    // not from the box.
    Einstellungen().Erde.Sterne = aAn;
    m_view->SetSterneSichtbar(aAn);
    LadeSterne();
}

// The dialog lives on the stack. exec blocks until it closes, and the dialog is destroyed on
// return.
void ShowGlobus(QWidget* aParent)
{
    TEarthform form(aParent);
    form.exec();
}
