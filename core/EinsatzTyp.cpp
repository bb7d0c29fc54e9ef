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
    const char* lang;
    const char* kurz;
    bool frei;   // absence: the entry keeps the crew member off duty
};

constexpr int ErsterTyp = 1;
constexpr std::array<TTypName, 17> TypNamen{{
    {"Einsatz", "Uml", false},              // 1
    {"Urlaub", "U", true},                  // 2
    {"Simulator", "Sim", false},            // 3
    {"Emergency", "EM", false},             // 4
    {"Dienstlich", "DP", false},            // 5
    {"OFF", "OFF", true},                   // 6
    {"Teilzeit", "T", true},                // 7
    {"Medical", "Med", false},              // 8
    {"Sonstiges", "Div", false},            // 9
    {"???", "??", true},                    // 10: no name, yet counted as absence
    {"Krank", "K", true},                   // 11
    {"Unbez. Urlaub", "UbU", true},         // 12
    {"Stby/Reserve", "Div", false},         // 13
    {"Ausbildung", "Ausb", false},          // 14
    {"SonderUrlaub", "SoU", true},          // 15
    {"Ortstag", "frei", true},              // 16
    {"Kurzarbeit", "KAZ", true},            // 17
}};
constexpr TTypName Unbekannt{"???", "??", false};

const TTypName& NameOf(int typ)
{
    const int index = typ - ErsterTyp;
    if (index < 0 || index >= static_cast<int>(TypNamen.size()))
        return Unbekannt;
    return TypNamen[static_cast<size_t>(index)];
}

// FindTyp also tries the unnamed types up to the briefing event.
constexpr int LetzterSuchTyp = 26;

// Types that may share a duty day with each other.
constexpr std::array<int, 6> DienstTagTypen{1, 3, 4, 5, 8, 14};
// Duty types that a 23:59 entry turns into a whole day.
constexpr std::array<int, 4> GanztagTypen{1, 5, 9, 13};
constexpr double GanzerTag = 1439.0 / 1440.0;

template <size_t N>
bool Enthalten(const std::array<int, N>& liste, int typ)
{
    for (int t : liste)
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
    std::vector<const char*> codes;
    int typ;
    // When set, the type depends on the current profile and typ is unused.
    int (*typNachProfil)() = nullptr;
};

// "T" is sick leave in the Lufthansa rosters and part-time leave elsewhere.
int TypT() { return IsLufthansa() ? 11 : 7; }

constexpr int KeinTyp = -1;
constexpr int Sonstiges = 9;

// Every source, in this order; later rules overwrite earlier ones.
const TCodeRegel AlleQuellen[] = {
    {TCodeTest::Gleich, {"GC"}, 5},
    {TCodeTest::Beginnt, {"FM"}, 5},
    {TCodeTest::Enthaelt, {"OTX", "TLX", "/O", "/OR", "/R"}, 5},
    {TCodeTest::Beginnt, {"DP", "DT", "DF", "DZ", "TK", "MO", "D2", "D4", "CA", "DS", "L4", "L8", "SEM",
                          "V2", "V4", "PX", "PX_2C", "PV", "Y", "YO", "SCHUL", "MEET", "B3"},
     5},
    {TCodeTest::Beginnt, {"U", "J", "VAC"}, 2},
    {TCodeTest::Gleich, {"W", "W1"}, 12},
    {TCodeTest::Beginnt, {"FM/"}, 12},
    {TCodeTest::Gleich, {"SY", "S6B", "Q", "Q6", "UF", "VL"}, 12},
    {TCodeTest::Beginnt, {"X1"}, 17},
    {TCodeTest::Gleich, {"V", "VE", "VN", "VM", "H", "HE"}, 7},
    {TCodeTest::Gleich, {"HI"}, 11},
    {TCodeTest::Gleich, {"HM", "HN", "M"}, 7},
    {TCodeTest::Beginnt, {"Z"}, 7},
    {TCodeTest::Gleich, {"O_TZ"}, 7},
    {TCodeTest::Gleich, {"S", "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"}, 15},
    {TCodeTest::Gleich, {"S9"}, 12},
    {TCodeTest::Gleich, {"O", "D", "E"}, 15},
    {TCodeTest::Gleich, {"==", "NODTY"}, 16},
    {TCodeTest::Gleich, {"OFF", "OFF_M", "OFF.X", "O_M", "E_O", "EO"}, 6},
    {TCodeTest::Beginnt, {"MED"}, 8},
    {TCodeTest::Beginnt, {"RC"}, 3},
    {TCodeTest::Enthaelt, {"OT"}, 3},
    {TCodeTest::Beginnt, {"CCQ"}, 3},
    {TCodeTest::Beginnt, {"CH", "TC"}, 14},
    {TCodeTest::Enthaelt, {"TL", "TT"}, 14},
    {TCodeTest::Beginnt, {"EM", "SEP"}, 4},
    {TCodeTest::Beginnt, {"K", "SICK"}, 11},
    {TCodeTest::Gleich, {"Y", "B", "B_U"}, 11},
    {TCodeTest::Gleich, {"T"}, 0, &TypT},
    {TCodeTest::Gleich, {"VI"}, 7},
    {TCodeTest::Beginnt, {"STBY", "SB", "RE"}, 13},
};

