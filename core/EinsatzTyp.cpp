/*
 * Maps duty type numbers to their long names, short names and absence flags through one table
 * indexed from the first type. It also turns roster activity codes into type numbers through
 * ordered rule lists. CodeToEinsatzTyp first runs the rules every source shares, then the rules of
 * the given source. Each matching rule overwrites the result, so a later, narrower rule wins over
 * an earlier, broader one. The day-off and duty-day tests combine the absence flag with small
 * fixed type lists. Of the rules shown, only the one for the code "T" asks the current profile, so
 * its result depends on which profile is current when the call is made.
 */
#include "core/EinsatzTyp.h"

#include "core/Profil.h"

#include <QLatin1StringView>

#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace {

// ---- names -----------------------------------------------------------------

struct TTypName {
    // The long name is also the text FindTyp searches for, case-sensitively, inside a caller's
    // text.
    const char* lang;
    const char* kurz;
    bool frei;   // absence: the entry keeps the crew member off duty
};

// Table row 0 holds this type, and NameOf subtracts it, so type 2 reads TypNamen[1].
constexpr int ErsterTyp = etEinsatz;
// Rows must stay in the numeric order of the enum, because NameOf finds a row by its position, not
// by searching.
constexpr std::array<TTypName, 17> TypNamen{{
    {"Einsatz", "Uml", false},              // etEinsatz
    {"Urlaub", "U", true},                  // etUrlaub
    {"Simulator", "Sim", false},            // etSimulator
    {"Emergency", "EM", false},             // etEmergency
    {"Dienstlich", "DP", false},            // etDienstlich
    {"OFF", "OFF", true},                   // etOff
    {"Teilzeit", "T", true},                // etTeilzeit
    {"Medical", "Med", false},              // etMedical
    {"Sonstiges", "Div", false},            // etSonstiges
    {"???", "??", true},                    // etUnbenannt: no name, yet counted as absence
    {"Krank", "K", true},                   // etKrank
    {"Unbez. Urlaub", "UbU", true},         // etUnbezUrlaub
    {"Stby/Reserve", "Div", false},         // etReserve
    {"Ausbildung", "Ausb", false},          // etAusbildung
    {"SonderUrlaub", "SoU", true},          // etSonderurlaub
    {"Ortstag", "frei", true},              // etOrtstag
    {"Kurzarbeit", "KAZ", true},            // etKurzarbeit
}};
// Fails compilation when the table's length no longer matches the span of numbers from etEinsatz
// to etKurzarbeit.
static_assert(TypNamen.size() == etKurzarbeit - ErsterTyp + 1, "one name per type up to etKurzarbeit");
constexpr TTypName Unbekannt{"???", "??", false};

const TTypName& NameOf(int typ)
{
    // Example: typ 16 gives index 15, the "Ortstag" row; typ 20 gives index 19, past the 17 rows,
    // so Unbekannt; typ -1 gives index -2, also Unbekannt.
    const int index = typ - ErsterTyp;
    if (index < 0 || index >= static_cast<int>(TypNamen.size()))
        return Unbekannt;
    return TypNamen[static_cast<size_t>(index)];
}

// FindTyp also tries the unnamed types up to the briefing event.
constexpr int LetzterSuchTyp = etBriefing;

// Types that may share a duty day with each other.
constexpr std::array<TEinsatzTypNr, 6> DienstTagTypen{etEinsatz, etSimulator, etEmergency, etDienstlich, etMedical,
                                                      etAusbildung};
// Duty types that a 23:59 entry turns into a whole day.
constexpr std::array<TEinsatzTypNr, 4> GanztagTypen{etEinsatz, etDienstlich, etSonstiges, etReserve};
// 23:59 as a fraction of a day. IsFreierTag allows a tolerance of 0.001 day, about 1.44 minutes,
// so 23:58 (0.99861) and a full 24:00 (1.0) also pass, while 23:57 (0.99792) does not.
constexpr double GanzerTag = 1439.0 / 1440.0;

template <size_t N>
bool Enthalten(const std::array<TEinsatzTypNr, N>& liste, int typ)
{
    // A linear scan is enough, since the lists hold at most six entries.
    for (TEinsatzTypNr t : liste)
        if (t == typ)
            return true;
    return false;
}

// ---- code rules ------------------------------------------------------------

enum class TCodeTest {
    Gleich,            // the code is one of the texts
    Beginnt,           // the code begins with one of them
    Enthaelt,          // the code contains one of them
    BeginntZweistellig // begins with one of them and is two characters long
};

struct TCodeRegel {
    TCodeTest test;
    // Passt returns on the first text that matches, so the order inside one list does not change
    // the outcome; only the order of the rules does.
    std::vector<const char*> codes;
    // Ignored when typNachProfil is set; such rules carry etKeiner here.
    TEinsatzTypNr typ;
    // When set, the type depends on the current profile and typ is unused.
    TEinsatzTypNr (*typNachProfil)() = nullptr;
};

