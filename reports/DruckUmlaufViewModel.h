#pragma once
// The view model of the rotation print dialog ("UmlaufDruck"): the
// rotations the user may pick, the crew-list mode, and the sheet of the
// chosen rotation for the print component's paint callback.
//
//   auto* vm = new TDruckUmlaufViewModel;
//   vm->UmlaufWaehlen(umlauf);      // optional: preselect (or append) a rotation
//   auto view = CreateView<TDruckUmlaufViewModel>("UmlaufDruck", owner, vm, true);
//   view->ExecuteModal();
//
// The list holds the flight duties overlapping the days from 56 days before
// today to two calendar months after that day, read once, in the order the
// roster-plan queries give them. The chosen entry is the current item of
// the list's adapter (its item index), which the combo box follows.
//
// Crew-list mode (PrintCrewSelection) lives in [Druck] of the settings:
//   0 "ohne Crewlisten"      MitCrew false, CrewCompact false
//   1 "Crewliste Kompakt"    MitCrew true,  CrewCompact true
//   2 "Crewliste Komplett"   MitCrew true,  CrewCompact false

#include "core/ViewModelBase.h"
#include "reports/DruckUml.h"

#include <memory>

class TDruckUmlaufModel;
class TMyPreviewCanvas;

class TDruckUmlaufViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(TDruckUml* AktUmlauf READ AktUmlauf NOTIFY Changed)
    Q_PROPERTY(TDruckUmlList* UmlaufList READ UmlaufList NOTIFY Changed)
    Q_PROPERTY(int NeededPages READ NeededPages WRITE SetNeededPages NOTIFY Changed)
    Q_PROPERTY(int PrintCrewSelection READ PrintCrewSelection WRITE SetPrintCrewSelection NOTIFY Changed)
public:
    // Days before today where the list starts, and its length in months.
    static constexpr int TageZurueck = 56;
    static constexpr int Monate = 2;

    explicit TDruckUmlaufViewModel(QObject* parent = nullptr);
    ~TDruckUmlaufViewModel() override;

    // The chosen rotation: the list adapter's current item; nullptr when none.
    TDruckUml* AktUmlauf();
    // Read from the database on the first call; the same list afterwards.
    TDruckUmlList* UmlaufList();

    int NeededPages() const { return FNeededPages; }
    void SetNeededPages(int value);
    int PrintCrewSelection() const;
    void SetPrintCrewSelection(int value);

    // Makes the rotation the chosen one: the entry with the same Display
    // text when the list has one, else a copy appended at the end. Gives
    // the entry's index.
    int UmlaufWaehlen(const TUmlObj& aUml);

    // Prepares a preview: the layout's page width (and so its columns) and
    // a new page count. Gives 3, the pages the first preview offers.
    int CalcPages(int pWidth, int pHeight);
    // Lays out the chosen rotation on the surface's page; NeededPages
    // becomes the pages the sheet needs.
    void DruckUmlauf(TMyPreviewCanvas* preCanvas);

    // The Display text of any rotation.
    static QString CreateListEintrag(const TBaseUmlObj& aUml);

    // The layout, made on first use.
    TDruckUmlaufModel* DruckUmlaufModel();

private:
    std::unique_ptr<TDruckUmlaufModel> FDruckUmlaufModel;
    std::unique_ptr<TDruckUmlList> FUmlaufList;
    int FNeededPages = 0;
};