const TCodeRegel NurBDFL[] = {
    {TCodeTest::Gleich, {"--"}, 16},
};

// The regional carrier's PDF roster: "S" codes are standby there.
const TCodeRegel NurCLHPDF[] = {
    {TCodeTest::BeginntZweistellig, {"S"}, 13},
    {TCodeTest::Gleich, {"RX"}, 6},
    {TCodeTest::Gleich, {"WPD"}, 5},
    {TCodeTest::Beginnt, {"AEC", "EE", "CRM", "SC", "DG", "RM"}, 4},
    {TCodeTest::Gleich, {"T", "Z"}, 7},
    {TCodeTest::Beginnt, {"S1", "S2", "S3", "S4", "S5", "S6"}, 13},
    {TCodeTest::Gleich, {"SCW"}, 15},
    {TCodeTest::Gleich, {"SEC"}, 5},
    {TCodeTest::Beginnt, {"KD"}, 17},
};

// The crew-API duty plan names its events in lower case.
const TCodeRegel NurDutyplan[] = {
    {TCodeTest::Gleich, {"briefing"}, 26},
    {TCodeTest::Gleich, {"hotel"}, 20},
    {TCodeTest::Gleich, {"groundevent"}, 5},
    {TCodeTest::Gleich, {"flight", "flight_other"}, 1},
    {TCodeTest::Gleich, {"off"}, 6},
    {TCodeTest::Gleich, {"lic"}, 4},
    {TCodeTest::Gleich, {"res", "sb"}, 13},
    {TCodeTest::Gleich, {"vac"}, 2},
    {TCodeTest::Gleich, {"abs", "duty"}, 5},
    {TCodeTest::Gleich, {"sim"}, 3},
};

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
            if (code.size() == 2 && code.startsWith(t))
                return true;
            break;
        }
    }
    return false;
}

void Anwenden(std::span<const TCodeRegel> regeln, const QString& code, int& typ)
{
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
        return KeinTyp;
    int result = KeinTyp;
    for (int typ = ErsterTyp; typ <= LetzterSuchTyp; ++typ)
        if (aText.contains(QLatin1StringView(NameOf(typ).lang)))
            result = typ;
    return result;
}

bool TEinsatzTyp::IsInTyp(const QString& aText) { return FindTyp(aText) != KeinTyp; }

bool IsFreiTyp(int typ) { return NameOf(typ).frei; }

bool IsFreierTag(int typ, double dauer)
{
    if (IsFreiTyp(typ))
        return true;
    return Enthalten(GanztagTypen, typ) && std::fabs(dauer - GanzerTag) < 0.001;
}

bool TypenVertraeglich(int typ1, int typ2)
{
    if (IsFreiTyp(typ1) || IsFreiTyp(typ2))
        return false;
    return Enthalten(DienstTagTypen, typ1) && Enthalten(DienstTagTypen, typ2);
}

int CodeToEinsatzTyp(const QString& code, TInputSource source)
{
    if (code.isEmpty())
        return KeinTyp;
    int typ = KeinTyp;
    Anwenden(AlleQuellen, code, typ);
    Anwenden(EigeneRegeln(source), code, typ);
    return typ == KeinTyp ? Sonstiges : typ;
}
