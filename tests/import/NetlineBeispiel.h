#pragma once
// A Netline duty plan of 28.06. to 31.07.2024 on two pages, laid out as the
// reader expects it: the header, a duty table headed by "date" at left 40,
// a legend more than 95 points below its last row, the crew table on the
// same page, then the hotels on page 2.

#include "tests/import/PdfSeiten.h"

namespace netline {

// Left edges of the duty table's fields (the "date" heading at 40) and the
// tops of alternate columns (see PdfSeiten.h).
struct Spalte {
    int left;
    int versatz;
};
inline constexpr Spalte Datum{42, 0}, Hotel{55, 2}, CheckInOut{83, 0}, Duty{95, 2}, Dep{185, 2}, Ab{205, 0},
    An{231, 2}, Arr{271, 0}, AC{311, 2};
// The crew table's fields, measured from the same heading.
inline constexpr Spalte CDatum{51, 0}, CDuty{80, 2}, CDep{141, 0}, CAb{241, 2}, CAn{281, 0}, CArr{341, 2};

inline void Zeile(PdfSeite& seite, int top, std::initializer_list<std::pair<Spalte, const char*>> felder)
{
    for (const auto& [s, text] : felder)
        seite.push_back({s.left, top + s.versatz, QString::fromUtf8(text)});
}

inline void Crewblock(PdfSeite& seite, int top, const char* datum, const char* duty, const char* dep, const char* ab,
                      const char* an, const char* arr, std::initializer_list<const char*> namen)
{
    Zeile(seite, top, {{CDatum, datum}, {CDuty, duty}, {CDep, dep}, {CAb, ab}, {CAn, an}, {CArr, arr}});
    int t = top;
    for (const char* n : namen)
        seite.push_back({CDuty.left, t += 15, QString::fromUtf8(n)});
}

inline PdfSeitenListe Dienstplan()
{
    PdfSeite s1;
    s1.push_back({40, 50, QStringLiteral("FRAGWI/A320/123456/ - FO FRA")});
    s1.push_back({300, 60, QStringLiteral("Individual duty plan for MUSTER, MAX (123456)"), true});
    s1.push_back({600, 75, QStringLiteral("NetLine/Crew")});
    s1.push_back({40, 120, QStringLiteral("Period:")});
    s1.push_back({130, 120, QStringLiteral("28.06.2024 - 31.07.2024")});
    s1.push_back({40, 160, QStringLiteral("date")});
    s1.push_back({95, 160, QStringLiteral("duty")});
    s1.push_back({186, 160, QStringLiteral("dep")});

    Zeile(s1, 180, {{Datum, "28"}, {CheckInOut, "C/I"}, {Ab, "05:30"}});
    Zeile(s1, 195, {{Duty, "LH400"}, {Dep, "FRA"}, {Ab, "06:30"}, {An, "08:00"}, {Arr, "MUC"}, {AC, "320"}});
    Zeile(s1, 210, {{Duty, "LH401"}, {Dep, "MUC"}, {Ab, "09:00"}, {An, "10:00"}, {Arr, "FRA"}, {AC, "320"}});
    Zeile(s1, 225, {{CheckInOut, "C/O"}, {An, "10:30"}});
    Zeile(s1, 240, {{Datum, "30"}, {Duty, "OFF"}});
    Zeile(s1, 255, {{Datum, "02"}, {CheckInOut, "DH/"}, {Duty, "LH402"}, {Dep, "FRA"}, {Ab, "10:00"}, {An, "11:00"},
                    {Arr, "MUC"}});
    Zeile(s1, 270, {{Hotel, "H1"}});
    Zeile(s1, 285, {{Datum, "03"}, {Duty, "TC12"}});
    Zeile(s1, 300, {{Duty, "TAXI"}, {Dep, "MUC"}, {Ab, "08:00"}, {An, "09:00"}, {Arr, "NUE"}});
    Zeile(s1, 315, {{Datum, "05"}, {Duty, "OA"}});
    Zeile(s1, 330, {{Datum, "06"}, {Duty, "LH404"}, {Dep, "FRA"}, {Ab, "12:00"}, {An, "20:30"}, {Arr, "JFK"},
                    {AC, "744"}});
    s1.push_back({60, 430, QStringLiteral("C/I Check-in, C/O Check-out")});

    s1.push_back({40, 450, QStringLiteral("Crew Information on Leg")});
    Crewblock(s1, 470, "28", "LH400", "FRA", "06:30", "08:00", "MUC",
              {"cockpit: MEIER, HANS BAUER, EVA", "cabin: KLEIN, ANNA"});
    Crewblock(s1, 520, "28", "LH401", "MUC", "09:00", "10:00", "FRA", {"cockpit: MEIER, HANS"});
    Crewblock(s1, 555, "28", "LH401", "MUC", "09:00", "10:00", "FRA", {"cockpit: OTTO, OLAF"});
    Crewblock(s1, 590, "02", "DH/LH402", "FRA", "10:00", "11:00", "MUC", {"cockpit: SCHMIDT, PAUL"});
    Crewblock(s1, 625, "06", "LH404", "FRA", "12:00", "20:30", "JFK", {"cockpit: MEIER, HANS"});
    s1.push_back({40, 700, QStringLiteral("Flight time 12:30")});

    PdfSeite s2;
    s2.push_back({40, 200, QStringLiteral("Hotels")});
    s2.push_back({41, 220, QStringLiteral("H1")});
    s2.push_back({60, 222, QStringLiteral("Hotel Nova, Hauptstr. 1")});
    s2.push_back({145, 220, QStringLiteral("+49 89 1234")});
    s2.push_back({41, 240, QStringLiteral("H2")});
    s2.push_back({60, 242, QStringLiteral("Inn Frankfurt")});
    s2.push_back({145, 240, QStringLiteral("+49 69 555")});
    s2.push_back({40, 300, QStringLiteral("Checks")});
    return {s1, s2};
}

}   // namespace netline
