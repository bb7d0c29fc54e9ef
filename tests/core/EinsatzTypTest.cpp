/*
 * Checks how CodeToEinsatzTyp maps roster codes to duty types for each input source, and the fixed
 * numbers, texts and groupings of those types. CodeFaelle gives each code one expected type plus
 * the sources that differ, and CodesPerSource crosses every row with every source in AlleQuellen.
 * The fixture resets the global profile history and profile status around each test, because code
 * "T" is resolved through the company of the profile valid at the current profile date. The other
 * tests pin the stored numbers and texts, the text lookup of FindTyp, days off, and which types
 * may share a duty day.
 */
#include "core/EinsatzTyp.h"

#include "core/Profil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace {

using S = TInputSource;

// Every source loop in this file runs over exactly these seven values.
constexpr std::array<TInputSource, 7> AlleQuellen{S::BDFL, S::CLHPDF, S::DEPDF, S::GWIPDF,
                                                  S::CIBPDF, S::ICAL, S::Dutyplan};

// Used only for failure messages; the "?" after the switch covers any value outside its cases.
const char* Name(TInputSource s)
{
    switch (s) {
    case S::BDFL: return "BDFL";
    case S::CLHPDF: return "CLHPDF";
    case S::DEPDF: return "DEPDF";
    case S::GWIPDF: return "GWIPDF";
    case S::CIBPDF: return "CIBPDF";
    case S::ICAL: return "ICAL";
    case S::Dutyplan: return "Dutyplan";
    }
    return "?";
}

// Every test starts and ends with an empty profile history and the default
// current profile (company "LH"), so no test sees another's company.
class EinsatzTypTest : public ::testing::Test {
protected:
    void SetUp() override { Zuruecksetzen(); }
    void TearDown() override { Zuruecksetzen(); }
    static void Zuruecksetzen()
    {
        ProfilHistorie().Clear();
        ProfilStatus() = TProfilStatus{};
    }
    // Adds one history entry whose company applies from the given date; the other fields are
    // fixed. ASSERT_NE in a void helper ends only this helper, not the calling test.
    static void Eintrag(int y, int m, int d, const char* firma)
    {
        auto p = std::make_unique<TProfil>();
        p->Datum = EncodeDate(y, m, d);
        p->Firma = QString::fromLatin1(firma);
        p->Position = QStringLiteral("FO");
        p->Muster = QStringLiteral("A320");
        p->Homebase = QStringLiteral("FRA");
        ASSERT_NE(ProfilHistorie().Add(std::move(p)), nullptr);
    }
};

// One code, its type for every source, and the sources that differ.
struct TCodeFall {
    const char* code;
    int typ;
    // Holds only the sources whose expected type is not typ; a source missing here expects typ.
    std::map<TInputSource, int> abweichend;
};

