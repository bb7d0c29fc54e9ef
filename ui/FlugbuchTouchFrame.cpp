/*
 * Shows one month of legs as a list grouped by day beside a three-page slider whose first page
 * holds the leg entry frame. The view model is made on first use and drives the frame: its AktDay
 * is bound to this frame's AktDay, and a rebuild calls Reset. Reset sets the colours, then fills
 * the list. A day in the month already shown only moves the focus; a day in another month rebuilds
 * the list. Choosing a list row brings back the leg page and makes that leg the active one.
 */
#include "ui/FlugbuchTouchFrame.h"

#include "Framework/SkinFarben.h"
#include "Framework/SkinManager.h"
#include "core/FormatSettings.h"
#include "ui/FlugbuchViewModel.h"
#include "ui/FrameFlugEntry.h"
#include "ui/SmoothListBox.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

// The list's header line: bold titles placed at indents 50 apart, from FlugNr at 0 to BZW at 350.
const QString TFrameFlugbuch::Kopfzeile = QStringLiteral(
    "<B>FlugNr<IND x=\"50\">Von<IND x=\"100\">Ab<IND x=\"150\">An<IND x=\"200\">Nach<IND x=\"250\">A/C"
    "<IND x=\"300\">FZ  <IND x=\"350\">BZW</B>");

TFrameFlugbuch::TFrameFlugbuch(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrameFlugbuch"));
    // Before the first fill the colours are left to Reset, which sets them on the first show.
    connect(&TSkinMelder::Instanz(), &TSkinMelder::Angewendet, this, [this] {
        if (m_gefuellt)
            Farben();
    });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* teiler = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(teiler);

    m_list = new TSmoothListBox(teiler);
    m_list->SetHeaderText(Kopfzeile);
    m_list->setMinimumWidth(420);
    teiler->addWidget(m_list);

    // The page slider: three pages, the first with the leg; the dots below switch.
    auto* seite = new QWidget(teiler);
    auto* sl = new QVBoxLayout(seite);
    sl->setContentsMargins(0, 0, 0, 0);
    AdvSmoothPageSlider1 = new QStackedWidget(seite);
    AdvSmoothPageSlider1->setObjectName(QStringLiteral("AdvSmoothPageSlider1"));
    auto* seite1 = new QWidget(AdvSmoothPageSlider1);
    seite1->setObjectName(QStringLiteral("AdvSmoothPageSlider11"));
    auto* s1 = new QVBoxLayout(seite1);
    m_fe = new TFrameFlugEntry(seite1);
    s1->addWidget(m_fe);
    AdvSmoothPageSlider1->addWidget(seite1);
    // Pages 2 and 3 stay empty, named AdvSmoothPageSlider12 and AdvSmoothPageSlider13.
    for (int i = 2; i <= 3; ++i) {
        auto* leer = new QWidget(AdvSmoothPageSlider1);
        leer->setObjectName(QStringLiteral("AdvSmoothPageSlider1%1").arg(i));
        AdvSmoothPageSlider1->addWidget(leer);
    }
    sl->addWidget(AdvSmoothPageSlider1, 1);
    auto* punkte = new QHBoxLayout;
    punkte->addStretch();
    auto* gruppe = new QButtonGroup(seite);
    // One checkable dot per page; the button id is the page index, and the group lets only one dot
    // be checked.
    for (int i = 0; i < AdvSmoothPageSlider1->count(); ++i) {
        auto* b = new QPushButton(QStringLiteral("●"), seite);
        b->setCheckable(true);
        b->setFlat(true);
        b->setChecked(i == 0);
        gruppe->addButton(b, i);
        punkte->addWidget(b);
    }
    punkte->addStretch();
    sl->addLayout(punkte);
    // These two connections keep the dots and the page in step both ways, so a page set in code,
    // as in ZeileGewaehlt, checks its dot too.
    connect(gruppe, &QButtonGroup::idClicked, AdvSmoothPageSlider1, &QStackedWidget::setCurrentIndex);
    connect(AdvSmoothPageSlider1, &QStackedWidget::currentChanged, gruppe,
            [gruppe](int i) { gruppe->button(i)->setChecked(true); });
    teiler->addWidget(seite);
    // The list gets three parts of the width and the slider two.
    teiler->setStretchFactor(0, 3);
    teiler->setStretchFactor(1, 2);

    connect(m_list, &TSmoothListBox::ItemSelected, this, &TFrameFlugbuch::ZeileGewaehlt);
}

