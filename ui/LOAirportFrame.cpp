/*
 * Builds the airport page in a splitter. On the left is a grouped tree of the list's records with
 * letter tabs, a sort choice and a type filter; on the right are tabs for the chosen record's
 * marks, runways, alternates, four remark memos and a map. Selecting a tree row stores its record
 * in AktLOA, and ZeigeLOA loads that record's details and refills every right-hand tab from it. A
 * new sort rebuilds the tree and the letter tabs; a filter rebuilds only the tree. FrameEnter,
 * which FocusIATAAirport also calls first, loads the list, makes the airport frame and fills the
 * tree once.
 */
#include "ui/LOAirportFrame.h"

#include "Framework/RadioGroup.h"
#include "Framework/SkinFarben.h"
#include "core/DialogService.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "core/Datacom.h"
#include "core/RepositoryLayover.h"
#include "model/LOA.h"
#include "model/LOAList.h"
#include "ui/AirportKurzFrame.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace {

// Names of the four remark memos, used as their object names, tab captions and lookup keys in
// Memo; FillMemos pairs its lists with them by index, so the order OPS, ATC, RST, RMK must stay.
const char* const kMemos[] = {"OPS", "ATC", "RST", "RMK"};

// A read-only table with one column per title and no row header; widths apply only to the first
// breiten.size() columns, so the Qualification grid, made with twelve blank titles and one width,
// gets the others in FillQualgrid.
QTableWidget* Grid(const QString& name, const QStringList& titel, const QList<int>& breiten, QWidget* parent)
{
    auto* g = new QTableWidget(0, int(titel.size()), parent);
    g->setObjectName(name);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->setHorizontalHeaderLabels(titel);
    for (int i = 0; i < breiten.size(); ++i)
        g->setColumnWidth(i, breiten.at(i));
    return g;
}

// A new cell in the skin's edit colours; the table it is set into takes ownership.
QTableWidgetItem* Zelle(const QString& text, const TSkinFarben& skin)
{
    auto* z = new QTableWidgetItem(text);
    z->setBackground(skin.Edit);
    z->setForeground(skin.EditFont);
    return z;
}

// The first character, used as group heading and compared with the letter tabs; an empty text
// gives an empty heading.
QString Anfang(const QString& text)
{
    return text.left(1);
}

}   // namespace

