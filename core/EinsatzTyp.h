#pragma once
// Duty types: the small integer stored with every logbook entry (column Typ
// of flugdat) that says whether it is a flight duty, a simulator, leave, a
// day off, sickness, standby and so on; their names, the tests for days off
// and for sharing a duty day, and the translation of the activity codes the
// roster sources write.
//
//   type  long name        short  absence      type  long name        short  absence
//    1    "Einsatz"        "Uml"   no           10   "???"            "??"   yes
//    2    "Urlaub"         "U"     yes          11   "Krank"          "K"    yes
//    3    "Simulator"      "Sim"   no           12   "Unbez. Urlaub"  "UbU"  yes
//    4    "Emergency"      "EM"    no           13   "Stby/Reserve"   "Div"  no
//    5    "Dienstlich"     "DP"    no           14   "Ausbildung"     "Ausb" no
//    6    "OFF"            "OFF"   yes          15   "SonderUrlaub"   "SoU"  yes
//    7    "Teilzeit"       "T"     yes          16   "Ortstag"        "frei" yes
//    8    "Medical"        "Med"   no           17   "Kurzarbeit"     "KAZ"  yes
//    9    "Sonstiges"      "Div"   no           any other: "???", "??", no
//
// The crew-API duty plan also yields 20 (hotel) and 26 (briefing), which carry
// no name and are consumed by its importer.
//
// Code translation: every rule that matches overwrites the result, so the
// last one wins:
//
//   CodeToEinsatzTyp("OTX", ICAL)     -> 3   ("OTX" is official business, but contains "OT")
//   CodeToEinsatzTyp("S1", BDFL)      -> 15  special leave ...
//   CodeToEinsatzTyp("S1", CLHPDF)    -> 13  ... but standby in the regional carrier's roster
//   CodeToEinsatzTyp("T", ICAL)       -> 11 for a Lufthansa or cargo profile, else 7
//   CodeToEinsatzTyp("off", Dutyplan) -> 6, for every other source 9 (no rule, "Sonstiges")
//   CodeToEinsatzTyp("", any)         -> -1

#include <QString>

// The format a roster code comes from.
enum class TInputSource { BDFL, CLHPDF, DEPDF, GWIPDF, CIBPDF, ICAL, Dutyplan };

class TEinsatzTyp {
public:
    TEinsatzTyp() = delete;

    static QString LongText(int aTyp);
    static QString ShortText(int aTyp);
    // The type whose long name the text contains (case-sensitive), trying 1 to
    // 26 and keeping the last hit: "SonderUrlaub" is 15 although it contains
    // "Urlaub" (2); any text with "???" gives 26. -1 for an empty text or no hit.
    static int FindTyp(const QString& aText);
    static bool IsInTyp(const QString& aText);
};

// The absence types 2, 6, 7, 10, 11, 12, 15, 16, 17.
bool IsFreiTyp(int typ);
// An absence, or a duty of type 1, 5, 9 or 13 planned 23:59 long (dauer, a
// day fraction): such an entry stands for the whole day.
bool IsFreierTag(int typ, double dauer);
// Whether entries of the two types may share one duty day: only flight duty,
// simulator, emergency training, official business, medical and training mix.
bool TypenVertraeglich(int typ1, int typ2);
// The duty type of a roster activity code; -1 for an empty code, 9 for a code
// no rule knows. Reads the company of the current profile (set it with
// SetProfilDatum for the roster day first).
int CodeToEinsatzTyp(const QString& code, TInputSource source);
