#pragma once
// The current day, whose month the roster and logbook views show, and the
// earliest day changed in the logbook since the last rotation rebuild.
//
//   Aktuell().SetAktDay(15.03.2021)
//   firstday 01.03.2021, lastday 31.03.2021, daysinmonth 31,
//   AktDayS "März 2021", UmlName "uml2103", UmlDatName "uml2103dat"
//
//   LastModified   0 -> 10.05. -> 12.05. (ignored) -> 08.05. -> 0 (cleared)
//
// Writers of the logbook report every day they changed; the earliest wins,
// and the rotation rebuild clears it by writing 0. Views bind to "AktDay".
// All writers run on the user-interface thread; the day itself may be read
// from any thread.

#include "core/DateTime.h"
#include "core/ModelBase.h"

#include <QString>

#include <atomic>

class TAktuell : public TModelBase {
    Q_OBJECT
    Q_PROPERTY(double AktDay READ AktDay WRITE SetAktDay NOTIFY AktDayChanged)
    Q_PROPERTY(QString AktDayS READ AktDayS NOTIFY Changed)
    Q_PROPERTY(double firstday READ firstday NOTIFY Changed)
    Q_PROPERTY(double lastday READ lastday NOTIFY Changed)
    Q_PROPERTY(int daysinmonth READ daysinmonth NOTIFY Changed)
    Q_PROPERTY(double LastModified READ LastModified WRITE SetLastModified NOTIFY LastModifiedChanged)
    Q_PROPERTY(QString UmlName READ UmlName NOTIFY Changed)
    Q_PROPERTY(QString UmlDatName READ UmlDatName NOTIFY Changed)
public:
    // The current day starts as today.
    explicit TAktuell(QObject* parent = nullptr);

    TDateTime AktDay() const { return FAktday.load(); }
    void SetAktDay(TDateTime value);
    // "mmmm yyyy": the German month name and the year.
    QString AktDayS() const;
    TDateTime firstday() const;
    TDateTime lastday() const;
    int daysinmonth() const;

    TDateTime LastModified() const { return FLastModified; }
    // Takes the value only while none is kept (0) or when it is earlier.
    void SetLastModified(TDateTime value);

    // "uml" + the last two digits of the year + the month, two digits.
    QString UmlName() const;
    QString UmlDatName() const;   // UmlName + "dat"

    // Sets AktDay when the three make a valid date; otherwise nothing changes.
    void SetMonth(int aYear, int aMonth, int aday);

    // Same month of the same year.
    static bool IsSameMonth(TDateTime aDate, TDateTime bDate);
    bool IsSameMonth(TDateTime aDate) const { return IsSameMonth(AktDay(), aDate); }

Q_SIGNALS:
    void AktDayChanged();
    void LastModifiedChanged();

private:
    std::atomic<TDateTime> FAktday;
    TDateTime FLastModified = 0;
};

// The one instance of the run, made on first use.
TAktuell& Aktuell();