TLOAirportFrame::TLOAirportFrame(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("LOAFrame"));
    auto* haupt = new QHBoxLayout(this);
    auto* splitter = new QSplitter(this);
    haupt->addWidget(splitter);

    auto* links = new QWidget(splitter);
    auto* linksLayout = new QVBoxLayout(links);
    m_tabshortcut = new QTabBar(links);
    m_tabshortcut->setObjectName(QStringLiteral("Tabshortcut"));
    m_tabshortcut->setExpanding(false);
    m_tabshortcut->setDrawBase(false);
    m_tabshortcut->setUsesScrollButtons(true);
    linksLayout->addWidget(m_tabshortcut);
    m_loaView = new QTreeWidget(links);
    m_loaView->setObjectName(QStringLiteral("LoaView"));
    m_loaView->setHeaderLabels({QStringLiteral("IATA"), QStringLiteral("ICAO"), QStringLiteral("Name")});
    m_loaView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_loaView->setRootIsDecorated(false);
    m_loaView->setColumnWidth(0, 60);
    m_loaView->setColumnWidth(1, 60);
    m_loaView->header()->setSectionsClickable(true);
    linksLayout->addWidget(m_loaView, 1);
    auto* unten = new QHBoxLayout;
    // The choice index is the sort: 0 IATA, 1 ICAO, 2 Name, 3 Qualification; FillLoaView,
    // AlterGridClick and the header click rely on it, the first three matching the tree's columns.
    m_radioGroup1 = new TRadioGroup(QStringLiteral("Sortierung"),
                                    {QStringLiteral("IATA"), QStringLiteral("ICAO"), QStringLiteral("Name"),
                                     QStringLiteral("Qualification")},
                                    links);
    m_radioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    unten->addWidget(m_radioGroup1);
    m_filtercombo = new QComboBox(links);
    m_filtercombo->setObjectName(QStringLiteral("Filtercombo"));
    m_filtercombo->addItems({QString(), QStringLiteral("737"), QStringLiteral("A319"), QStringLiteral("A320"),
                             QStringLiteral("A321"), QStringLiteral("744"), QStringLiteral("74H"), QStringLiteral("A330"),
                             QStringLiteral("A340"), QStringLiteral("A346"), QStringLiteral("A380")});
    unten->addWidget(m_filtercombo, 0, Qt::AlignTop);
    linksLayout->addLayout(unten);

    m_pages = new QTabWidget(splitter);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_qualTab = new QWidget(m_pages);
    auto* qualLayout = new QVBoxLayout(m_qualTab);
    // Four rows (type, qualification, documentation, handling) by twelve columns: a title column
    // and one for each type index 1 to 11 read in FillQualgrid.
    m_qualgrid = Grid(QStringLiteral("Qualgrid"), QStringList(12, QString()), {75}, m_qualTab);
    m_qualgrid->horizontalHeader()->hide();
    m_qualgrid->setRowCount(4);
    m_qualgrid->setMaximumHeight(130);
    m_layoverbutton = new QPushButton(QStringLiteral("Layover-Info"), m_qualTab);
    m_layoverbutton->setObjectName(QStringLiteral("Layoverbutton"));
    // Hidden until ZeigeLOA finds a layover for the shown airport.
    m_layoverbutton->hide();
    qualLayout->addStretch(0);
    qualLayout->addWidget(m_qualgrid);
    qualLayout->addWidget(m_layoverbutton, 0, Qt::AlignLeft);
    m_pages->addTab(m_qualTab, QStringLiteral("Qualification"));
    m_rwyGrid = Grid(QStringLiteral("RWYGrid"),
                     {QStringLiteral("RWY"), QStringLiteral("Länge"), QStringLiteral("Apch"), QStringLiteral("C-IAL-Min"),
                      QStringLiteral("D-IAL-Min")},
                     {30, 40, 200, 130, 130}, m_pages);
    m_pages->addTab(m_rwyGrid, QStringLiteral("RWYs"));
    m_altergrid = Grid(QStringLiteral("Altergrid"),
                       {QStringLiteral("IATA"), QStringLiteral("ICOA"), QStringLiteral("Name"), QStringLiteral("Dist NN"),
                        QStringLiteral("TT")},
                       {35, 40, 240, 50, 50}, m_pages);
    m_pages->addTab(m_altergrid, QStringLiteral("Alternates"));
    for (int i = 0; i < 4; ++i) {
        m_memos[i] = new QPlainTextEdit(m_pages);
        m_memos[i]->setObjectName(QString::fromLatin1(kMemos[i]));
        m_memos[i]->setReadOnly(true);
        m_pages->addTab(m_memos[i], QString::fromLatin1(kMemos[i]));
    }
    m_grafikTab = new QWidget(m_pages);
    new QVBoxLayout(m_grafikTab);
    m_pages->addTab(m_grafikTab, QStringLiteral("Grafik"));
    splitter->setStretchFactor(1, 1);

    // FillShortcuts removes and adds tabs, which emits currentChanged; the flag keeps those
    // changes from selecting an airport.
    connect(m_tabshortcut, &QTabBar::currentChanged, this, [this](int i) {
        if (!m_fuelleShortcuts)
            TabshortcutChange(i);
    });
    connect(m_radioGroup1, &TRadioGroup::Click, this, [this](int) { RadioGroup1Click(); });
    // A header click sorts by that column: column 0 picks the IATA sort, 1 ICAO, 2 Name, the same
    // indices as the sort choices.
    connect(m_loaView->header(), &QHeaderView::sectionClicked, this, [this](int col) {
        m_radioGroup1->SetItemIndex(col);
        RadioGroup1Click();
    });
    connect(m_filtercombo, &QComboBox::currentTextChanged, this, [this] { FiltercomboChange(); });
    connect(m_loaView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { LoaViewSelectItem(item); });
    connect(m_altergrid, &QTableWidget::cellClicked, this, [this](int row, int) { AlterGridClick(row); });
    connect(m_layoverbutton, &QPushButton::clicked, this, &TLOAirportFrame::LayoverbuttonClick);
    // Each tab change checks whether the map tab is now current, so the map is loaded only then.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] { ZeigeKarte(); });
}

