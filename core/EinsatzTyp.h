#pragma once
// Duty types: the small integer stored with every logbook entry (column Typ
// of flugdat) that says whether it is a flight duty, a simulator, leave, a
// day off, sickness, standby and so on; their names, the tests for days off
// and for sharing a duty day, and the translation of the activity codes the
// roster sources write.
//
//   type  name            long name        short  absence
//    1    etEinsatz       "Einsatz"        "Uml"   no
//    2    etUrlaub        "Urlaub"         "U"     yes
//    3    etSimulator     "Simulator"      "Sim"   no
//    4    etEmergency     "Emergency"      "EM"    no
//    5    etDienstlich    "Dienstlich"     "DP"    no
//    6    etOff           "OFF"            "OFF"   yes
//    7    etTeilzeit      "Teilzeit"       "T"     yes
//    8    etMedical       "Medical"        "Med"   no
//    9    etSonstiges     "Sonstiges"      "Div"   no
//   10    etUnbenannt     "???"            "??"    yes
//   11    etKrank         "Krank"          "K"     yes
//   12    etUnbezUrlaub   "Unbez. Urlaub"  "UbU"   yes
//   13    etReserve       "Stby/Reserve"   "Div"   no
//   14    etAusbildung    "Ausbildung"     "Ausb"  no
//   15    etSonderurlaub  "SonderUrlaub"   "SoU"   yes
//   16    etOrtstag       "Ortstag"        "frei"  yes
//   17    etKurzarbeit    "Kurzarbeit"     "KAZ"   yes
//   any other:            "???"            "??"    no
//
// The crew-API duty plan also yields 20 (etHotel) and 26 (etBriefing), which
// carry no name and are consumed by its importer; -1 (etKeiner) is "no type".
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

// The duty types by name. Unscoped with an int base on purpose: a type is
// stored and read as a plain integer (column Typ of flugdat, typ of
// flugbuch) that may hold any number an old database or a roster brings, so
// the Typ fields and the functions below stay int and are compared with these
// names; an int switch takes them as case labels. Never renumber: the numbers
// are what the databases hold.
enum TEinsatzTypNr : int {
    etKeiner = -1,        // no type: an empty code, a row that is not shown
    etEinsatz = 1,        // flight duty, a leg of a rotation
    etUrlaub = 2,
    etSimulator = 3,
    etEmergency = 4,      // emergency training
    etDienstlich = 5,     // official business, ground duty
    etOff = 6,
    etTeilzeit = 7,       // part-time leave
    etMedical = 8,
    etSonstiges = 9,      // a code no rule knows
    etUnbenannt = 10,     // no name, yet an absence
    etKrank = 11,
    etUnbezUrlaub = 12,   // unpaid leave
    etReserve = 13,       // standby or reserve
    etAusbildung = 14,    // training
    etSonderurlaub = 15,  // special leave
    etOrtstag = 16,
    etKurzarbeit = 17,    // short-time work
    etHotel = 20,         // crew-API duty plan only
    etBriefing = 26,      // crew-API duty plan only
};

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
// The types whose rows are legs with flight fields of their own (FlugNr to
// gelandet): flight duty, simulator, emergency training, official business,
// medical, other, standby and training. The logbook grid shows them as
// flights, the text export writes them and its reader reads them back.
bool MitFlugfeldern(int typ);
// Whether entries of the two types may share one duty day: only flight duty,
// simulator, emergency training, official business, medical and training mix.
bool TypenVertraeglich(int typ1, int typ2);
// The duty type of a roster activity code; -1 for an empty code, 9 for a code
// no rule knows. Reads the company of the current profile (set it with
// SetProfilDatum for the roster day first).
int CodeToEinsatzTyp(const QString& code, TInputSource source);