TFrameFlugbuch::~TFrameFlugbuch()
{
    // The view model's bindings write into this frame.
    fViewModel.reset();
}

TFlugbuchViewModel* TFrameFlugbuch::ViewModel()
{
    if (!fViewModel) {
        fViewModel = std::make_unique<TFlugbuchViewModel>();
        // m_aktday starts at the view model's day before the binding is made.
        m_aktday = fViewModel->AktDay();
        fViewModel->BindProperty(QStringLiteral("AktDay"), this, QStringLiteral("AktDay"));
        fViewModel->SetOnRebuild([this](TDateTime) { Reset(); });
        fViewModel->FEViewModel = m_fe->ViewModel();
    }
    return fViewModel.get();
}

void TFrameFlugbuch::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show fills the list; later shows keep what was built.
    if (!m_gefuellt)
        Reset();
}

void TFrameFlugbuch::Reset()
{
    Farben();
    FuelleListe();
    m_aktday = ViewModel()->AktDay();
}

void TFrameFlugbuch::Farben()
{
    // The start colour mixes the skin's global and edit colours, and the end colour is the global
    // one. The list takes them as start, end, end, start, with the view model's normal font
    // colour.
    const TSkinFarben skin = TSkinFarben::Von(this);
    const TColor global = QColorToWinColor(skin.Global);
    gStartColor = MixColors(global, QColorToWinColor(skin.Edit), 125);
    GEndColor = global;
    const QColor start = WinColorToQColor(gStartColor);
    const QColor ende = WinColorToQColor(GEndColor);
    m_list->SetColors(start, ende, ende, start, WinColorToQColor(ViewModel()->fontnormcolor));
}

void TFrameFlugbuch::FuelleListe()
{
    TFlugbuchViewModel* vm = ViewModel();
    TFlugList* liste = vm->FlugList();
    // The list's own month is used when it is set (above 0), else the month of AktDay. For March
    // 2024 this gives categories 1 to 31, titled like "01.03.24 Fr".
    const TDateTime erster = vm->FlugListMonat() > 0 ? vm->FlugListMonat() : StartOfTheMonth(vm->AktDay());
    const TDateTime letzter = EndOfTheMonth(erster);
    m_list->BeginUpdate();
    m_list->Clear();
    for (TDateTime tag = erster; tag <= letzter; tag += 1)
        m_list->AddCategory(FormatDateTime(QStringLiteral("dd.mm.yy ddd"), tag), DayOfTheMonth(tag));
    TDateTime laufend = erster;
    for (const TFlugbuchitem* f : *liste->Items()) {
        // The list holds the last day of the month before too; it is no day of this list.
        if (!vm->IstImMonat(*f))
            continue;
        // Days from laufend up to the day before the leg's duty day each get a filler of height 1.
        // With legs on the 1st and the 4th, fillers for days 1, 2 and 3 go in before the leg of
        // the 4th. Days after the last leg get none.
        while (laufend < f->SchichtDatum) {
            TSmoothListBoxItem fueller;
            fueller.Height = 1;
            fueller.CategoryID = DayOfTheMonth(laufend);
            m_list->AddItem(fueller);
            laufend += 1;
        }
        TSmoothListBoxItem zeile;
        vm->DecorateListItem(zeile, *f);
        m_list->AddItem(zeile);
    }
    m_list->EndUpdate();
    // From here on, skin changes repaint the list and SetAktDay may keep it.
    m_gefuellt = true;
}

void TFrameFlugbuch::SetAktDay(TDateTime D)
{
    // The view model notifies all its properties at once: the same day again changes nothing.
    if (D == m_aktday && m_gefuellt)
        return;
    // Reset reads the day from the view model again after m_aktday is set here.
    if (m_gefuellt && StartOfTheMonth(D) == StartOfTheMonth(m_aktday)) {
        m_aktday = D;
        FocusDate(D);
    } else {
        m_aktday = D;
        Reset();
    }
}

void TFrameFlugbuch::FocusDate(TDateTime D)
{
    // Categories are numbered by the day of the month, so the 15th focuses category 15.
    m_list->FocusCategory(DayOfTheMonth(D));
}

void TFrameFlugbuch::ZeileGewaehlt(int aIndex)
{
    // Back to the leg page first. The active leg changes only when the chosen item gives a leg.
    AdvSmoothPageSlider1->setCurrentIndex(0);
    if (TFlugbuchitem* f = ViewModel()->GetFlugFromListItem(m_list->Item(aIndex)))
        ViewModel()->SetAktFlug(f);
}