// Both coordinates are rounded to two decimals and fill the query and the centre alike; lat
// 50.0379, lon 8.5622 give 50.04,8.56 twice.
QString TLOAirportFrame::KartenAdresse(double lat, double lon)
{
    const QString la = QString::number(lat, 'f', 2);
    const QString lo = QString::number(lon, 'f', 2);
    return QStringLiteral("https://maps.google.com/maps?q=%1,%2&ll=%1,%2&t=h&z=13").arg(la, lo);
}

// Any name outside kMemos gives nullptr.
QPlainTextEdit* TLOAirportFrame::Memo(const QString& name) const
{
    for (int i = 0; i < 4; ++i)
        if (name == QLatin1String(kMemos[i]))
            return m_memos[i];
    return nullptr;
}

// The visibility of the first tab with that caption; false when no tab has it.
bool TLOAirportFrame::TabSichtbar(const QString& caption) const
{
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->tabText(i) == caption)
            return m_pages->isTabVisible(i);
    return false;
}

QTreeWidgetItem* TLOAirportFrame::AktItem() const
{
    return m_loaView->currentItem();
}

void TLOAirportFrame::FrameEnter()
{
    // The list is loaded only while none exists and a connection is up; a load failure is shown
    // and the page still builds with whatever list there is.
    try {
        TDatacom* datacom = TDatacom::Instance();
        if (!LOAListe() && datacom && datacom->IsConnected())
            LoadLOAList();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Airport-Liste"));
    }
    TLOAList* liste = LOAListe();
    // Without a current record the list's first becomes AktLOA, though nothing is shown on the
    // right until a row is selected.
    if (!AktLOA && liste && !liste->all().empty())
        AktLOA = liste->all().front().get();
    if (!AirpFrame) {
        AirpFrame = new TAirportFrame(m_qualTab);
        // Inserted at index 0, above the stretch, the grid and the layover button of the
        // Qualification tab.
        static_cast<QVBoxLayout*>(m_qualTab->layout())->insertWidget(0, AirpFrame);
    }
    // Filled only while the tree is empty, so a filled tree and its selection survive leaving and
    // re-entering the tab.
    if (m_loaView->topLevelItemCount() == 0) {
        FillLoaView();
        FillShortcuts();
    }
}

void TLOAirportFrame::FillLoaView()
{
    // Blocked so that clearing and refilling emit no currentItemChanged and no record is shown
    // while the tree is half built.
    const QSignalBlocker block(m_loaView);
    m_loaView->clear();
    TLOAList* liste = LOAListe();
    if (!liste)
        return;
    // The heading follows the chosen sort: index 1 the first letter of Lang, 2 of the name, 3 the
    // qualification of the record's preset type, anything else the first letter of the IATA code.
    const int wahl = m_radioGroup1->ItemIndex();
    QTreeWidgetItem* gruppe = nullptr;
    for (int i = 0; i < liste->Count(); ++i) {
        TLOA* loa = liste->Objects(i);
        QString kopf;
        switch (wahl) {
        case 1: kopf = Anfang(loa->Lang); break;
        case 2: kopf = Anfang(loa->fName); break;
        case 3: kopf = loa->Getqualification(loa->PresetIdx()); break;
        default: kopf = Anfang(loa->Kurz); break;
        }
        // A new group starts whenever the heading differs from the previous entry's, so groups are
        // whole only when the list is ordered by the same key; sorted by IATA, FRA then FCO share
        // group F.
        if (!gruppe || gruppe->text(0) != kopf) {
            gruppe = new QTreeWidgetItem(m_loaView, QStringList{kopf});
            gruppe->setFirstColumnSpanned(true);
            gruppe->setFlags(Qt::ItemIsEnabled);
            QFont f = gruppe->font(0);
            f.setBold(true);
            gruppe->setFont(0, f);
            gruppe->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(gruppe, QStringList{loa->Kurz, loa->Lang, loa->fName});
        // The record's address rides on the row so LoaViewSelectItem finds it under any sort; the
        // rows point into the list and are rebuilt after every refilter.
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(loa)));
    }
    m_loaView->expandAll();
}

