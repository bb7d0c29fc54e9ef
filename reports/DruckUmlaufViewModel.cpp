/*
 * Backs the rotation print dialog: the rotation list and the layout model are each made once, on
 * first use, and the chosen rotation is the list adapter's current item. A preview calls CalcPages
 * first, then DruckUmlauf for each painted page.
 */
#include "reports/DruckUmlaufViewModel.h"

#include "core/DateTime.h"
#include "core/Einstellungen.h"
#include "model/Einsatzplan.h"
#include "reports/DruckUmlaufModel.h"
#include "reports/MyPreviewCanvas.h"

TDruckUmlaufViewModel::TDruckUmlaufViewModel(QObject* parent) : TViewModelBase(parent) { }

TDruckUmlaufViewModel::~TDruckUmlaufViewModel()
{
    // The layout refers to an entry of the list.
    FDruckUmlaufModel.reset();
    FUmlaufList.reset();
}

TDruckUmlaufModel* TDruckUmlaufViewModel::DruckUmlaufModel()
{
    if (!FDruckUmlaufModel)
        FDruckUmlaufModel = std::make_unique<TDruckUmlaufModel>();
    return FDruckUmlaufModel.get();
}

TDruckUmlList* TDruckUmlaufViewModel::UmlaufList()
{
    if (!FUmlaufList) {
        FUmlaufList = std::make_unique<TDruckUmlList>();
        // The window ends Monate calendar months after its start. The months are added through
        // QDate, so their differing lengths are respected.
        const TDateTime von = Clock::Date() - TageZurueck;
        const TDateTime bis = FromQDate(ToQDate(von).addMonths(Monate));
        for (const TEinsatzZeile& zeile : TEinsatzplan::FlugEinsatzZeilenVonBis(von, bis)) {
            const TUmlObj quelle(zeile.Record, 2);
            auto eintrag = std::make_unique<TDruckUml>();
            eintrag->Assign(&quelle);
            // The list takes each entry over. Reload afterwards lets the adapter see all of them.
            FUmlaufList->Add(eintrag.release());
        }
        FUmlaufList->EnumerableAdapter()->Reload();
    }
    return FUmlaufList.get();
}

TDruckUml* TDruckUmlaufViewModel::AktUmlauf()
{
    return UmlaufList()->EnumerableAdapter()->Current();
}

void TDruckUmlaufViewModel::SetNeededPages(int value)
{
    FNeededPages = value;
}

int TDruckUmlaufViewModel::PrintCrewSelection() const
{
    const auto& d = Einstellungen().Druck;
    if (!d.MitCrew)
        return 0;
    return d.CrewCompact ? 1 : 2;
}

void TDruckUmlaufViewModel::SetPrintCrewSelection(int value)
{
    auto& d = Einstellungen().Druck;
    // Any value above 0 turns crew lists on, and only 1 makes them compact. So 2 and higher give
    // the full list, and 0 or below turns them off.
    d.MitCrew = value > 0;
    d.CrewCompact = value == 1;
}

int TDruckUmlaufViewModel::UmlaufWaehlen(const TUmlObj& aUml)
{
    TDruckUmlList* liste = UmlaufList();
    auto kopie = std::make_unique<TDruckUml>();
    kopie->Assign(&aUml);
    // When an equal entry exists, the copy is dropped at the end of this scope and the existing
    // index is used.
    int index = liste->IndexOf(kopie.get());
    if (index < 0) {
        liste->Add(kopie.release());
        index = liste->Count() - 1;
    }
    TEnumerableBindSourceAdapter<TDruckUml>* adapter = liste->EnumerableAdapter();
    // Reload runs before SetItemIndex so that an appended entry is already known to the adapter.
    adapter->Reload();
    adapter->SetItemIndex(index);
    return index;
}

int TDruckUmlaufViewModel::CalcPages(int pWidth, int pHeight)
{
    Q_UNUSED(pHeight);
    TDruckUmlaufModel* model = DruckUmlaufModel();
    model->Setpagewidth(pWidth);
    model->SetNeededPage(0);
    return 3;
}

void TDruckUmlaufViewModel::DruckUmlauf(TMyPreviewCanvas* preCanvas)
{
    TDruckUmlaufModel* model = DruckUmlaufModel();
    model->SetAktUmlauf(AktUmlauf());
    model->SetprCanvas(preCanvas);
    // Without a surface the layout draws nothing.
    model->Druck(preCanvas ? preCanvas->PageNumber : 0);
    // The surface lives only while its page is painted.
    model->SetprCanvas(nullptr);
    // This is read after every painted page, so it is the highest page any layout has reached
    // since CalcPages reset it.
    FNeededPages = model->NeededPage();
}

QString TDruckUmlaufViewModel::CreateListEintrag(const TBaseUmlObj& aUml)
{
    return TDruckUml::DisplayText(aUml);
}
