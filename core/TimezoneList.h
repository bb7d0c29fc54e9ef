#pragma once
// UTC offsets of named time zones (IANA names such as "Europe/Berlin"), in
// hours, rounded to two decimals:
//
//   TimezoneList().GetUTCDiff("Asia/Kolkata", d)            ->  5.5
//   TimezoneList().GetUTCWinter("America/New_York", 2024)   -> -5   (01.01.2024 00:00)
//   TimezoneList().GetUTCSommer("America/New_York", 2024)   -> -4   (01.06.2024 00:00)
//   TimezoneList().GetUTCDiff("", d)                        -> UnknownUTCDiff (-20)
//
// The date passed is read as a local time of the zone, also where callers
// hold a UTC time; that matters only in the hours around a switch. A local
// time inside the spring gap gives UnknownUTCDiff; an unknown zone name
// throws ETimezoneException (core/ZoneInfo.h).
//
// Every answer comes from the time-zone database; the list's own entries are
// never filled. It keeps the offsets it has worked out (the rest after every
// rotation asks for each destination on 1 January), guarded by a mutex, so
// it may be asked from any thread.

#include "core/BaseModelList.h"
#include "core/DateTime.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>

#include <utility>

// Marks an offset that is not known (no zone, or no such local time).
inline constexpr double UnknownUTCDiff = -20.0;

// One period of a zone with its offset.
class TMyTimezone : public QObject {
    Q_OBJECT
    Q_PROPERTY(double UTCDiff READ UTCDiff WRITE SetUTCDiff NOTIFY Changed)
    Q_PROPERTY(QString TZCode READ TZCode WRITE SetTZCode NOTIFY Changed)
    Q_PROPERTY(bool isWinter READ isWinter WRITE SetisWinter NOTIFY Changed)
    Q_PROPERTY(double Start READ Start WRITE SetStart NOTIFY Changed)
    Q_PROPERTY(double Ende READ Ende WRITE SetEnde NOTIFY Changed)
public:
    explicit TMyTimezone(QObject* parent = nullptr) : QObject(parent) { }

    double UTCDiff() const { return FUTCDiff; }
    void SetUTCDiff(double value) { FUTCDiff = value; Q_EMIT Changed(); }
    const QString& TZCode() const { return FTZCode; }
    void SetTZCode(const QString& value) { FTZCode = value; Q_EMIT Changed(); }
    bool isWinter() const { return fWinter; }
    void SetisWinter(bool value) { fWinter = value; Q_EMIT Changed(); }
    TDateTime Start() const { return fStart; }
    void SetStart(TDateTime value) { fStart = value; Q_EMIT Changed(); }
    TDateTime Ende() const { return fEnde; }
    void SetEnde(TDateTime value) { fEnde = value; Q_EMIT Changed(); }

    // "dd.mm.yy - dd.mm.yy" of Start and Ende.
    QString GetPeriod() const;
    // Start <= d <= Ende.
    bool isInside(TDateTime d) const { return fStart <= d && d <= fEnde; }
    bool isValid() const { return FUTCDiff != UnknownUTCDiff; }

Q_SIGNALS:
    void Changed();

private:
    double FUTCDiff = UnknownUTCDiff;
    QString FTZCode;
    bool fWinter = true;
    TDateTime fStart = 0;
    TDateTime fEnde = 0;
};

class ITimezoneList {
public:
    virtual ~ITimezoneList() = default;
    virtual double GetUTCDiff(const QString& aTZ, TDateTime aDate) const = 0;
    virtual double GetUTCWinter(const QString& aTZ, int ajahr) const = 0;
    virtual double GetUTCSommer(const QString& aTZ, int ajahr) const = 0;
    virtual bool isWinter(const QString& aTZ, TDateTime d) const = 0;
    virtual QString GetPeriode(const QString& aTZ, TDateTime d) const = 0;
};

class TTimezoneList : public TBaseModelList<TMyTimezone>, public ITimezoneList {
    Q_OBJECT
public:
    explicit TTimezoneList(QObject* parent = nullptr) : TBaseModelList<TMyTimezone>(parent) { }

    // Offset in hours at aDate read as local time of the zone (see above).
    double GetUTCDiff(const QString& aTZ, TDateTime aDate) const override;
    // GetUTCDiff at 1 January of the year, 00:00.
    double GetUTCWinter(const QString& aTZ, int ajahr) const override;
    // GetUTCDiff at 1 June of the year, 00:00.
    double GetUTCSommer(const QString& aTZ, int ajahr) const override;
    // Whether the zone keeps its standard (winter) time at d, read as local
    // time of the zone; false for an empty name.
    bool isWinter(const QString& aTZ, TDateTime d) const override;
    // The summer-time period of the zone around d; the zone periods are not
    // kept, so the text is empty.
    QString GetPeriode(const QString& aTZ, TDateTime d) const override;

private:
    mutable QMutex FMutex;
    mutable QHash<std::pair<QString, double>, double> FOffsets;   // GetUTCDiff by zone and date
};

// The one list of the run, made on first use.
TTimezoneList& TimezoneList();
