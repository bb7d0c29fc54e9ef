#pragma once
// Time base: duty times are held in UTC and shown in Central European local
// time (LT): UTC+1, UTC+2 during EU summer time as IsSommerzeit counts it
// (core/Hilfsfunktionen.h). TBasetime is a span held as a UTC start and a
// UTC end, with date, time-of-day and local views of both ends.
//
// Spans are mostly entered as a date and two times of day, so writing the end
// rolls it over midnight when it would not lie after the start, turns a pair
// of local 00:00 and 23:59 into one whole local day, and corrects near the
// summer-time switches. Set the dates first and the times of day last.
//
// Worked example (dates written dd.mm.yyyy hh:nn):
//
//   TBasetime t;                         both ends 0
//   t.SetUTCStart(10.03.2020 22:00)      the end follows the start while it is 0
//   t.SetUTCEndzeit(02:00)               10.03. 02:00 is not after the start and is
//                                        no whole-day pair: the end rolls to 11.03.2020 02:00
//   t.LTStart()  = 10.03.2020 23:00      winter, UTC+1
//   t.LTEnde()   = 11.03.2020 03:00
//   t.Diff()     = 4/24 day (04:00)
//
//   Start 14.01.2020 23:00 UTC (local 15.01. 00:00), then SetUTCEndzeit(22:59):
//   the end 14.01. 22:59 is not after the start, but start - 1 day to the end is
//   local 14.01. 00:00 to 23:59, so the start moves back to 13.01.2020 23:00 and
//   the span is the whole local day 14.01.2020.
//
//   In local time, summer (UTC+2): SetLTStartdatum(14.07.2020), SetLTStartzeit(22:30),
//   SetLTEndzeit(01:15) gives 14.07.2020 20:30 to 14.07.2020 23:15 UTC, local
//   22:30 to 01:15 of the next morning; Diff 02:45.
//
// A cleared span (Clear) reads LTStart -1.0, LTEnde 0 and Diff 1.0: the local
// pair 00:00/00:00 counts as one whole day.

#include "core/DateTime.h"

// UTC to local: +2 hours when IsSommerzeit holds for the UTC value, else +1.
TDateTime UTCToLT(TDateTime t);
// Local to UTC: the UTC value that UTCToLT turns into t, -2 hours when that
// one lies in summer time, else -1. Local 00:00 to 02:00 of the spring switch
// day is winter time (local 01:30 is 00:30 UTC); of the hour that comes twice
// on the autumn switch day the first is taken (local 02:30 is 00:30 UTC).
TDateTime LTToUTC(TDateTime t);
// (b - a) in whole hours, cut toward zero; 08:00 to 07:59 next day is 23.
int HoursBetween(TDateTime a, TDateTime b);
// hour * 60 + minute of the time of day (seconds dropped).
int TimeToMin(TDateTime t);
// |a - b| < 0.001 day (86.4 s).
bool SameTime(TDateTime a, TDateTime b);
// True when the UTC pair is one whole local day: it starts at local 00:00 and
// ends at local 23:59 of that day (SameTime, so also at the next local 00:00),
// however long the day is (23 and 25 hours on the switch days); known by its
// local start and end, never by its length (core/GanzerTag.h).
bool IsGanzerTagLT(TDateTime aStart, TDateTime aEnde);

class TBasetime {
public:
    TBasetime() = default;

    TDateTime UTCStart() const { return FUTCStart; }
    void SetUTCStart(TDateTime value);
    TDateTime UTCEnde() const { return FUTCEnde; }
    void SetUTCEnde(TDateTime value);

    TDateTime UTCStartdatum() const;
    void SetUTCStartdatum(TDateTime value);   // value: a whole date
    TDateTime UTCStartzeit() const;
    void SetUTCStartzeit(TDateTime value);
    TDateTime UTCEnddatum() const;
    void SetUTCEnddatum(TDateTime value);     // stored directly, no rolling
    TDateTime UTCEndzeit() const;
    void SetUTCEndzeit(TDateTime value);

    TDateTime LTStart() const;
    void SetLTStart(TDateTime value);
    // One day later than UTCToLT of the end when that lies before LTStart
    // (possible in the hour after the autumn switch).
    TDateTime LTEnde() const;
    void SetLTEnde(TDateTime value);

    TDateTime LTStartdatum() const;
    void SetLTStartdatum(TDateTime value);
    TDateTime LTStartzeit() const;
    void SetLTStartzeit(TDateTime value);
    TDateTime LTEnddatum() const;
    void SetLTEnddatum(TDateTime value);      // stored directly, no rolling
    TDateTime LTEndzeit() const;
    void SetLTEndzeit(TDateTime value);

    // End minus start in days.
    TDateTime Diff() const { return FUTCEnde - FUTCStart; }
    // The whole local day of tag: from local 00:00 to local 23:59 of that day
    // however long it is (on the autumn switch day, 25 hours long, 28.10.2023
    // 22:00 to 29.10.2023 22:59 UTC; GanzerTagStart, GanzerTagEnde). A row
    // of two UTC times of day gives it back through GanzerTagAusZeiten (core/
    // GanzerTag.h). Written directly, without the end rules.
    void SetGanzerTag(TDateTime tag);
    // Local start 0, then local end 0, through the setters.
    void Clear();
    void Assign(const TBasetime& source);

private:
    void ApplyStart(TDateTime x);
    void ApplyEnde(TDateTime x);

    TDateTime FUTCStart = 0;
    TDateTime FUTCEnde = 0;
};