void TLOAirportFrame::FillShortcuts()
{
    m_fuelleShortcuts = true;
    while (m_tabshortcut->count() > 0)
        m_tabshortcut->removeTab(0);
    // "Alle" is always tab 0 and, being longer than one letter, matches no airport, so choosing it
    // clears the selection; the letters follow in the list's own order.
    m_tabshortcut->addTab(QStringLiteral("Alle"));
    if (TLOAList* liste = LOAListe())
        for (const QString& c : liste->ShortCutList())
            m_tabshortcut->addTab(c);
    m_fuelleShortcuts = false;
}

template<class F>
bool TLOAirportFrame::WaehleErstes(F test)
{
    // Only the airport rows under each group are tested, never the group rows; the hit becomes
    // current with signals live, so LoaViewSelectItem shows its record.
    for (int g = 0; g < m_loaView->topLevelItemCount(); ++g) {
        QTreeWidgetItem* gruppe = m_loaView->topLevelItem(g);
        for (int i = 0; i < gruppe->childCount(); ++i) {
            QTreeWidgetItem* item = gruppe->child(i);
            if (test(item)) {
                m_loaView->setCurrentItem(item);
                m_loaView->scrollToItem(item);
                return true;
            }
        }
    }
    return false;
}

void TLOAirportFrame::TabshortcutChange(int index)
{
    if (SortKey.isEmpty())
        SortKey = QStringLiteral("AIRPKurz");
    const QString buchstabe = m_tabshortcut->tabText(index);
    // The column compared with the tab's letter follows the key: "AIRPLang" column 1, "Name"
    // column 2, any other key, the qualification sort too, the IATA column; tab F under the IATA
    // sort selects the first code starting with F.
    const int spalte = SortKey == QLatin1String("AIRPLang") ? 1 : SortKey == QLatin1String("Name") ? 2 : 0;
    // A tab no airport begins with ("Alle" is none) leaves no airport
    // selected; the one shown stays on the pages.
    if (!WaehleErstes([&](QTreeWidgetItem* item) { return Anfang(item->text(spalte)) == buchstabe; })) {
        m_loaView->setCurrentItem(nullptr);
        m_loaView->clearSelection();
    }
}

void TLOAirportFrame::RadioGroup1Click()
{
    // With no choice made the first sort is taken; an index beyond SortKeyNames gives an empty key
    // through value().
    if (m_radioGroup1->ItemIndex() < 0)
        m_radioGroup1->SetItemIndex(0);
    const QString key = TLOAList::SortKeyNames().value(m_radioGroup1->ItemIndex());
    // An unchanged key returns at once, so repeated calls for the same choice neither re-sort nor
    // rebuild.
    if (key == SortKey)
        return;
    SortKey = key;
    // The tree is rebuilt only when the list reports a sort; the letter tabs are rebuilt in every
    // case once the key has changed.
    if (TLOAList* liste = LOAListe(); liste && liste->SortList(key))
        FillLoaView();
    FillShortcuts();
}

