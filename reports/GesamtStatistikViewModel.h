#pragma once
// The view model of the total-statistics window: the logbook legs of a date
// range summed per month and per year, flights and landings per destination
// and per registration, nightstops per place and month, and the rotations of
// the range for the month chart.
//
//   vm.SetVon(01.01.2025); vm.SetBis(12.12.2026); vm.InitWerte();
//     Anzmonat 24 (January 2025 to December 2026); FlugSt(1..25) the months
//     from 01.2025 on, FlugSt(0) the range total the window fills
//   vm.Calc()   reads the legs through the logbook service and adds them
//
//   a leg with 3 landings to JFK: FluegeListe JFK Anz 3, Ldg 3
//   a leg without landing to JFK: Anz 1, Ldg 0 (Anz - Ldg: legs not landed)
//   FRA-JFK on day 1, JFK-FRA on day 3 (both flights): a nightstop at JFK
//     in the month of day 1's duty date and in the total (slot 0)
//
// A range that starts after the first of a month counts that month from its
// first day: a nightstop on 20.01. of the range 15.01.-10.02. is in month 1.

#include "core/DateTime.h"
#include "core/ViewModelBase.h"
#include "model/FlugStat.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class TFlugbuchitem;
class TUmlaufList;

class TGesamtStatistikViewModel : public TViewModelBase {
    Q_OBJECT
public:
    static constexpr int JahreAnzahl = 50;

    explicit TGesamtStatistikViewModel(QObject* parent = nullptr);
    ~TGesamtStatistikViewModel() override;

    TDateTime Von() const { return FVon; }
    TDateTime Bis() const { return FBis; }
    void SetVon(TDateTime value) { FVon = value; }
    void SetBis(TDateTime value) { FBis = value; }

    int Anzmonat() const { return FAnzmonat; }
    int AnzJahre() const { return FAnzJahre; }
    // The current year - 49: the first year entry.
    int StartJahr() const;

    // Prepares the accumulators for the range.
    void InitWerte();
    // Adds the legs of the range; the current profile is today's afterwards.
    void Calc();
    // One leg of Calc, with the leg before it in the list (or none).
    void AddFlug(const TFlugbuchitem* aVorher, const TFlugbuchitem& aFlug);

    // The rotations overlapping the range, for the month chart.
    void LoadEinsaetze(TDateTime aVon, TDateTime aBis);
    TUmlaufList* UmlaufList() const { return fUmlList.get(); }

    void AddFluege(const QString& aNach, int aLdg);
    void AddKZ(const QString& aKZ, int aLdg);
    void AddNightStop(const QString& aNS, TDateTime aDate);
    // 1..Anzmonat for a date of the range's months, -1 outside them.
    int GetMonatPos(TDateTime aDate) const;
    // Whether the leg begins a new duty day where the flight before ended.
    static bool IsNightstop(const TFlugbuchitem* aVorher, const TFlugbuchitem& aFlug);

    const std::map<QString, TFluegeST>& FluegeListe() const { return fFluegeListe; }
    const std::map<QString, TFluegeST>& KZListe() const { return fKZListe; }
    const std::map<QString, TNsSt>& NSListe() const { return fNSListe; }

    int FlugStCount() const { return static_cast<int>(fFlugStListe.size()); }
    int FlugJahrStCount() const { return static_cast<int>(fFlugJahrStListe.size()); }
    // Entry by index; EModelException beyond the list.
    TFlugStat& FlugSt(int index);
    TFlugStat& FlugJahrSt(int index);
    // The first entry of the date's month (year); nullptr when none.
    TFlugStat* FlugStat(TDateTime aDate);
    TFlugStat* FlugJahrStat(TDateTime aDate);
    TFlugStat& FlugGesStat() { return FlugSt(0); }
    TFlugStat& FlugGesJahrStat() { return FlugJahrSt(0); }
    TFlugStat* CurrentFlugSt() const { return FCurrentFlugSt; }
    TFlugStat* CurrentFlugJahrSt() const { return FCurrentFlugJahrSt; }

private:
    void SetCurrentStat(const TFlugbuchitem& aFlug);

    std::unique_ptr<TUmlaufList> fUmlList;
    std::map<QString, TFluegeST> fFluegeListe;
    std::map<QString, TFluegeST> fKZListe;
    std::map<QString, TNsSt> fNSListe;
    std::vector<TFlugStat> fFlugStListe;
    std::vector<TFlugStat> fFlugJahrStListe;
    TDateTime FBis = 0;
    TDateTime FVon = 0;
    int FAnzJahre = JahreAnzahl;
    int FAnzmonat = 0;
    TFlugStat* FCurrentFlugSt = nullptr;
    TFlugStat* FCurrentFlugJahrSt = nullptr;
};

// Hours and minutes typed as "1234:30", "12" or "": false (and 0) when a
// part is not a number.
bool StrToMinuten(const QString& aText, int& aMin);
