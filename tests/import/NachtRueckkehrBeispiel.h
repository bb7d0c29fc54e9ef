#pragma once
// A roster for every roster importer's tests: return legs that leave late in
// the UTC evening before a day off, leave or a sick day, in winter and in
// summer, so that local midnight (the start of the whole day) falls between
// the two legs of the night; and whole days on the days of the clock
// change. With the rows of flugdat it must give ("Tag|Leg|Typ|Flugnr of a
// flight|Ab|An"). Each test program writes it in its importer's form.

#include "core/DateTime.h"
#include "tests/model/UmlaufFixture.h"

#include <QStringList>

#include <string>
#include <vector>

namespace nachtrueckkehr {

using umlauftest::D;
using umlauftest::DT;

struct TLeg {
    const char* nr;
    const char* von;
    const char* nach;
    TDateTime ab;   // UTC
    TDateTime an;   // UTC
};

// The legs of one duty day, in order.
struct TUmlauf {
    TDateTime tag;
    std::vector<TLeg> legs;
};

enum class TArt { Off, Urlaub, Krank };

struct TGanzerTag {
    TDateTime tag;
    TArt art;
};

struct TRoster {
    std::vector<TUmlauf> umlaeufe;
    std::vector<TGanzerTag> tage;
};

inline TLeg Strecke(const char* nr, const char* von, const char* nach, TDateTime ab, int minuten)
{
    return {nr, von, nach, ab, ab + minuten / DateTimeConst::MinsPerDay};
}

// Out to Lisbon in the evening, back over local midnight, and a whole day
// after it: 17.03.2026 as the example has it, then leave and a sick day, and
// the same in July (summer time, local midnight 22:00 UTC).
inline TRoster NachtRueckkehr()
{
    return {
        {
            {D(2026, 3, 17), {Strecke("LH1172", "FRA", "LIS", DT(2026, 3, 17, 19, 40), 175),
                              Strecke("LH1173", "LIS", "FRA", DT(2026, 3, 17, 23, 25), 155)}},
            {D(2026, 3, 20), {Strecke("LH1174", "FRA", "LIS", DT(2026, 3, 20, 19, 40), 175),
                              Strecke("LH1175", "LIS", "FRA", DT(2026, 3, 20, 23, 25), 155)}},
            {D(2026, 3, 23), {Strecke("LH1176", "FRA", "LIS", DT(2026, 3, 23, 19, 40), 175),
                              Strecke("LH1177", "LIS", "FRA", DT(2026, 3, 23, 23, 25), 155)}},
            {D(2026, 7, 6), {Strecke("LH1172", "FRA", "LIS", DT(2026, 7, 6, 18, 40), 175),
                             Strecke("LH1173", "LIS", "FRA", DT(2026, 7, 6, 22, 25), 155)}},
            {D(2026, 7, 9), {Strecke("LH1174", "FRA", "LIS", DT(2026, 7, 9, 18, 40), 175),
                             Strecke("LH1175", "LIS", "FRA", DT(2026, 7, 9, 22, 25), 155)}},
            {D(2026, 7, 12), {Strecke("LH1176", "FRA", "LIS", DT(2026, 7, 12, 18, 40), 175),
                              Strecke("LH1177", "LIS", "FRA", DT(2026, 7, 12, 22, 25), 155)}},
        },
        {
            {D(2026, 3, 18), TArt::Off},
            {D(2026, 3, 21), TArt::Urlaub},
            {D(2026, 3, 24), TArt::Krank},
            {D(2026, 7, 7), TArt::Off},
            {D(2026, 7, 10), TArt::Urlaub},
            {D(2026, 7, 13), TArt::Krank},
        },
    };
}

// flugdat as "Tag|Leg|Typ|Flugnr of a flight|Ab|An".
inline const QStringList NachtRueckkehrZeilen{
    "2026-03-17|1|1|LH1172|19:40:00|22:35:00", "2026-03-17|2|1|LH1173|23:25:00|02:00:00",
    "2026-03-18|0|6||23:00:00|22:59:00",
    "2026-03-20|1|1|LH1174|19:40:00|22:35:00", "2026-03-20|2|1|LH1175|23:25:00|02:00:00",
    "2026-03-21|0|2||23:00:00|22:59:00",
    "2026-03-23|1|1|LH1176|19:40:00|22:35:00", "2026-03-23|2|1|LH1177|23:25:00|02:00:00",
    "2026-03-24|0|11||23:00:00|22:59:00",
    "2026-07-06|1|1|LH1172|18:40:00|21:35:00", "2026-07-06|2|1|LH1173|22:25:00|01:00:00",
    "2026-07-07|0|6||22:00:00|21:59:00",
    "2026-07-09|1|1|LH1174|18:40:00|21:35:00", "2026-07-09|2|1|LH1175|22:25:00|01:00:00",
    "2026-07-10|0|2||22:00:00|21:59:00",
    "2026-07-12|1|1|LH1176|18:40:00|21:35:00", "2026-07-12|2|1|LH1177|22:25:00|01:00:00",
    "2026-07-13|0|11||22:00:00|21:59:00",
};

// Whole days on the days summer time ends (29.10.2023, 26.10.2025) and
// begins (29.03.2026), and on an ordinary winter day (14.03.2026). A whole
// day runs from local 00:00 to local 23:59 however long the day is: on the
// autumn day (25 hours) 22:00 to 22:59 UTC of the next UTC day, on the
// spring day (23 hours) 23:00 to 21:59 UTC.
inline TRoster Umstelltage()
{
    return {{},
            {
                {D(2023, 10, 29), TArt::Urlaub},
                {D(2025, 10, 26), TArt::Off},
                {D(2026, 3, 14), TArt::Off},
                {D(2026, 3, 29), TArt::Off},
            }};
}

inline const QStringList UmstelltageZeilen{
    "2023-10-29|0|2||22:00:00|22:59:00",
    "2025-10-26|0|6||22:00:00|22:59:00",
    "2026-03-14|0|6||23:00:00|22:59:00",
    "2026-03-29|0|6||23:00:00|21:59:00",
};

// The two rosters with the rows each must give, for the importers whose tests
// walk both alike.
struct TFall {
    const char* name;
    TRoster roster;
    QStringList zeilen;
};

inline std::vector<TFall> Faelle()
{
    return {{"night returns", NachtRueckkehr(), NachtRueckkehrZeilen},
            {"clock-change days", Umstelltage(), UmstelltageZeilen}};
}

// Rows one a line, readable on failure.
inline std::string Zeilen(const QStringList& rows)
{
    return rows.join(QLatin1Char('\n')).toStdString();
}

// The rows as the tests select them.
inline const QString FlugdatAbfrage = QStringLiteral(
    "select Tag, Leg, Typ, case when Typ = 1 then Flugnr else '' end, Ab, An from flugdat order by Tag, Leg");

}   // namespace nachtrueckkehr
