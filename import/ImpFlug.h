#pragma once
// The records every roster and list importer reads its source into before
// anything reaches the database, and the helpers that turn the raw texts of
// a roster row into a logbook leg.
//
// An importer makes one TImpFlug per duty or flight, fills the raw texts,
// sets Typ and SchichtDatum, lets PrepareImpFlug derive the leg and hands the
// accepted items to an imported roster (ImportEinsatzplan.h):
//
//   sdep "FRA/EDDF"  sarr "JFK"  sab "08:00"  san "16:30"  SInfo "DH LH400/B744"
//   -> Von FRA, Nach JFK, Plan 08:00-16:30 UTC of SchichtDatum, DH, FlugNr "LH400"
//
// Times of a roster row are UTC; ten blanks stand for the whole local day:
//
//   ParsePlanTime("          ", 15.06.2024)  14.06. 22:00 - 15.06. 21:59 UTC (summer)
//   ParsePlanTime("          ", 15.01.2024)  14.01. 23:00 - 15.01. 22:59 UTC (winter)
//   ParsePlanTime("          ", 29.10.2023)  28.10. 22:00 - 29.10. 22:59 UTC (clock
//                                            change: local 00:00 to 23:59, 24:59 long)
//   ParsePlanTime("22:0006:00", 15.01.2024)  15.01. 22:00 - 16.01. 06:00 UTC
//
//   NormalizeFlightNumber("LH1")      -> "LH001"
//   NormalizeFlightNumber("LH1234X")  -> "LH1234"

#include "import/Importergebnis.h"
#include "model/BasetimeObject.h"
#include "model/Flugbuchitem.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Links an online source delivers with a leg.
struct RLinks {
    QString crewlist;   // address of the leg's crew list
    QString lleg;       // address of the leg's landing report
};

// One duty or flight as read from a roster source.
class TImpFlug : public TFlugbuchitem {
public:
    using TFlugbuchitem::TFlugbuchitem;

    int row = 0;          // row or line in the source
    QString SDate;        // date text
    QString sStops;
    QString SHotel;
    QString sCheckin;
    QString sCheckout;
    QString sCheckinout;
    QString SDuty;        // duty or activity code
    QString sreq;         // request or category text
    QString sarr;         // arrival; the first three characters are the destination
    QString sab;          // planned start "HH:MM"
    QString san;          // planned end "HH:MM"
    QString sdep;         // departure; the first three characters are the departure
    QString sAC;          // registration
    QString SRank;        // rank or function
    QString SInfo;        // flight number or activity code, deadhead mark, further words
    QString sMuster;      // aircraft type
    RLinks links;
};

// One member of an imported crew block.
struct TImpCrewName {
    QString Typ, id, Fkt, Name, VorName, Duty, Von, Nach, Lang;
};

// The crew block of one flight; the leg fields (Plan, FlugNr, Von, Nach)
// name the flight it belongs to.
class TImpCrew : public TFlugbuchitem {
public:
    using TFlugbuchitem::TFlugbuchitem;

    int row = 0;
    QString sDate, sduty, sarr, sab, san, sdep;
    std::vector<std::unique_ptr<TImpCrewName>> CrewName;
    QString scoccab;   // cockpit or cabin mark
    QString snames;

    TImpCrewName* AddCrewName();
};

struct TImpHotel {
    QString ID;
    QString Adresse;
    QString Tel;
};

// One column of a page-oriented source.
struct TSpalte {
    int Nr = 0;
    int Top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// Keys with owned objects, found without regard to case.
template<class T>
class TImpKeyList {
public:
    int Count() const { return int(m_keys.size()); }
    const QString& Key(int i) const { return m_keys.at(i); }
    T* Object(int i) const { return m_objects.at(size_t(i)).get(); }
    T* Add(const QString& key, std::unique_ptr<T> object)
    {
        m_keys << key;
        m_objects.push_back(std::move(object));
        return m_objects.back().get();
    }
    T* Insert(int i, const QString& key, std::unique_ptr<T> object)
    {
        m_keys.insert(i, key);
        return m_objects.insert(m_objects.begin() + i, std::move(object))->get();
    }
    // The first key equal to the text without regard to case; -1 when none.
    int IndexOf(const QString& key) const
    {
        for (int i = 0; i < m_keys.size(); ++i)
            if (m_keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    void Clear()
    {
        m_keys.clear();
        m_objects.clear();
    }

private:
    QStringList m_keys;
    std::vector<std::unique_ptr<T>> m_objects;
};

class TImpHotelList : public TImpKeyList<TImpHotel> {
public:
    // Adresse + " " + Tel of the hotel at the key; empty when there is none.
    QString Findhotel(const QString& key) const;
};

class TImpCrewList : public TImpKeyList<TImpCrew> {
public:
    // The crew block of an imported flight: the last block (in list order)
    // not starting after the flight with its flight number, departure and
    // UTC start date (for a flight of type 1 also its destination); else the
    // last block not starting after it, but only for a flight of type 1 that
    // is no deadhead; else none.
    TImpCrew* GetCrews(const TFlugbuchitem& flight) const;
};

// The importers of simple files, made through their class's CreateIt.
// Einlesen reads and stores and hands back what the user should be told;
// Import does the same and shows it.
class IImportInterface {
public:
    virtual ~IImportInterface() = default;
    virtual TImportErgebnis Einlesen(const QString& fileName) = 0;
    void Import(const QString& fileName) { ZeigeMeldungen(Einlesen(fileName)); }
};

// Airline code (2 characters) and number part (the next 4), the number part
// padded with "0" to three digits; anything after the sixth character goes.
QString NormalizeFlightNumber(const QString& text);
// A new period on `day` from a ten-character text: start = characters 1-5,
// end = 6-10, both UTC and trimmed; an empty start or end stands for local
// 00:00 or 23:59, both empty for the whole local day (TBasetime::SetGanzerTag).
// Equal start and end give a day less one second.
// EQuarnConvertError for a text that is no time.
std::unique_ptr<TBasetimeObject> ParsePlanTime(const QString& text, TDateTime day);
// A whole-day entry (absence, layover, local 00:00 to 23:59 by IsGanzerTagLT,
// whatever the day's length): row 0 of its day, beside the legs of the day.
bool GanztagsEintrag(const TFlugbuchitem& item);
// Numbers the legs of one import's items, given in merge order (by planned
// start, date-corrected): a whole-day entry is leg 0 of its day, every other
// item counts 1, 2, ... among the items of its row day (the day AbgleichFlug
// stores it under) before it. A whole day between the two legs of a night
// (local midnight before the return) thus takes no number from them:
//   17.03. LH1172 19:40-22:35, OFF 18.03. (from 23:00 UTC), LH1173 23:25-02:00
//   -> (17.03., 1), (18.03., 0), (17.03., 2)
void NummeriereLegs(const std::vector<TFlugbuchitem*>& items);
// Completes an item whose Typ, SchichtDatum and raw texts are set, against
// the item before (none for the first); false when it is not to be
// imported (also when its texts cannot be read). Never throws.
bool PrepareImpFlug(TImpFlug& item, const TFlugbuchitem* previous);