// "T" is sick leave in the Lufthansa rosters and part-time leave elsewhere.
TEinsatzTypNr TypT() { return IsLufthansa() ? etKrank : etTeilzeit; }

// Every source, in this order; later rules overwrite earlier ones.
const TCodeRegel AlleQuellen[] = {
    {TCodeTest::Gleich, {"GC"}, etDienstlich},
    {TCodeTest::Beginnt, {"FM"}, etDienstlich},
    {TCodeTest::Enthaelt, {"OTX", "TLX", "/O", "/OR", "/R"}, etDienstlich},
    {TCodeTest::Beginnt, {"DP", "DT", "DF", "DZ", "TK", "MO", "D2", "D4", "CA", "DS", "L4", "L8", "SEM",
                          "V2", "V4", "PX", "PX_2C", "PV", "Y", "YO", "SCHUL", "MEET", "B3"},
     etDienstlich},
    {TCodeTest::Beginnt, {"U", "J", "VAC"}, etUrlaub},
    {TCodeTest::Gleich, {"W", "W1"}, etUnbezUrlaub},
    {TCodeTest::Beginnt, {"FM/"}, etUnbezUrlaub},
    {TCodeTest::Gleich, {"SY", "S6B", "Q", "Q6", "UF", "VL"}, etUnbezUrlaub},
    {TCodeTest::Beginnt, {"X1"}, etKurzarbeit},
    {TCodeTest::Gleich, {"V", "VE", "VN", "VM", "H", "HE"}, etTeilzeit},
    {TCodeTest::Gleich, {"HI"}, etKrank},
    {TCodeTest::Gleich, {"HM", "HN", "M"}, etTeilzeit},
    {TCodeTest::Beginnt, {"Z"}, etTeilzeit},
    {TCodeTest::Gleich, {"O_TZ"}, etTeilzeit},
    {TCodeTest::Gleich, {"S", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"}, etSonderurlaub},
    {TCodeTest::Gleich, {"S9"}, etUnbezUrlaub},
    {TCodeTest::Gleich, {"O", "D", "E"}, etSonderurlaub},
    {TCodeTest::Gleich, {"==", "NODTY"}, etOrtstag},
    {TCodeTest::Gleich, {"OFF", "OFF_M", "OFF.X", "O_M", "E_O", "EO"}, etOff},
    {TCodeTest::Beginnt, {"MED"}, etMedical},
    {TCodeTest::Beginnt, {"RC"}, etSimulator},
    {TCodeTest::Enthaelt, {"OT"}, etSimulator},
    {TCodeTest::Beginnt, {"CCQ"}, etSimulator},
    {TCodeTest::Beginnt, {"CH", "TC"}, etAusbildung},
    {TCodeTest::Enthaelt, {"TL", "TT"}, etAusbildung},
    {TCodeTest::Beginnt, {"EM", "SEP"}, etEmergency},
    {TCodeTest::Beginnt, {"K", "SICK"}, etKrank},
    {TCodeTest::Gleich, {"Y", "B", "B_U"}, etKrank},
    {TCodeTest::Gleich, {"T"}, etKeiner, &TypT},
    {TCodeTest::Gleich, {"VI"}, etTeilzeit},
    {TCodeTest::Beginnt, {"STBY", "SB", "RE"}, etReserve},
};

// Applied after AlleQuellen for BDFL rosters only, so "--" yields 16 there and 9 (no rule) for
// every other source.
const TCodeRegel NurBDFL[] = {
    {TCodeTest::Gleich, {"--"}, etOrtstag},
};

// The regional carrier's PDF roster: "S" codes are standby there.
const TCodeRegel NurCLHPDF[] = {
    {TCodeTest::BeginntZweistellig, {"S"}, etReserve},
    {TCodeTest::Gleich, {"RX"}, etOff},
    {TCodeTest::Gleich, {"WPD"}, etDienstlich},
    {TCodeTest::Beginnt, {"AEC", "EE", "CRM", "SC", "DG", "RM"}, etEmergency},
    {TCodeTest::Gleich, {"T", "Z"}, etTeilzeit},
    {TCodeTest::Beginnt, {"S1", "S2", "S3", "S4", "S5", "S6"}, etReserve},
    {TCodeTest::Gleich, {"SCW"}, etSonderurlaub},
    {TCodeTest::Gleich, {"SEC"}, etDienstlich},
    {TCodeTest::Beginnt, {"KD"}, etKurzarbeit},
};

// The crew-API duty plan names its events in lower case.
const TCodeRegel NurDutyplan[] = {
    {TCodeTest::Gleich, {"briefing"}, etBriefing},
    {TCodeTest::Gleich, {"hotel"}, etHotel},
    {TCodeTest::Gleich, {"groundevent"}, etDienstlich},
    {TCodeTest::Gleich, {"flight", "flight_other"}, etEinsatz},
    {TCodeTest::Gleich, {"off"}, etOff},
    {TCodeTest::Gleich, {"lic"}, etEmergency},
    {TCodeTest::Gleich, {"res", "sb"}, etReserve},
    {TCodeTest::Gleich, {"vac"}, etUrlaub},
    {TCodeTest::Gleich, {"abs", "duty"}, etDienstlich},
    {TCodeTest::Gleich, {"sim"}, etSimulator},
};

// A source without rules of its own gets an empty span, so the second Anwenden pass changes
// nothing and the shared rules alone decide.
std::span<const TCodeRegel> EigeneRegeln(TInputSource source)
{
    switch (source) {
    case TInputSource::BDFL:
        return NurBDFL;
    case TInputSource::CLHPDF:
        return NurCLHPDF;
    case TInputSource::Dutyplan:
        return NurDutyplan;
    case TInputSource::DEPDF:
    case TInputSource::GWIPDF:
    case TInputSource::CIBPDF:
    case TInputSource::ICAL:
        break;
    }
    return {};
}

// All four tests are case-sensitive, which keeps the lower-case duty-plan names apart from the
// upper-case roster codes.
bool Passt(const TCodeRegel& regel, const QString& code)
{
    for (const char* text : regel.codes) {
        const QLatin1StringView t(text);
        switch (regel.test) {
        case TCodeTest::Gleich:
            if (code == t)
                return true;
            break;
        case TCodeTest::Beginnt:
            if (code.startsWith(t))
                return true;
            break;
        case TCodeTest::Enthaelt:
            if (code.contains(t))
                return true;
            break;
        case TCodeTest::BeginntZweistellig:
            // Example in the regional roster: "SB" passes this test and "SBY" does not. "SC"
            // becomes standby here, but the later Beginnt "SC" rule turns it into 4.
            if (code.size() == 2 && code.startsWith(t))
                return true;
            break;
        }
    }
    return false;
}

void Anwenden(std::span<const TCodeRegel> regeln, const QString& code, int& typ)
{
    // Every rule is tried, with no early exit, so typ ends as the type of the last match and keeps
    // its incoming value when nothing matches. Example with the shared rules: "TLX" first matches
    // "TLX" (5), then the contained "TL" (14), and ends at 14.
    for (const TCodeRegel& regel : regeln)
        if (Passt(regel, code))
            typ = regel.typNachProfil ? regel.typNachProfil() : regel.typ;
}

} // namespace

QString TEinsatzTyp::LongText(int aTyp) { return QString::fromLatin1(NameOf(aTyp).lang); }

QString TEinsatzTyp::ShortText(int aTyp) { return QString::fromLatin1(NameOf(aTyp).kurz); }

int TEinsatzTyp::FindTyp(const QString& aText)
{
    if (aText.isEmpty())
        return etKeiner;
    int result = etKeiner;
    // Later numbers overwrite earlier hits, so the result is the highest type whose name occurs.
    // Example: "Unbez. Urlaub" gives 12 although it also contains "Urlaub" (2).
    for (int typ = ErsterTyp; typ <= LetzterSuchTyp; ++typ)
        if (aText.contains(QLatin1StringView(NameOf(typ).lang)))
            result = typ;
    return result;
}

bool TEinsatzTyp::IsInTyp(const QString& aText) { return FindTyp(aText) != etKeiner; }

// Out-of-range numbers read Unbekannt, so 20, 26 and -1 are never absences, while the unnamed type
// 10 is one.
bool IsFreiTyp(int typ) { return NameOf(typ).frei; }

bool IsFreierTag(int typ, double dauer)
{
    if (IsFreiTyp(typ))
        return true;
    // Example: type 5 lasting 0.99931 (23:59) is a free day, and type 5 lasting 0.5 is not. Type 3
    // never is, whatever its length, since it is neither an absence nor in GanztagTypen.
    return Enthalten(GanztagTypen, typ) && std::fabs(dauer - GanzerTag) < 0.001;
}

bool MitFlugfeldern(int typ)
{
    switch (typ) {
    case etEinsatz: case etSimulator: case etEmergency: case etDienstlich: case etMedical:
    case etSonstiges: case etReserve: case etAusbildung:
        return true;
    default:
        return false;
    }
}

bool TypenVertraeglich(int typ1, int typ2)
{
    // An absence on either side rules the pair out. After that, both types must be in
    // DienstTagTypen, so (1, 3) mix while (1, 9) and (13, 13) do not.
    if (IsFreiTyp(typ1) || IsFreiTyp(typ2))
        return false;
    return Enthalten(DienstTagTypen, typ1) && Enthalten(DienstTagTypen, typ2);
}

int CodeToEinsatzTyp(const QString& code, TInputSource source)
{
    if (code.isEmpty())
        return etKeiner;
    int typ = etKeiner;
    // The shared rules run first so that a source's own rules, applied second, can overwrite them.
    // Example for CLHPDF: "SCW" matches no shared rule, becomes 4 through Beginnt "SC" and ends at
    // 15 through Gleich "SCW".
    Anwenden(AlleQuellen, code, typ);
    Anwenden(EigeneRegeln(source), code, typ);
    // A code that matches nothing falls back to 9 rather than -1, which stays reserved for the
    // empty code.
    return typ == etKeiner ? etSonstiges : typ;
}
