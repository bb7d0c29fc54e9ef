#pragma once
// The request deadlines of one roster month, as the crew portal publishes
// them: the request deadline, the cancellation deadline and the fixed point.
// The portal's page parser stores them as one user parameter per month
// (category "Requesttermine", sub-key the day number of the month's first
// day); the roster month view and the deadline notice read them back here.
//
//   parameter ("Requesttermine", "45352")  =  "REQUESTSCHLUSS\t15.02.2024\tSTREICHSCHLUSS\t20.02.2024 12:00\tFIXPUNKT\tkein"
//   MPG().GetRequesttermine(EncodeDate(2024, 3, 17))  -> true
//     ReqMonth 01.03.2024, Requestschluss 15.02.2024, Streichschluss 20.02.2024
//     (text "20.02.2024 12:00"), Fixpunkt 0 (no date)
//
// Read on the user-interface thread only.

#include "core/DateTime.h"

#include <QString>

class TMPG {
public:
    TDateTime ReqMonth() const { return FReqMonth; }
    TDateTime Streichschluss() const { return FStreichschluss; }
    const QString& Streichschlusstext() const { return FStreichschlussText; }
    TDateTime Fixpunkt() const { return FFixpunkt; }
    TDateTime Requestschluss() const { return FRequestschluss; }

    // The deadlines of D's month; false (all 0, the text empty, ReqMonth
    // unchanged) when none are stored or there is no personal database.
    bool GetRequesttermine(TDateTime D);

private:
    TDateTime FReqMonth = 0;
    TDateTime FStreichschluss = 0;
    QString FStreichschlussText;
    TDateTime FFixpunkt = 0;
    TDateTime FRequestschluss = 0;
};

// The program's one instance.
TMPG& MPG();
