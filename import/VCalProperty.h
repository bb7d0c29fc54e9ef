#pragma once
// The typed properties of calendar events and to-dos:
//
//   DTSTART:20240315T083000Z            TVCalDateTime  15.03.2024 08:30, IsUtc
//   DTSTART;VALUE=DATE:20240315         TVCalDateTime  15.03.2024 00:00, written back as the date alone
//   STATUS:NEEDS ACTION                 TVCalStatus    tstNeedsAction
//   CLASS:private                       TVCalClass     tclPrivate
//   X-ALERTED:yes                       TVCalBoolean   true, written "1"
//   RRULE:W1 MO FR #0                   TVCalReccurence weekly on Monday and Friday, no end
//
// A property's name is always the keyword of its type.

#include "core/DateTime.h"
#include "import/VProperty.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

enum class VCalEntPropertyType {
    tprAttach, tprAttendee, tprDCreated, tprCompleted, tprDescription, tprDue, tprDtEnd,
    tprExRule, tprLastModified, tprLocation, tprRNum, tprPriority, tprRelatedTo, tprRRule,
    tprSequence, tprDtStart, tprSummary, tprTransp, tprUrl, tprUid, tprAAlarm, tprCategories,
    tprClass, tprDAlarm, tprExDate, tprMAlarm, tprPAlarm, tprRDate, tprResources, tprStatus,
    tprIrmcLuid, tprAlertShown, tprDTStamp
};

// "ATTACH" ... "DTSTAMP", in the order of VCalEntPropertyType (33 entries).
const QStringList& VCalEntPropertyKeywords();
QString VCalEntPropertyKeyword(VCalEntPropertyType type);

class TVCalProperty : public TVProperty {
public:
    TVCalProperty(TVBaseObj* owner, VCalEntPropertyType type);

    VCalEntPropertyType PropType() const { return FPropType; }
    void SetPropType(VCalEntPropertyType type) { FPropType = type; }

    // The keyword of PropType.
    QString GetPropertyName() const override;
    // Stores the name; one of the 33 keywords (any case) also sets PropType.
    void SetPropertyName(const QString& name) override;

private:
    VCalEntPropertyType FPropType;
};

class TVCalDateTime : public TVCalProperty {
public:
    // Bias: the minutes to add to local time to get UTC, in the program's
    // local time (Central European time) at the clock's now: -60 in winter,
    // -120 in summer.
    TVCalDateTime(TVBaseObj* owner, VCalEntPropertyType type);

    TDateTime DateTime() const { return FDateTime; }
    // Makes the property set.
    void SetDateTime(TDateTime value);
    bool IsUtc() const { return FIsUtc; }
    void SetIsUtc(bool value) { FIsUtc = value; }
    int Bias() const { return FBias; }
    void SetBias(int minutes) { FBias = minutes; }

    // Empty when not set; "yyyymmdd" with the parameter VALUE=DATE, else
    // "yyyymmddThhnnss", with "Z" after the time when IsUtc.
    QString GetPropertyValue() const override;
    // "yyyymmdd", "yyyymmddThhnnss" and the same with "Z": date and time as
    // written (Z: IsUtc); a time that is no number counts as 00:00:00. An
    // impossible date or time, or a date that is no number, leaves the
    // property not set. Parameters (TZID=...) do not change the value.
    void SetPropertyValue(const QString& value) override;
    void Clear() override;

    TDateTime GetUtc() const;     // DateTime when IsUtc, else DateTime + Bias
    TDateTime GetLocal() const;   // DateTime unless IsUtc, else DateTime - Bias
    void UtcToLocal();
    void LocalToUtc();
    // The local value as a decimal number ("45366,5"); set: such a number as
    // local time, stored as UTC.
    QString AsString() const;
    void SetAsString(const QString& text);

private:
    TDateTime FDateTime = 0;
    bool FIsUtc = false;
    int FBias = 0;
};

enum class TVCalStatusType {
    tstUnknown, tstAccepted, tstNeedsAction, tstSent, tstTentative, tstConfirmed,
    tstDeclined, tstCompleted, tstDelegated
};