void TLOAirportFrame::FiltercomboChange()
{
    TLOAList* liste = LOAListe();
    if (!liste)
        return;
    // The list is filtered by the type text and refreshed before the tree is rebuilt; the letter
    // tabs stay, and the selection goes with the old rows while AktLOA keeps the shown record.
    liste->Filter(m_filtercombo->currentText());
    liste->refresh();
    FillLoaView();
}

void TLOAirportFrame::LoaViewSelectItem(QTreeWidgetItem* item)
{
    // Group rows and a cleared current row carry no record and leave AktLOA and the pages
    // unchanged.
    TLOA* loa = item ? static_cast<TLOA*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
    if (!loa)
        return;
    AktLOA = loa;
    ZeigeLOA();
}

void TLOAirportFrame::ZeigeLOA()
{
    // Details are loaded by the record's Lang code; on failure the message is shown and the tabs
    // are still filled from what the record holds.
    try {
        AktLOA->LoadLOA(AktLOA->Lang, true);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Airport-Liste"));
    }
    if (AirpFrame)
        AirpFrame->SetAirport(AktLOA->Kurz);
    FillQualgrid();
    FillRWYGrid();
    FillAltergrid();
    FillMemos();
    bool layover = false;
    // The button shows only when IsLufthansa() holds and the repository knows a layover for the
    // IATA code; a repository error just leaves it hidden.
    if (IsLufthansa()) {
        if (TRepositoryLayover* repo = RepositoryLayover()) {
            try {
                layover = repo->ExistsLayover(AktLOA->Kurz);
            } catch (const EQuarnException&) {
            }
        }
    }
    m_layoverbutton->setVisible(layover);
    // The address changes on every selection but is loaded only if the map tab is current,
    // otherwise on the next switch to it.
    m_kartenUrl = KartenAdresse(AktLOA->Lat, AktLOA->Lon);
    ZeigeKarte();
}

void TLOAirportFrame::FillQualgrid()
{
    const TSkinFarben skin = TSkinFarben::Von(this);
    // clearContents keeps the four rows and twelve columns; column 0 holds the row titles, columns
    // 1 to 11 the values of type index 1 to 11.
    m_qualgrid->clearContents();
    m_qualgrid->setColumnWidth(0, 75);
    const QStringList titel{QString(), QStringLiteral("Qualification"), QStringLiteral("Perf.Documentation"),
                            QStringLiteral("Handling")};
    for (int r = 0; r < 4; ++r)
        m_qualgrid->setItem(r, 0, new QTableWidgetItem(titel.at(r)));
    for (int i = 1; i <= 11; ++i) {
        m_qualgrid->setColumnWidth(i, 45);
        // The type row keeps plain colours; the three value rows take the skin's edit colours.
        m_qualgrid->setItem(0, i, new QTableWidgetItem(AktLOA->GetAirType(i)));
        m_qualgrid->setItem(1, i, Zelle(AktLOA->Getqualification(i), skin));
        m_qualgrid->setItem(2, i, Zelle(AktLOA->GetPerformance(i), skin));
        m_qualgrid->setItem(3, i, Zelle(AktLOA->Gethandling(i), skin));
    }
}

void TLOAirportFrame::FillRWYGrid()
{
    const TSkinFarben skin = TSkinFarben::Von(this);
    // One row per approach with the runway repeated on each; a runway without approaches gets no
    // row.
    m_rwyGrid->setRowCount(0);
    for (const auto& r : AktLOA->RWYs) {
        for (const auto& a : r->Approaches) {
            const int row = m_rwyGrid->rowCount();
            m_rwyGrid->insertRow(row);
            m_rwyGrid->setItem(row, 0, Zelle(r->ID, skin));
            // A length below 1 shows as ">2500" in the edit colour; a stated length such as 2200
            // shows as the number in red.
            QTableWidgetItem* laenge = Zelle(r->length < 1 ? QStringLiteral(">2500") : QString::number(r->length), skin);
            if (r->length >= 1)
                laenge->setForeground(Qt::red);
            m_rwyGrid->setItem(row, 1, laenge);
            m_rwyGrid->setItem(row, 2, Zelle(a->Typ, skin));
            m_rwyGrid->setItem(row, 3, Zelle(a->CMin, skin));
            m_rwyGrid->setItem(row, 4, Zelle(a->DMin, skin));
        }
    }
}

