#pragma once
// The base of the month view models (logbook and roster): it follows the
// global current day (Aktuell()) and hears the bus's reload message.
//
//   Aktuell().SetAktDay(10.03.)   vm.AktDay 10.03.
//   Aktuell().SetAktDay(20.03.)   vm.AktDay 20.03., same month: no month hook
//   Aktuell().SetAktDay(02.04.)   OnAktMonthChanged(02.04.) runs while vm.AktDay
//                                 is still 20.03., then vm.AktDay 02.04. and
//                                 every binding of vm is notified
//   TReloadMessage(d) on the bus  DoReload(d): OnRebuild(d) when assigned
//
// The month hook runs before the new day is stored and shown, so a view that
// re-reads on the notification of AktDay already finds the new month's data.
// GUI thread only. No exception leaves a hook through the bus or through the
// global day's notification: it is shown to the user instead.

#include "core/DateTime.h"
#include "core/ViewModelBase.h"

#include <functional>

class TAktuellViewModel : public TViewModelBase {
    Q_OBJECT
    Q_PROPERTY(double AktDay READ AktDay WRITE SetAktDay NOTIFY Changed)
public:
    using TOnAktDayChanged = std::function<void(TDateTime aDate)>;

    // Starts at the global current day and follows it from then on.
    explicit TAktuellViewModel(QObject* parent = nullptr);
    ~TAktuellViewModel() override;

    TDateTime AktDay() const { return FAktDay; }
    // Calls OnAktMonthChanged(D) when the day held so far does not lie in the
    // month of the global current day; then stores D (when it differs) and
    // notifies the bindings.
    void SetAktDay(TDateTime D);

    // Called with the new day when the global day moves to another month.
    const TOnAktDayChanged& OnAktMonthChanged() const { return FOnAktMonthChanged; }
    void SetOnAktMonthChanged(TOnAktDayChanged value) { FOnAktMonthChanged = std::move(value); }
    // Called with the rebuild date of every reload message (the view re-reads).
    const TOnAktDayChanged& OnRebuild() const { return FOnRebuild; }
    void SetOnRebuild(TOnAktDayChanged value) { FOnRebuild = std::move(value); }

protected:
    // The reload message: calls OnRebuild(aDate) when assigned.
    virtual void DoReload(TDateTime aDate);
    // Shows a failure of a hook that ran on behalf of the bus or of the global day.
    static void ZeigeFehler(const QString& aText);

private:
    TDateTime FAktDay = 0;
    int FSubID = 0;
    TOnAktDayChanged FOnAktMonthChanged;
    TOnAktDayChanged FOnRebuild;
};