// Worked example: "SY" expects etUnbezUrlaub from BDFL, DEPDF, GWIPDF, CIBPDF, ICAL and Dutyplan,
// and etReserve only from CLHPDF. Rows whose comment names a rule order show which of several
// matching rules CodeToEinsatzTyp lets win.
const TCodeFall CodeFaelle[] = {
    // empty and unknown
    {"", etKeiner, {}},
    {"ABC", etSonstiges, {}},
    {"W2", etSonstiges, {}},
    // common rules, one code or more per rule
    {"GC", etDienstlich, {}},
    {"FMX", etDienstlich, {}},
    {"FM/1", etUnbezUrlaub, {}},                      // rule "FM/" after rule "FM"
    {"X/R", etDienstlich, {}},
    {"A/OR", etDienstlich, {}},
    {"OTX", etSimulator, {}},                         // "contains OT" overwrites the official-business rule
    {"TLX", etAusbildung, {}},                        // "contains TL" likewise
    {"DP12", etDienstlich, {}},
    {"CA", etDienstlich, {}},
    {"SEMINAR", etDienstlich, {}},
    {"PX_2C", etDienstlich, {}},
    {"MEET", etDienstlich, {}},
    {"B3X", etDienstlich, {}},
    {"YO", etDienstlich, {}},
    {"Y", etKrank, {}},                               // exact "Y" is sick, begins "Y" official
    {"U", etUrlaub, {}},
    {"J1", etUrlaub, {}},
    {"VAC", etUrlaub, {}},
    {"UF", etUnbezUrlaub, {}},                        // begins "U", but the exact rule comes later
    {"W", etUnbezUrlaub, {}},
    {"W1", etUnbezUrlaub, {}},
    {"SY", etUnbezUrlaub, {{S::CLHPDF, etReserve}}},
    {"S6B", etUnbezUrlaub, {{S::CLHPDF, etReserve}}},
    {"Q6", etUnbezUrlaub, {}},
    {"VL", etUnbezUrlaub, {}},
    {"X1A", etKurzarbeit, {}},
    {"V", etTeilzeit, {}},
    {"HE", etTeilzeit, {}},
    {"HI", etKrank, {}},
    {"HM", etTeilzeit, {}},
    {"M", etTeilzeit, {}},
    {"ZZ", etTeilzeit, {}},
    {"O_TZ", etTeilzeit, {}},
    {"S", etSonderurlaub, {}},                        // one character: not standby for CLHPDF
    {"S1", etSonderurlaub, {{S::CLHPDF, etReserve}}},
    {"S8", etSonderurlaub, {{S::CLHPDF, etReserve}}},
    {"S9", etUnbezUrlaub, {{S::CLHPDF, etReserve}}},
    {"O", etSonderurlaub, {}},
    {"D", etSonderurlaub, {}},
    {"E", etSonderurlaub, {}},
    {"==", etOrtstag, {}},
    {"NODTY", etOrtstag, {}},
    {"OFF", etOff, {}},
    {"OFF.X", etOff, {}},
    {"E_O", etOff, {}},
    {"EO", etOff, {}},
    {"MEDICAL", etMedical, {}},
    {"RC1", etSimulator, {}},
    {"ROTA", etSimulator, {}},
    {"CCQ", etSimulator, {}},
    {"CHK", etAusbildung, {}},
    {"TC2", etAusbildung, {}},
    {"ATT", etAusbildung, {}},
    {"EMER", etEmergency, {}},
    {"SEP", etEmergency, {}},
    {"K", etKrank, {}},
    {"SICK", etKrank, {}},
    {"KD", etKrank, {{S::CLHPDF, etKurzarbeit}}},
    {"KD1", etKrank, {{S::CLHPDF, etKurzarbeit}}},
    {"B", etKrank, {}},
    {"B_U", etKrank, {}},
    {"VI", etTeilzeit, {}},
    {"STBY", etReserve, {}},
    {"SB", etReserve, {}},
    {"RES", etReserve, {}},
    // BDFL
    {"--", etSonstiges, {{S::BDFL, etOrtstag}}},
    // CLHPDF
    {"RX", etSonstiges, {{S::CLHPDF, etOff}}},
    {"WPD", etSonstiges, {{S::CLHPDF, etDienstlich}}},
    {"AEC", etSonstiges, {{S::CLHPDF, etEmergency}}},
    {"EE", etSonstiges, {{S::CLHPDF, etEmergency}}},
    {"CRM", etSonstiges, {{S::CLHPDF, etEmergency}}},
    {"SC", etSonstiges, {{S::CLHPDF, etEmergency}}},  // two characters, but "SC" comes later
    {"DG", etSonstiges, {{S::CLHPDF, etEmergency}}},
    {"RM", etSonstiges, {{S::CLHPDF, etEmergency}}},
    {"Z", etTeilzeit, {}},
    {"SCW", etSonstiges, {{S::CLHPDF, etSonderurlaub}}},
    {"SEC", etSonstiges, {{S::CLHPDF, etDienstlich}}},
    // Dutyplan: lower case, unknown to every other source
    {"briefing", etSonstiges, {{S::Dutyplan, etBriefing}}},
    {"hotel", etSonstiges, {{S::Dutyplan, etHotel}}},
    {"groundevent", etSonstiges, {{S::Dutyplan, etDienstlich}}},
    {"flight", etSonstiges, {{S::Dutyplan, etEinsatz}}},
    {"flight_other", etSonstiges, {{S::Dutyplan, etEinsatz}}},
    {"off", etSonstiges, {{S::Dutyplan, etOff}}},
    {"lic", etSonstiges, {{S::Dutyplan, etEmergency}}},
    {"res", etSonstiges, {{S::Dutyplan, etReserve}}},
    {"sb", etSonstiges, {{S::Dutyplan, etReserve}}},
    {"vac", etSonstiges, {{S::Dutyplan, etUrlaub}}},
    {"abs", etSonstiges, {{S::Dutyplan, etDienstlich}}},
    {"duty", etSonstiges, {{S::Dutyplan, etDienstlich}}},
    {"sim", etSonstiges, {{S::Dutyplan, etSimulator}}},
    {"Sim", etSonstiges, {}},                         // case counts
};