void TLOAirportFrame::FillAltergrid()
{
    m_altergrid->setRowCount(0);
    // Emptied first; while the application is shutting down it stays empty.
    if (QCoreApplication::closingDown())
        return;
    for (const auto& a : AktLOA->Alternates) {
        const int row = m_altergrid->rowCount();
        m_altergrid->insertRow(row);
        const QStringList texte{a->Kurz, a->Lang, a->Name, QString::number(a->Dist), QString::number(a->TT)};
        for (int c = 0; c < texte.size(); ++c)
            m_altergrid->setItem(row, c, new QTableWidgetItem(texte.at(c)));
    }
}

void TLOAirportFrame::FillMemos()
{
    // Each memo gets its list one entry a line; an empty list hides its tab, so TabSichtbar("RMK")
    // is false for an airport without remarks.
    const QStringList* listen[] = {&AktLOA->OPS, &AktLOA->ATC, &AktLOA->RST, &AktLOA->RMK};
    for (int i = 0; i < 4; ++i) {
        m_memos[i]->setPlainText(listen[i]->join(QLatin1Char('\n')));
        m_pages->setTabVisible(m_pages->indexOf(m_memos[i]), !listen[i]->isEmpty());
    }
}

void TLOAirportFrame::ZeigeKarte()
{
    // The browser is made only when the map is looked at.
    if (m_pages->currentWidget() != m_grafikTab || m_kartenUrl.isEmpty())
        return;
    if (!m_googlewb) {
        m_googlewb = new QWebEngineView(m_grafikTab);
        m_googlewb->setObjectName(QStringLiteral("googlewb"));
        m_grafikTab->layout()->addWidget(m_googlewb);
    }
    // Loaded only when the address differs, so returning to the map for the same airport does not
    // reload the page.
    if (m_googlewb->url() != QUrl(m_kartenUrl))
        m_googlewb->setUrl(QUrl(m_kartenUrl));
}

void TLOAirportFrame::AlterGridClick(int row)
{
    const int wahl = m_radioGroup1->ItemIndex();
    // The code is read from the column of the current sort: IATA, ICAO or name for choices 0 to 2,
    // IATA for the qualification sort or none; an empty cell does nothing.
    const int spalte = wahl >= 0 && wahl <= 2 ? wahl : 0;
    const QTableWidgetItem* zelle = m_altergrid->item(row, spalte);
    if (zelle && !zelle->text().isEmpty())
        FocusIATAAirport(zelle->text());
}

void TLOAirportFrame::LayoverbuttonClick()
{
    if (!AktLOA)
        return;
    // The layover is looked up again at the click and only a found one is sent to be shown; a
    // repository error is shown under "Layover".
    try {
        TRepositoryLayover* repo = RepositoryLayover();
        if (repo && repo->ExistsLayover(AktLOA->Kurz))
            TMyMessageManager::Instance().Send<TLayoverMessage>(this, TLayoverState::ly_Show, AktLOA->Kurz);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Layover"));
    }
}

void TLOAirportFrame::FocusIATAAirport(const QString& code)
{
    // Entered first so the list, tree and letter tabs exist when another part of the program asks
    // before the tab was shown.
    FrameEnter();
    // Codes of other lengths, such as a name, keep the current sort.
    if (code.size() == 4)
        m_radioGroup1->SetItemIndex(1);
    else if (code.size() == 3)
        m_radioGroup1->SetItemIndex(0);
    RadioGroup1Click();
    // The match is shown through the tree's signal; no match leaves the selection as it was.
    WaehleErstes([&](QTreeWidgetItem* item) {
        return item->text(0) == code || item->text(1) == code || item->text(2) == code;
    });
}
