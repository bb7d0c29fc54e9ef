/*
 * Shows one layover as a header with the place, exchange rates and times, a column of category
 * buttons, and a scrolling list holding one entry frame per entry of the layover's JSON document.
 * SetLayover empties the list, loads the document named by the view model and fills the header. It
 * then enables each button whose category test holds and adds the entries grouped in the order of
 * Kategorien, remembering in FErste the first frame of every category. Clicking a button scrolls
 * the list so that this remembered frame sits at the top.
 */
#include "ui/FrameJSONLayover.h"

#include "model/APILayover.h"
#include "ui/FrameLayEntry.h"
#include "ui/LayoverViewModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// One button: its caption, its object name, the category it scrolls to, and the test on the
// document's categories that enables it.
struct TKnopf {
    const char* Caption;
    const char* Name;
    const char* Kategorie;   // the category it scrolls to
    bool (TLayCategorieList::*Test)() const;
};

// The order here is the order of FKnoepfe, and SetLayover pairs the two by index.
const TKnopf kKnoepfe[] = {
    {"Kontakte", "btnKontakt", "airline_LH", &TLayCategorieList::HasKontakt},
    {"Ankunft", "btnAnkunft", "arrival_LH", &TLayCategorieList::HasAnkunft},
    {"Abflug", "btnAbflug", "departure_LH", &TLayCategorieList::HasAbflug},
    {"Hotel", "btnHotel", "accommodation_LH", &TLayCategorieList::HasHotel},
    {"Essen", "btnEssen", "food_drink", &TLayCategorieList::HasEssen},
    {"Shopping", "btnShopping", "shopping", &TLayCategorieList::HasShopping},
    {"Wellness", "btnWellness", "leasure", &TLayCategorieList::HasWellness},
    {"Ausflüge", "btnAusfluege", "city_country", &TLayCategorieList::HasAusfluege},
    {"Sightseeing", "btnSightseeing", "tour_tipps", &TLayCategorieList::HasSightseeing},
    {"Info", "btnInfo", "aid_organisation", &TLayCategorieList::HasInfo},
};

}   // namespace

const QStringList& TFrameJSONLayover::Kategorien()
{
    // The fourteen categories in display order. health_LH, relatives_LH, security_LH and
    // language_tips have no button, so their entries are reached by scrolling or, for the first
    // two, by the fallback in ZeigeKategorie.
    static const QStringList k = {QStringLiteral("airline_LH"),   QStringLiteral("health_LH"),
                                  QStringLiteral("arrival_LH"),   QStringLiteral("departure_LH"),
                                  QStringLiteral("accommodation_LH"), QStringLiteral("relatives_LH"),
                                  QStringLiteral("security_LH"),  QStringLiteral("food_drink"),
                                  QStringLiteral("shopping"),     QStringLiteral("leasure"),
                                  QStringLiteral("city_country"), QStringLiteral("tour_tipps"),
                                  QStringLiteral("aid_organisation"), QStringLiteral("language_tips")};
    return k;
}

TFrameJSONLayover::TFrameJSONLayover(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("PanelTop"));
    auto* tl = new QHBoxLayout(top);
    auto label = [top, tl](const char* name) {
        auto* lb = new QLabel(top);
        lb->setObjectName(QString::fromLatin1(name));
        lb->setTextFormat(Qt::PlainText);
        lb->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        tl->addWidget(lb);
        return lb;
    };
    FTitle = label("Title");
    QFont f = FTitle->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    FTitle->setFont(f);
    tl->addSpacing(20);
    FLabelWechselkurs = label("LabelWechselkurs");
    FLabelWechselkurs2 = label("LabelWechselkurs2");
    tl->addStretch();
    FLabelHB = label("LabelHB");
    FLabelLT = label("LabelLT");
    FLabelDiff = label("LabelDiff");
    l->addWidget(top);

    auto* mitte = new QHBoxLayout;
    auto* links = new QWidget(this);
    links->setObjectName(QStringLiteral("PanelLeft"));
    auto* ll = new QVBoxLayout(links);
    for (const TKnopf& k : kKnoepfe) {
        auto* b = new QPushButton(QString::fromUtf8(k.Caption), links);
        b->setObjectName(QString::fromLatin1(k.Name));
        const QString kat = QString::fromLatin1(k.Kategorie);
        // The category is captured by value, so each button scrolls to its own group.
        connect(b, &QPushButton::clicked, this, [this, kat] { ZeigeKategorie(kat); });
        ll->addWidget(b);
        FKnoepfe << b;
    }
    ll->addStretch();
    mitte->addWidget(links);

    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("ScrollContent"));
    FScroll->setWidgetResizable(true);
    FScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FInhalt = new QWidget;
    FInhaltLayout = new QVBoxLayout(FInhalt);
    FInhaltLayout->setContentsMargins(0, 5, 0, 5);
    FInhaltLayout->setSpacing(5);
    // The stretch stays as the last item: entries are inserted before it, and Leeren removes
    // everything except it.
    FInhaltLayout->addStretch();
    FScroll->setWidget(FInhalt);
    mitte->addWidget(FScroll, 1);
    l->addLayout(mitte, 1);
}

