/*
 * Builds the notices tab from six THTMLPanel controls at fixed positions. SetupView binds them to
 * the view model's panel states, so the Add calls show text, height and visibility. SetHinweise
 * resets the skin colours and the view model, then hands each notice of the list to a panel by its
 * category. Resizes of sPanel1 and height changes of any panel re-anchor the duty, landings and
 * request panels.
 */
#include "ui/Hinweisframe.h"

#include "Framework/SkinFarben.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "model/Checks.h"
#include "model/Hinweis.h"
#include "ui/HTMLPanel.h"

#include <QEvent>
#include <QPushButton>
#include <QVBoxLayout>

QUARN_REGISTER_FRAME_VIEW(THinweisframe, "HinweisFrame")

namespace {

THTMLPanel* NeuesPanel(const QString& name, const QString& caption, QWidget* parent, int left, int top, int w, int h)
{
    auto* p = new THTMLPanel(caption, parent);
    p->setObjectName(name);
    p->setGeometry(left, top, w, h);
    // The painter's line height matches the R() rows the view model uses for panel heights, so the
    // text fits the height it is given.
    p->Zeilenhoehe = THinweisViewModel::R();
    return p;
}

// Each channel (a x 125 + b x 130) / 256.
QColor Mische(const QColor& a, const QColor& b)
{
    // The weights sum to 255, not 256, so each channel stays within 0..255; channels 200 and 100
    // give (25000 + 13000) / 256 = 148.
    return QColor((a.red() * 125 + b.red() * 130) / 256, (a.green() * 125 + b.green() * 130) / 256,
                  (a.blue() * 125 + b.blue() * 130) / 256);
}

}   // namespace

THinweisframe::THinweisframe(QObject* owner)
    : TMyFrameView<THinweisViewModel>(owner)
{
    setObjectName(QStringLiteral("Hinweisframe"));
    resize(1037, 661);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sPanel1 = new QWidget(this);
    m_sPanel1->setObjectName(QStringLiteral("sPanel1"));
    layout->addWidget(m_sPanel1);
    m_sPanel1->installEventFilter(this);

    m_geburtstag = NeuesPanel(QStringLiteral("GeburtstagPanel"), QStringLiteral("Geburtstag"), m_sPanel1, 16, 16, 289, 129);
    m_landung = NeuesPanel(QStringLiteral("LandungPanel"), QStringLiteral("Landungen"), m_sPanel1, 16, 200, 289, 121);
    m_meldung = NeuesPanel(QStringLiteral("MeldungPanel"), QStringLiteral("Meldungen"), m_sPanel1, 318, 128, 347, 161);
    m_request = NeuesPanel(QStringLiteral("Requestpanel"), QStringLiteral("Requesttermine"), m_sPanel1, 318, 295, 347, 161);
    m_einsatz = NeuesPanel(QStringLiteral("EinsatzPanel"), QStringLiteral("Einsatz"), m_sPanel1, 696, 16, 354, 438);
    m_einsatz->CaptionZentriert = true;
    // The due-date panel lies on the frame itself, above the others.
    m_termin = NeuesPanel(QStringLiteral("TerminPanel"), QStringLiteral("Termine"), this, 318, 16, 347, 121);
    m_btnGoTermine = new QPushButton(QStringLiteral("Gehe zu..."), m_termin);
    m_btnGoTermine->setObjectName(QStringLiteral("BtnGoTermine"));
    // Sits at the right of the title row of the 347-pixel-wide due-date panel.
    m_btnGoTermine->setGeometry(232, 3, 67, 22);
    connect(m_btnGoTermine, &QPushButton::clicked, this, &THinweisframe::BtnGoTermineClick);
    for (THTMLPanel* p : {m_geburtstag, m_landung, m_meldung, m_request, m_einsatz, m_termin}) {
        p->hide();
        // A bound height change re-anchors the panels at once, because a taller landings or
        // request panel must move up to keep its bottom gap.
        connect(p, &THTMLPanel::HoeheGeaendert, this, &THinweisframe::sPanel1Resize);
    }
}