TEST_F(EinsatzTypTest, CodesPerSource)
{
    for (const TCodeFall& fall : CodeFaelle) {
        for (TInputSource quelle : AlleQuellen) {
            const auto it = fall.abweichend.find(quelle);
            // The expectation is the entry in abweichend if there is one, else typ: "KD" from
            // CLHPDF expects etKurzarbeit, from the six others etKrank.
            const int erwartet = it != fall.abweichend.end() ? it->second : fall.typ;
            // Codes are built from Latin-1 text; the rows "sim" and "Sim" show that matching is
            // case-sensitive.
            EXPECT_EQ(CodeToEinsatzTyp(QString::fromLatin1(fall.code), quelle), erwartet)
                << "code \"" << fall.code << "\" from " << Name(quelle);
        }
    }
}

TEST_F(EinsatzTypTest, CodeTDependsOnTheCompanyAtTheDate)
{
    // Entries go in by ascending date; each company applies from its date until the next entry's.
    Eintrag(2010, 1, 1, "LH");
    Eintrag(2015, 1, 1, "CFG");
    Eintrag(2018, 1, 1, "RARO");
    Eintrag(2020, 1, 1, "CLH");

    struct {
        int y, m, d;
        int typ;   // every source but CLHPDF
    } const faelle[] = {
        {2014, 12, 31, etKrank},   // LH
        {2015, 1, 1, etTeilzeit},  // CFG from its first day
        {2017, 6, 1, etTeilzeit},
        {2018, 3, 1, etKrank},     // RARO counts as Lufthansa
        {2020, 1, 2, etTeilzeit},  // CLH
    };
    for (const auto& f : faelle) {
        // SetProfilDatum selects the profile in force at that date, so AktFirma in the message
        // names the company that decided. 31.12.2014 still lies under LH and expects etKrank;
        // 01.01.2015 is CFG's first day and expects etTeilzeit.
        SetProfilDatum(EncodeDate(f.y, f.m, f.d));
        for (TInputSource quelle : AlleQuellen) {
            // From CLHPDF, "T" is etTeilzeit whatever the company.
            const int erwartet = quelle == S::CLHPDF ? etTeilzeit : f.typ;
            EXPECT_EQ(CodeToEinsatzTyp(QStringLiteral("T"), quelle), erwartet)
                << f.d << "." << f.m << "." << f.y << " " << AktFirma().toStdString() << " from "
                << Name(quelle);
        }
        // only the exact code depends on the company
        EXPECT_EQ(CodeToEinsatzTyp(QStringLiteral("TK"), S::ICAL), etDienstlich);
    }
}

// The names stand for the numbers the databases hold: a renumbering would
// turn every stored entry into another type.
TEST_F(EinsatzTypTest, NamesKeepTheirStoredNumbersAndTexts)
{
    // Each row: the enum value, the number it must equal, and the long and short text for that
    // number.
    struct {
        int typ;
        int gespeichert;
        const char* lang;
        const char* kurz;
    } const faelle[] = {
        {etEinsatz, 1, "Einsatz", "Uml"},
        {etUrlaub, 2, "Urlaub", "U"},
        {etSimulator, 3, "Simulator", "Sim"},
        {etEmergency, 4, "Emergency", "EM"},
        {etDienstlich, 5, "Dienstlich", "DP"},
        {etOff, 6, "OFF", "OFF"},
        {etTeilzeit, 7, "Teilzeit", "T"},
        {etMedical, 8, "Medical", "Med"},
        {etSonstiges, 9, "Sonstiges", "Div"},
        {etUnbenannt, 10, "???", "??"},
        {etKrank, 11, "Krank", "K"},
        {etUnbezUrlaub, 12, "Unbez. Urlaub", "UbU"},
        {etReserve, 13, "Stby/Reserve", "Div"},
        {etAusbildung, 14, "Ausbildung", "Ausb"},
        {etSonderurlaub, 15, "SonderUrlaub", "SoU"},
        {etOrtstag, 16, "Ortstag", "frei"},
        {etKurzarbeit, 17, "Kurzarbeit", "KAZ"},
        {etHotel, 20, "???", "??"},
        {etBriefing, 26, "???", "??"},
        {etKeiner, -1, "???", "??"},
        // numbers without a name
        {0, 0, "???", "??"},
        {18, 18, "???", "??"},
    };
    for (const auto& f : faelle) {
        // The enum is compared with a literal number, so changing any enum value fails here.
        EXPECT_EQ(f.typ, f.gespeichert) << f.gespeichert << " " << f.lang;
        EXPECT_EQ(TEinsatzTyp::LongText(f.gespeichert), QString::fromLatin1(f.lang)) << f.gespeichert;
        EXPECT_EQ(TEinsatzTyp::ShortText(f.gespeichert), QString::fromLatin1(f.kurz)) << f.gespeichert;
    }
}

