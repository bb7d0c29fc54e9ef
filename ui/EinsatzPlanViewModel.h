#pragma once
// The view model of the roster month chart (TFrameEinsatzplan): the rotations
// and duties from twelve months before to twelve months after the month
// shown, the request deadlines of the next month, the rotation the popup
// menu acts on and its commands, and the month's credit and days-off figures.
//
//   current day 15.06.2021
//   UmlaufList        rotations starting or ending from 01.06.2020 up to
//                     31.07.2022 (the month after the shown one, plus 12 months)
//   Requestschluss    the deadlines stored for July 2021; 0 when none
//   Anspruch / ET     days-off entitlement and days without duty of June
//   GesBZW            credited hours of June
//
// Every reload first sends TCheckUpdatesPending, so unsaved logbook edits
// are offered for saving. Saving them rebuilds the rotations, whose reload
// message would start a second reload inside the first: that one is left
// out, the outer reload reads after the save anyway.
//
// The rotations belong to the view model and are replaced by every reload;
// Current, the painters of the chart and everything else that points at a
// rotation must be let go at that moment.
//
// GUI thread only. Commands show failures to the user and raise nothing.

#include "core/DateTime.h"
#include "model/UmlaufList.h"
#include "ui/AktuellViewModel.h"

#include <QString>
#include <QStringList>

#include <memory>

class TBelegt;
class TDrawUml;
class TUmlObj;

class TEinsatzPlanViewModel : public TAktuellViewModel {
    Q_OBJECT
public:
    explicit TEinsatzPlanViewModel(QObject* parent = nullptr);
    ~TEinsatzPlanViewModel() override;

    // The rotations; read for the global current day when none are loaded.
    TUmlaufList* UmlaufList();
    bool HatUmlaufList() const { return FUmlList != nullptr; }
    // Loads the rotations around the month of aDate (0: AktDay).
    void ReloadUmlaeufe(TDateTime aDate);
    // How often the rotations were read (tests count reloads).
    int Ladungen() const { return FLadungen; }
    bool LaedtGerade() const { return FLaedt; }

    TDateTime Requestschluss() const { return FRequestschluss; }
    void SetRequestschluss(TDateTime v) { FRequestschluss = v; }
    TDateTime FixPunkt() const { return FFixPunkt; }
    void SetFixPunkt(TDateTime v) { FFixPunkt = v; }
    TDateTime Streichschluss() const { return FStreichschluss; }
    void SetStreichschluss(TDateTime v) { FStreichschluss = v; }

    TUmlObj* Current() const { return FCurrent; }
    void SetCurrent(TUmlObj* value) { FCurrent = value; }

    // The month of AktDay; read once per month and reload.
    int Anspruch();
    int ET();
    double GesBZW();
    // "10/8" (entitlement 10, 8 free days) or "10/+2" (12 free days).
    static QString FreieTageText(int aAnspruch, int aET);

    // Deletes the current rotation with its legs, then rebuilds quietly from its start.
    void Loeschen();
    void ShowDetail();
    void Drucken();
    // The menu caption without its first word is the station ("Layoverinfo JFK").
    void ShowLayover(const QString& aMenuS);
    void ShowGeburtstag(QObject* aControl, TDateTime aDate);
    bool IsGeburtstag(TDateTime aDate) const;
    // The captions "Layoverinfo " + station of the current rotation's
    // nightstops that have stored layover information (Lufthansa only).
    QStringList LayoverItems() const;

    TUmlObj* GetUmlFromBel(const TBelegt* aBel) const;
    TDrawUml* GetDrawUmlFromBel(const TBelegt* aBel) const;

protected:
    // One reading: OnRebuild reloads through the frame when it is assigned.
    void DoReload(TDateTime aDate) override;

private:
    struct TMonatsWerte {
        TDateTime Monat = 0;
        int Anspruch = 0;
        int ET = 0;
        double BZW = 0;
    };
    const TMonatsWerte& Monatswerte();

    std::unique_ptr<TUmlaufList> FUmlList;
    TDateTime FRequestschluss = 0;
    TDateTime FFixPunkt = 0;
    TDateTime FStreichschluss = 0;
    TUmlObj* FCurrent = nullptr;
    TMonatsWerte FWerte;
    int FLadungen = 0;
    bool FLaedt = false;
};