void THinweisframe::SetupView()
{
    THinweisViewModel* vm = ViewModel();
    const std::pair<THinweisPanel*, THTMLPanel*> paare[] = {
        {vm->GebPanel(), m_geburtstag},      {vm->LDGPanel(), m_landung},        {vm->EinsatzPanel(), m_einsatz},
        {vm->TerminePanel(), m_termin},      {vm->MeldungPanel(), m_meldung},    {vm->RequestPanel(), m_request},
    };
    for (const auto& [daten, panel] : paare) {
        daten->BindProperty(QStringLiteral("Text"), panel, QStringLiteral("Html"));
        daten->BindProperty(QStringLiteral("Height"), panel, QStringLiteral("PanelHeight"));
        daten->BindProperty(QStringLiteral("Visible"), panel, QStringLiteral("visible"));
        // The request panel gets no font-size bindings and keeps its own defaults.
        if (panel != m_request) {
            vm->BindProperty(QStringLiteral("TitleFontSize"), panel, QStringLiteral("TitleFontSize"));
            vm->BindProperty(QStringLiteral("HtmlFontSize"), panel, QStringLiteral("HtmlFontSize"));
        }
    }
    vm->LDGPanel()->BindProperty(QStringLiteral("Hint"), m_landung, QStringLiteral("toolTip"));
    // The request month, which the panel's text does not name.
    vm->RequestPanel()->BindProperty(QStringLiteral("Hint"), m_request, QStringLiteral("toolTip"));
    // Pushes the current panel states into the freshly bound controls.
    vm->Refresh();
    // On a reload message, every panel is rebuilt from the current HinweisListe.
    connect(vm, &THinweisViewModel::HinweiseNeu, this, [this] { SetHinweise(HinweisListe()); });
}

void THinweisframe::ClearPanel(THTMLPanel* panel, bool mirror)
{
    const TSkinFarben skin = TSkinFarben::Von(this);
    panel->hide();
    panel->SetHtml(QString());
    panel->Mirror = mirror;
    // MirrorEnde repeats Farbe, so a mirrored panel runs from the mix to the skin's Global colour
    // at the middle, then back to the mix at the bottom.
    panel->Farbe = Mische(skin.Global, skin.Edit);
    panel->GradientEnde = skin.Global;
    panel->MirrorFarbe = skin.Global;
    panel->MirrorEnde = panel->Farbe;
    panel->HtmlFontFarbe = skin.GlobalFont;
    // The duty panel keeps its hint.
    if (mirror)
        panel->setToolTip(QString());
}

void THinweisframe::SetHinweise(const THinweisListe& liste)
{
    for (THTMLPanel* p : {m_geburtstag, m_termin, m_meldung, m_landung, m_request})
        ClearPanel(p, true);
    // Only the duty panel is drawn without a mirror, with its upper gradient spanning the whole
    // height.
    ClearPanel(m_einsatz, false);
    THinweisViewModel* vm = ViewModel();
    vm->Clear();
    // The view model's Clear keeps the hints; the landings' hint is built up
    // notice by notice and would grow with every visit to the tab.
    vm->LDGPanel()->Hint.clear();
    for (int i = 0; i < liste.Count(); ++i) {
        const THinweis* h = liste.Items(i);
        if (!h)
            continue;
        switch (h->Categorie) {
        case THinweiscategorie::cat_Alarm:
        case THinweiscategorie::cat_Meldung:
            vm->AddMeldung(*h);
            break;
        case THinweiscategorie::cat_Einsatz:
            vm->AddEinsatz(*h);
            break;
        case THinweiscategorie::cat_Geburtstag:
            vm->AddGeburtstag(*h);
            break;
        case THinweiscategorie::cat_Termine:
            vm->AddTermine(*h);
            break;
        case THinweiscategorie::cat_Landung:
            vm->AddLandung(*h);
            break;
        case THinweiscategorie::cat_Request:
            vm->AddRequest(*h);
            break;
        // Tailsign notices have no panel and are dropped.
        case THinweiscategorie::cat_Tailsign:
            break;
        }
    }
    // One final pass re-anchors the panels against the current size, including panels whose height
    // did not change.
    sPanel1Resize();
}

bool THinweisframe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sPanel1 && event->type() == QEvent::Resize)
        sPanel1Resize();
    // The event is passed on, not consumed, so sPanel1 still handles its own resize.
    return TMyFrameView<THinweisViewModel>::eventFilter(watched, event);
}

void THinweisframe::sPanel1Resize()
{
    const int w = m_sPanel1->width();
    const int h = m_sPanel1->height();
    // With sPanel1 at 1037 x 661, the 354-wide duty panel goes to x 653, and a 121-high landings
    // panel goes to y 510. The request panel keeps its x.
    m_einsatz->move(w - m_einsatz->width() - 30, 10);
    m_landung->move(16, h - m_landung->height() - 30);
    m_request->move(m_request->x(), h - m_request->height() - 30);
}

void THinweisframe::BtnGoTermineClick()
{
    // Sends a TMainShowMessage with sh_Termine over the bus, with the frame as sender.
    TMyMessageManager::Instance().Send<TMainShowMessage>(this, TShowTyp::sh_Termine);
}
