#pragma once
// The calendar entry an export builds from one duty of the roster, the run
// parameters, and the exporter base that turns duties into entries. The
// targets (iCalendar file, calendar stores, workbook) derive from
// TCustomExport and write each finished entry in SaveIt.
//
// The entry's period is set in Central European local time; the texts show
// the UTC clock times of the legs ([Export] flags read when each entry is built):
//
//   rotation, Flug on    one entry per leg:   "LH400 FRA-JFK TimeDiff: -6 Std. (zu FRA)"
//                        body  "<b>LH400 FRA 08:05 16:40 JFK UTC B744</b>" CR LF ...
//   rotation, Flug off   one entry per day:   "FRA-JFK 08:05 16:40 UTC"
//                        body  "  LH400  FRA 08:05 16:40 JFK B744 ..." CR LF "Alle Zeiten in UTC."
//   deadhead leg         "DH LH400 FRA-JFK"
//   layover day          whole-day entry "Layover" (kind 25), nothing else that day
//   extras of a day      before its legs, each a point entry of one second:
//                        "Briefing 08:35 LT" (first day; "Checkin 0630(UTC)" with a
//                        check-in time), "Wechselkurs 1 EUR = 1,12 US-Dollar (USD)"
//                        (end + 50 min), "Hotel JFK" (end + 1 h), "Ausreise JFK"
//                        (later days, start - 1 h), "Einreise JFK" (end + 30 min);
//                        one with nothing to say is left out
//   absence (Urlaub...)  whole-day entry with the type's long text
//   birthday (kind 10)   whole-day entry, subject set by the caller, no body
//
// An entry counts as whole-day when it runs from a local day's 00:00 to 23:59.

#include "core/Basetime.h"

#include <QString>

#include <functional>

class TBaseSchicht;
class TBaseUmlObj;
class TCrewList;
class TFlugbuchitem;

// Entry kinds beyond the duty types (1..17; 10 is a birthday).
enum TExportTypNr : int {
    extHotel = 20,
    extBriefing = 21,
    extEinreise = 22,
    extAusreise = 23,
    extWechselkurs = 24,
    extLayover = 25,
};

// The long text of an entry kind: the duty type's long text for 1..17,
// "???" for birthdays and the extra kinds.
QString ExportKategorie(int typ);

struct TExportParam {
    TDateTime von = 0;    // first day of the range
    TDateTime bis = 0;    // last day of the range
    QString fname;        // the file: a name in the target's folder or a full path ("quarn-2021-07.ics")
    // Position and maximum of a long deletion's progress; none when not wanted.
    std::function<void(int, int)> Progress;
};

using TInform = std::function<void(const QString&)>;

class TExportItem : public TBasetime {
public:
    TExportItem() = default;

    bool FWholeDay = false;
    int typ = 0;
    QString asubject;
    QString aBody;                       // lines separated by CR LF
    TFlugbuchitem* Flug = nullptr;       // not owned
    TBaseUmlObj* UmlObj = nullptr;       // not owned
    TCrewList* Crewlist = nullptr;       // not owned
    TBaseSchicht* schicht = nullptr;     // not owned

    // Set, or the local period runs from a start to 23:59 of that day; the
    // second case sets FWholeDay too.
    bool WholeDay();
    // A whole-day entry's local days: the first, and the day after the last,
    // which calendars take as the end. An absence of several days ends after
    // its last day, not after its first.
    TDateTime ErsterTag() const;
    TDateTime TagNachLetztem() const;
};

class TCustomExport {
public:
    TCustomExport() = default;
    virtual ~TCustomExport() = default;
    TCustomExport(const TCustomExport&) = delete;
    TCustomExport& operator=(const TCustomExport&) = delete;

    void SetOnInfo(TInform value) { FOnInfo = std::move(value); }

    virtual void SetParameter(const TExportParam& param) { FParam = param; }
    const TExportParam& Param() const { return FParam; }

    virtual bool Connect();
    virtual void Loeschen() {}
    virtual void ExportIt(TExportItem& item);
    virtual void ExportGeburtstag(TExportItem& item);
    virtual void ExportGanztag(TExportItem& item);
    virtual void ExportEinzel(TExportItem& item);
    virtual void ExportSchicht(TExportItem& item);
    virtual void SaveIt(TExportItem& item) = 0;
    virtual void Save() {}
    virtual void Disconnect();

    void Info(const QString& text) const;
    // The entry's kind, local period and subject as one line of the run's log.
    void InfoLT(const TExportItem& item) const;
    // Why the run failed in the target (German); empty when nothing did.
    virtual QString Fehler() const { return {}; }

    // " TimeDiff: -6 Std. (zu FRA)" for a leg to a station off the home
    // base's time, else empty.
    static QString TimeDiffText(const TFlugbuchitem& leg);
    // The leg's aircraft type, or its registration when it has none.
    static QString AircraftText(const TFlugbuchitem& leg);

protected:
    void ExportLayover(TExportItem& item);
    void ExportBriefing(TExportItem& item);
    void ExportWechselkurs(TExportItem& item);
    void ExportHotel(TExportItem& item);
    void ExportEinAusreise(TExportItem& item, int index);

    TInform FOnInfo;
    TExportParam FParam;
};