QPushButton* TFrameJSONLayover::Knopf(const QString& aCaption) const
{
    // Matches the visible caption, so "Ausflüge" must be given with its umlaut; returns null when
    // no button carries that caption.
    for (QPushButton* b : FKnoepfe)
        if (b->text() == aCaption)
            return b;
    return nullptr;
}

QLabel* TFrameJSONLayover::Label(const QString& aName) const
{
    // findChild searches all descendants, entry frames included, and returns the first label with
    // that object name, or null.
    return findChild<QLabel*>(aName);
}

TFrameLayEntry* TFrameJSONLayover::ErsterEintrag(const QString& aKategorie) const
{
    // Null both for a category that is not in Kategorien and for one without entries.
    const qsizetype i = Kategorien().indexOf(aKategorie);
    return i < 0 ? nullptr : FErste[size_t(i)];
}

void TFrameJSONLayover::ZeigeKategorie(const QString& aKategorie)
{
    // A button's group begins with its first category that has an entry.
    qsizetype i = Kategorien().indexOf(aKategorie);
    if (i < 0)
        return;
    TFrameLayEntry* ziel = FErste[size_t(i)];
    // When "airline_LH" (index 0) has no entry, the group starts at index 1, "health_LH"; for
    // "accommodation_LH" (index 4) it starts at "relatives_LH" (index 5). Other buttons do nothing
    // when their category has no entry.
    if (!ziel && (aKategorie == QLatin1String("airline_LH") || aKategorie == QLatin1String("accommodation_LH")))
        ziel = FErste[size_t(i + 1)];
    if (ziel)
        FScroll->verticalScrollBar()->setValue(ziel->y());
}

void TFrameJSONLayover::Leeren()
{
    // Items are taken from the front until only the final stretch is left; deleting a null widget
    // does nothing.
    while (FInhaltLayout->count() > 1) {
        QLayoutItem* it = FInhaltLayout->takeAt(0);
        delete it->widget();
        delete it;
    }
    FErste.fill(nullptr);
}

void TFrameJSONLayover::SetLayover(TLayoverViewModel* aVM)
{
    Leeren();
    FVM = aVM;
    // The page stays hidden while it is rebuilt, and with no view model it stays hidden and empty.
    hide();
    if (!FVM)
        return;
    const auto doc = TAPILayover::LoadFromFile(FVM->JSONLayFile());
    FTitle->setText(FVM->IATA());
    FLabelWechselkurs->setText(FVM->EuroWaehr());
    FLabelWechselkurs2->setText(FVM->WaehrEuro());
    FLabelHB->setText(FVM->HBTime());
    FLabelLT->setText(FVM->LTTime());
    FLabelDiff->setText(FVM->TimeDiff());
    const TLayCategorieList& kat = doc->Categories();
    for (int i = 0; i < FKnoepfe.size(); ++i)
        FKnoepfe[i]->setEnabled((kat.*kKnoepfe[i].Test)());
    int n = 0;
    for (int k = 0; k < Kategorien().size(); ++k) {
        for (const TEntryClass* e : doc->GetEntry(Kategorien().at(k))) {
            auto* frame = new TFrameLayEntry(FInhalt);
            // Frames are named E0, E1 and so on, counting across all categories.
            frame->setObjectName(QStringLiteral("E%1").arg(n++));
            frame->SetEntry(*e);
            // count() - 1 inserts before the stretch, which keeps the entries in load order.
            FInhaltLayout->insertWidget(FInhaltLayout->count() - 1, frame);
            // Only the first frame of each category is kept in FErste.
            if (!FErste[size_t(k)])
                FErste[size_t(k)] = frame;
        }
    }
    show();
}

void TFrameJSONLayover::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Size 10 is set only when the font differs, so a resize does not cause a font change every
    // time.
    if (font().pointSize() != 10) {
        QFont f = font();
        f.setPointSize(10);
        setFont(f);
    }
    // Each entry takes the scroll box's width through its layout.
}