// "UNKNOWN", "ACCEPTED", "NEEDS ACTION", ... in the order of TVCalStatusType.
const QStringList& VCalStatusKeywords();

class TVCalStatus : public TVCalProperty {
public:
    explicit TVCalStatus(TVBaseObj* owner);

    TVCalStatusType Status() const { return FStatus; }
    // Set unless the status is unknown.
    void SetStatus(TVCalStatusType value);

    QString GetPropertyValue() const override;
    // A keyword (any case) gives its status and set; any other text unknown, not set.
    void SetPropertyValue(const QString& value) override;
    void Clear() override;

private:
    TVCalStatusType FStatus = TVCalStatusType::tstUnknown;
};

enum class TVCalClassType { tclUnknown, tclPublic, tclPrivate, tclConfidential };

// "UNKNOWN", "PUBLIC", "PRIVATE", "CONFIDENTIAL".
const QStringList& VCalClassKeywords();

class TVCalClass : public TVCalProperty {
public:
    explicit TVCalClass(TVBaseObj* owner);

    TVCalClassType Classification() const { return FClassification; }
    void SetClassification(TVCalClassType value);

    QString GetPropertyValue() const override;
    void SetPropertyValue(const QString& value) override;
    void Clear() override;

private:
    TVCalClassType FClassification = TVCalClassType::tclUnknown;
};

class TVCalBoolean : public TVCalProperty {
public:
    TVCalBoolean(TVBaseObj* owner, VCalEntPropertyType type);

    bool Value() const { return FValue; }
    // Makes the property set.
    void SetValue(bool value);

    // "1" or "0"; empty when not set.
    QString GetPropertyValue() const override;
    // "true", "on", "yes" / "false", "off", "no" (any case), or an integer
    // (not 0 is true); any other text leaves the property not set.
    void SetPropertyValue(const QString& value) override;
    void Clear() override;

private:
    bool FValue = false;
};

enum class TVCalReccurenceType { rrNone, rrDaily, rrWeekly, rrMonthly, rrYearly };

// "SA", "MO", "TU", "WE", "TH", "FR", "SU": the order of ReccurenceDays.
const QStringList& VCalWeekdayCodes();

// A repetition in the vCalendar 1.0 basic form:
//
//   D1 #0                      daily, no end
//   W1 MO FR 20241231T000000   weekly on Monday and Friday until 31.12.2024
//   MD1 15 #0                  monthly on day 15
//   YM1 6 #0                   yearly in June
//
// Intervals other than 1, counts (#n) and the by-position forms are read as
// the basic form or not at all; other forms (iCalendar's FREQ=...) leave the
// property not set.
class TVCalReccurence : public TVCalProperty {
public:
    explicit TVCalReccurence(TVBaseObj* owner);

    // 01.01.4501, the day that stands for "no end".
    static constexpr TDateTime NoEndDate = 949998;

    TVCalReccurenceType Reccurence() const { return FReccurence; }
    // Set unless rrNone.
    void SetReccurence(TVCalReccurenceType value);
    int ReccurenceOn() const { return FReccurenceOn; }
    void SetReccurenceOn(int value) { FReccurenceOn = value; }
    const std::array<bool, 7>& ReccurenceDays() const { return FDays; }
    void SetReccurenceDay(int index, bool value) { FDays.at(index) = value; }
    // The end, not set when there is none.
    const TVCalDateTime& EndDate() const { return *FEndDate; }
    // 01.01.4501 (or 0) means no end and leaves the end not set.
    void SetEndDate(TDateTime value, bool isUtc = false);

    QString GetPropertyValue() const override;
    void SetPropertyValue(const QString& value) override;
    void Clear() override;

    // "Daily", "Weekly on MO FR", "Monthly on day 15", "Yearly on month 6",
    // with ", ends on " and the end date; empty when not set.
    QString Description() const;

private:
    void Reset();

    TVCalReccurenceType FReccurence = TVCalReccurenceType::rrNone;
    int FReccurenceOn = 0;
    std::array<bool, 7> FDays{};
    std::unique_ptr<TVCalDateTime> FEndDate;
};
