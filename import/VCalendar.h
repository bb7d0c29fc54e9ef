#pragma once
// A calendar (BEGIN:VCALENDAR) whose children are its events and to-dos.
//
// Written, a calendar without a version says "VERSION:1.0", one with a
// version that version; "PRODID:" and "METHOD:" follow when set:
//
//   BEGIN:VCALENDAR
//   VERSION:2.0
//   PRODID:-//Quarnlog//Quarnlog Flugbuch//DE
//   METHOD:PUBLISH
//   BEGIN:VEVENT ... END:VEVENT       the events in the order they were added
//   END:VCALENDAR
//
// "PRODID" is read into VProdID and written again when it is set.

#include "import/VBaseObj.h"
#include "import/VCalEntity.h"

#include <QString>
#include <QStringList>

// "DAYLIGHT", "GEO", "PRODID", "TZ".
const QStringList& VCalendarKeywords();

class TVCalendar : public TVBaseObj {
public:
    TVCalendar();
    ~TVCalendar() override;

    QString VProdID;

    // The object's clear; the kind stays VCALENDAR, VProdID emptied.
    void Clear() override;
    QStringList GetRaw() override;
    void ApplyProperty(TVProperty& property) override;
    // "VEVENT" or "VTODO" (any case) gives a new entity; other kinds none (skipped).
    std::unique_ptr<TVBaseObj> CreateChild(const QString& kind) override;

    // The first entity whose "X-IRMC-LUID" value is the text (same case), or none.
    TVCalEntity* GetCalEntityByLuid(const QString& luid) const;
    // The child numbered n, or none.
    TVCalEntity* GetCalEntityByItemIndex(int n) const;
};