// Among the type names found in the text, the type with the highest number wins, not the name that
// comes last in the text: "Medical Emergency" holds Emergency (4) and Medical (8) and gives
// etMedical; "SonderUrlaub" holds Urlaub (2) and SonderUrlaub (15) and gives etSonderurlaub.
TEST_F(EinsatzTypTest, FindTypKeepsTheLastTypeWhoseNameOccurs)
{
    struct {
        const char* text;
        int typ;
    } const faelle[] = {
        {"", etKeiner},
        {"Urlaub", etUrlaub},
        {"SonderUrlaub", etSonderurlaub},     // contains "Urlaub" as well
        {"Unbez. Urlaub", etUnbezUrlaub},
        {"Einsatz Simulator", etSimulator},
        {"Medical Emergency", etMedical},
        {"Stby/Reserve", etReserve},
        {"Kurzarbeit ab Mai", etKurzarbeit},
        {"Typ ???", etBriefing},              // the unnamed types up to 26 all read "???"
        {"??", etKeiner},
        {"krank", etKeiner},                  // case counts
        {"Flug", etKeiner},
    };
    for (const auto& f : faelle) {
        const QString text = QString::fromLatin1(f.text);
        EXPECT_EQ(TEinsatzTyp::FindTyp(text), f.typ) << f.text;
        // IsInTyp is true exactly when FindTyp finds some type.
        EXPECT_EQ(TEinsatzTyp::IsInTyp(text), f.typ != etKeiner) << f.text;
    }
}

TEST_F(EinsatzTypTest, DaysOff)
{
    // The nine types counted as free; the loop from -1 to 27 also covers unnamed numbers such as 0
    // and 18 and the numbers just past the highest type.
    const std::array<int, 9> frei{etUrlaub,      etOff,          etTeilzeit, etUnbenannt, etKrank,
                                  etUnbezUrlaub, etSonderurlaub, etOrtstag,  etKurzarbeit};
    for (int typ = -1; typ <= 27; ++typ) {
        const bool erwartet = std::find(frei.begin(), frei.end(), typ) != frei.end();
        EXPECT_EQ(IsFreiTyp(typ), erwartet) << typ;
    }

    // 1439/1440 of a day is 23:59. Durations from it up to 1.0, and 0.0009 above it, count as a
    // full day; 0.0011 below it (about 1.6 minutes short) does not.
    const double ganzerTag = 1439.0 / 1440.0;
    struct {
        int typ;
        double dauer;
        bool frei;
    } const faelle[] = {
        {etEinsatz, ganzerTag, true},              // a 23:59 duty fills the day
        {etEinsatz, 0.5, false},
        {etOff, 0, true},                          // an absence whatever its length
        {etUnbenannt, 0, true},
        {etDienstlich, ganzerTag + 0.0009, true},
        {etSonstiges, ganzerTag - 0.0011, false},
        {etReserve, ganzerTag, true},
        {etEinsatz, 1.0, true},                    // 24:00 lies within the tolerance as well
        {etSimulator, ganzerTag, false},           // a simulator is never a day off
        {etAusbildung, ganzerTag, false},
        {0, ganzerTag, false},
    };
    // Free types are free at any length; etEinsatz, etDienstlich and etReserve only at full-day
    // length; etSimulator, etAusbildung and 0 never.
    for (const auto& f : faelle)
        EXPECT_EQ(IsFreierTag(f.typ, f.dauer), f.frei) << f.typ << " " << f.dauer;
}

TEST_F(EinsatzTypTest, TypesSharingADutyDay)
{
    struct {
        int typ1, typ2;
        bool vertraeglich;
    } const faelle[] = {
        {etEinsatz, etSimulator, true},      {etEinsatz, etSonstiges, false},
        {etUrlaub, etUrlaub, false},         {etEinsatz, etEinsatz, true},
        {etAusbildung, etMedical, true},     {etEmergency, etDienstlich, true},
        {etReserve, etEinsatz, false},       {etUnbenannt, etEinsatz, false},
        {etEinsatz, etOff, false},           {0, etEinsatz, false},
        {etBriefing, etEinsatz, false},      {etHotel, etDienstlich, false},
    };
    // Each pair is checked in both orders, so the relation must be symmetric; etEinsatz goes with
    // itself, but etUrlaub does not go with etUrlaub.
    for (const auto& f : faelle) {
        EXPECT_EQ(TypenVertraeglich(f.typ1, f.typ2), f.vertraeglich) << f.typ1 << "/" << f.typ2;
        EXPECT_EQ(TypenVertraeglich(f.typ2, f.typ1), f.vertraeglich) << f.typ2 << "/" << f.typ1;
    }
}

} // namespace
