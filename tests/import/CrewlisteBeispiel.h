#pragma once
// Crew lists of the crew portal in both layouts, laid out as the reader
// expects them.

#include "tests/import/PdfSeiten.h"

namespace crewliste {

inline void Posten(PdfSeite& s, int top, std::initializer_list<std::pair<int, const char*>> posten)
{
    for (const auto& [left, text] : posten)
        s.push_back({left, top, QString::fromUtf8(text)});
}

// One BCRL list of LH400 FRA-MUC on 15.07.2024: two cockpit members on the
// left half and one on the right, three cabin members below "KG".
inline PdfSeitenListe BCRL(const char* datum = "MO/15JUL24")
{
    PdfSeite s;
    Posten(s, 40, {{63, "BCRL Crew Report List"}});
    Posten(s, 60, {{150, "LH400 A"}, {240, datum}, {330, "FRA 0630"}, {460, "MUC- 0800"}, {620, "A/C:A320 x"},
                   {710, "D-AIBC"}});
    Posten(s, 110, {{20, "CP"}, {100, "MEIER, HANS"}, {375, "12345"}});
    Posten(s, 125, {{20, "FO"}, {100, "BAUER, EVA"}, {375, "23456"}});
    Posten(s, 140, {{460, "FO"}, {500, "KURZ, KARL"}, {775, "99999"}});
    Posten(s, 170, {{20, "KG"}});
    Posten(s, 190, {{20, "P1"}, {160, "KLEIN, ANNA"}, {400, "34567"}, {670, "FRA"}, {730, "MUC-X"}});
    Posten(s, 205, {{20, "PU"}, {160, "ROT, UTE"}, {400, "45678"}, {670, "FRA"}, {730, "MUC"}});
    Posten(s, 220, {{20, "P2"}, {160, "WEISS, IDA MARIA"}, {400, "56789"}});
    return {s};
}

// A BCIL list: the heading at (63, top), its header on that row, the crew
// 70 points and more below.
inline void BCILListe(PdfSeite& s, int top, const char* flug, const char* datum, const char* dep, const char* arr,
                      std::initializer_list<std::initializer_list<std::pair<int, const char*>>> crew)
{
    Posten(s, top, {{63, "BCIL"}, {123, flug}, {203, datum}, {403, dep}, {493, arr}, {763, "A/C:A321"}});
    int t = top + 70;
    for (const auto& zeile : crew) {
        Posten(s, t, zeile);
        t += 15;
    }
}

// Three BCIL lists: two on page 1, one on page 2.
inline PdfSeitenListe BCIL()
{
    PdfSeite s1, s2;
    BCILListe(s1, 100, "LH401", "16JUL24", "MUC 0900", "1000FRA",
              {{{20, "CP"}, {100, "MEIER, HANS"}, {430, "12345"}, {540, "MUC"}, {650, "FRA"}},
               {{20, "PU"}, {100, "KLEIN, ANNA"}, {430, "34567"}, {540, "MUC"}, {650, "FRA"}}});
    BCILListe(s1, 400, "LH402", "17JUL24", "FRA 1000", "1100MUC",
              {{{20, "FO"}, {100, "BAUER, EVA"}, {430, "23456"}, {540, "FRA"}, {650, "MUC"}}});
    BCILListe(s2, 100, "LH403", "17JUL24", "MUC 1200", "1300FRA",
              {{{20, "CP"}, {100, "OTTO, OLAF"}, {430, "77777"}, {540, "MUC-FRA"}, {650, "FRA"}},
               {{20, "FB"}, {100, "ROT, UTE"}, {430, "45678"}, {540, "MUC"}, {650, "FRA"}},
               {{20, "FB"}, {100, "WEISS, IDA"}, {430, "56789"}, {540, "MUC"}, {650, "FRA"}}});
    return {s1, s2};
}

}   // namespace crewliste
