#pragma once
// An event or to-do of a calendar with its typed properties.
//
//   BEGIN:VEVENT
//   DTSTART:20240315T083000Z               VDtStart  15.03.2024 08:30 UTC
//   DTEND:20240315T101000Z                 VDtEnd
//   SUMMARY:LH400: FRA-JFK                 VSummary
//   CATEGORIES:DP-FLT                      VCategories
//   BEGIN:VALARM ... END:VALARM            skipped: nothing is nested in an event
//   END:VEVENT
//
// Each property keeps the parameters of its line (VALUE=DATE, TZID=...).
// Written back, the set properties come in a fixed order: DTSTART, DTEND,
// SUMMARY, LOCATION, DESCRIPTION, COMPLETED, AALARM, CATEGORIES, PRIORITY,
// STATUS, CLASS, X-IRMC-LUID, X-ALERTED, DTSTAMP, UID, RRULE. DCREATED, DUE
// and LAST-MODIFIED, and the plain text and number fields, are neither read
// nor written: they are there for code that sets them itself.

#include "import/VBaseObj.h"
#include "import/VCalProperty.h"

#include <QString>

class TVCalEntity : public TVBaseObj {
public:
    // All properties there, none set.
    explicit TVCalEntity(TVType kind = TVType::tenVUnknown);
    ~TVCalEntity() override;

    QString VAttach;
    QString VAttendee;
    TVCalDateTime VDCreated{this, VCalEntPropertyType::tprDCreated};
    TVCalDateTime VCompleted{this, VCalEntPropertyType::tprCompleted};
    TVCalProperty VDescription{this, VCalEntPropertyType::tprDescription};
    TVCalDateTime VDue{this, VCalEntPropertyType::tprDue};
    TVCalDateTime VDtEnd{this, VCalEntPropertyType::tprDtEnd};
    QString VExRule;
    TVCalDateTime VLastModified{this, VCalEntPropertyType::tprLastModified};
    TVCalProperty VLocation{this, VCalEntPropertyType::tprLocation};
    int VRNum = 0;
    TVCalProperty VPriority{this, VCalEntPropertyType::tprPriority};
    QString VRelatedTo;
    TVCalReccurence VRRule{this};
    int VSequence = 0;
    TVCalDateTime VDtStart{this, VCalEntPropertyType::tprDtStart};
    TVCalDateTime VDTStamp{this, VCalEntPropertyType::tprDTStamp};
    TVCalProperty VSummary{this, VCalEntPropertyType::tprSummary};
    int VTransp = 0;
    QString VURL;
    TVCalProperty VUID{this, VCalEntPropertyType::tprUid};
    TVCalDateTime VAAlarm{this, VCalEntPropertyType::tprAAlarm};
    TVCalProperty VCategories{this, VCalEntPropertyType::tprCategories};
    TVCalClass VClass{this};
    QString VDAlarm;
    QString VExDate;
    QString VMAlarm;
    QString VPAlarm;
    QString VRDate;
    QString VResources;
    TVCalStatus VStatus{this};
    TVCalProperty VIrmcLUID{this, VCalEntPropertyType::tprIrmcLuid};
    TVCalBoolean VAlertShown{this, VCalEntPropertyType::tprAlertShown};

    // The object's clear, then every property not set, texts empty, numbers 0.
    void Clear() override;
    QStringList GetRaw() override;
    // "VERSION" and "X-FMA-STATE" as every object; the known keywords give the
    // whole line to their property; other lines are ignored.
    void ApplyProperty(TVProperty& property) override;
    // None: blocks nested in an event (alarms) are skipped.
    std::unique_ptr<TVBaseObj> CreateChild(const QString& kind) override;

    // The property of a keyword this entity reads, or none.
    TVCalProperty* PropertyOf(const QString& keyword);

private:
    void ClearFields();
};
