#include "core/EinsatzTyp.h"

#include "core/Profil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

namespace {

using S = TInputSource;

constexpr std::array<TInputSource, 7> AlleQuellen{S::BDFL, S::CLHPDF, S::DEPDF, S::GWIPDF,
                                                  S::CIBPDF, S::ICAL, S::Dutyplan};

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
    std::map<TInputSource, int> abweichend;
};

const TCodeFall CodeFaelle[] = {
    // empty and unknown
    {"", -1, {}},
    {"ABC", 9, {}},
    {"W2", 9, {}},
    // common rules, one code or more per rule
    {"GC", 5, {}},
    {"FMX", 5, {}},
    {"FM/1", 12, {}},                        // rule "FM/" after rule "FM"
    {"X/R", 5, {}},
    {"A/OR", 5, {}},
    {"OTX", 3, {}},                          // "contains OT" overwrites the official-business rule
    {"TLX", 14, {}},                         // "contains TL" likewise
    {"DP12", 5, {}},
    {"CA", 5, {}},
    {"SEMINAR", 5, {}},
    {"PX_2C", 5, {}},
    {"MEET", 5, {}},
    {"B3X", 5, {}},
    {"YO", 5, {}},
    {"Y", 11, {}},                           // exact "Y" is sick, begins "Y" official
    {"U", 2, {}},
    {"J1", 2, {}},
    {"VAC", 2, {}},
    {"UF", 12, {}},                          // begins "U", but the exact rule comes later
    {"W", 12, {}},
    {"W1", 12, {}},
    {"SY", 12, {{S::CLHPDF, 13}}},
    {"S6B", 12, {{S::CLHPDF, 13}}},
    {"Q6", 12, {}},
    {"VL", 12, {}},
    {"X1A", 17, {}},
    {"V", 7, {}},
    {"HE", 7, {}},
    {"HI", 11, {}},
    {"HM", 7, {}},
    {"M", 7, {}},
    {"ZZ", 7, {}},
    {"O_TZ", 7, {}},
    {"S", 15, {}},                           // one character: not standby for CLHPDF
    {"S1", 15, {{S::CLHPDF, 13}}},
    {"S8", 15, {{S::CLHPDF, 13}}},
    {"S9", 12, {{S::CLHPDF, 13}}},
    {"O", 15, {}},
    {"D", 15, {}},
    {"E", 15, {}},
    {"==", 16, {}},
    {"NODTY", 16, {}},
    {"OFF", 6, {}},
    {"OFF.X", 6, {}},
    {"E_O", 6, {}},
    {"EO", 6, {}},
    {"MEDICAL", 8, {}},
    {"RC1", 3, {}},
    {"ROTA", 3, {}},
    {"CCQ", 3, {}},
    {"CHK", 14, {}},
    {"TC2", 14, {}},
    {"ATT", 14, {}},
    {"EMER", 4, {}},
    {"SEP", 4, {}},
    {"K", 11, {}},
    {"SICK", 11, {}},
    {"KD", 11, {{S::CLHPDF, 17}}},
    {"KD1", 11, {{S::CLHPDF, 17}}},
    {"B", 11, {}},
    {"B_U", 11, {}},
    {"VI", 7, {}},
    {"STBY", 13, {}},
    {"SB", 13, {}},
    {"RES", 13, {}},
    // BDFL
    {"--", 9, {{S::BDFL, 16}}},
    // CLHPDF
    {"RX", 9, {{S::CLHPDF, 6}}},
    {"WPD", 9, {{S::CLHPDF, 5}}},
    {"AEC", 9, {{S::CLHPDF, 4}}},
    {"EE", 9, {{S::CLHPDF, 4}}},
    {"CRM", 9, {{S::CLHPDF, 4}}},
    {"SC", 9, {{S::CLHPDF, 4}}},             // two characters, but "SC" comes later
    {"DG", 9, {{S::CLHPDF, 4}}},
    {"RM", 9, {{S::CLHPDF, 4}}},
    {"Z", 7, {}},
    {"SCW", 9, {{S::CLHPDF, 15}}},
    {"SEC", 9, {{S::CLHPDF, 5}}},
    // Dutyplan: lower case, unknown to every other source
    {"briefing", 9, {{S::Dutyplan, 26}}},
    {"hotel", 9, {{S::Dutyplan, 20}}},
    {"groundevent", 9, {{S::Dutyplan, 5}}},
    {"flight", 9, {{S::Dutyplan, 1}}},
    {"flight_other", 9, {{S::Dutyplan, 1}}},
    {"off", 9, {{S::Dutyplan, 6}}},
    {"lic", 9, {{S::Dutyplan, 4}}},
    {"res", 9, {{S::Dutyplan, 13}}},
    {"sb", 9, {{S::Dutyplan, 13}}},
    {"vac", 9, {{S::Dutyplan, 2}}},
    {"abs", 9, {{S::Dutyplan, 5}}},
    {"duty", 9, {{S::Dutyplan, 5}}},
    {"sim", 9, {{S::Dutyplan, 3}}},
    {"Sim", 9, {}},                          // case counts
};

TEST_F(EinsatzTypTest, CodesPerSource)
{
    for (const TCodeFall& fall : CodeFaelle) {
        for (TInputSource quelle : AlleQuellen) {
            const auto it = fall.abweichend.find(quelle);
            const int erwartet = it != fall.abweichend.end() ? it->second : fall.typ;
            EXPECT_EQ(CodeToEinsatzTyp(QString::fromLatin1(fall.code), quelle), erwartet)
                << "code \"" << fall.code << "\" from " << Name(quelle);
        }
    }
}

TEST_F(EinsatzTypTest, CodeTDependsOnTheCompanyAtTheDate)
{
    Eintrag(2010, 1, 1, "LH");
    Eintrag(2015, 1, 1, "CFG");
    Eintrag(2018, 1, 1, "RARO");
    Eintrag(2020, 1, 1, "CLH");

    struct {
        int y, m, d;
        int typ;   // every source but CLHPDF
    } const faelle[] = {
        {2014, 12, 31, 11},   // LH
        {2015, 1, 1, 7},      // CFG from its first day
        {2017, 6, 1, 7},
        {2018, 3, 1, 11},     // RARO counts as Lufthansa
        {2020, 1, 2, 7},      // CLH
    };
    for (const auto& f : faelle) {
        SetProfilDatum(EncodeDate(f.y, f.m, f.d));
        for (TInputSource quelle : AlleQuellen) {
            const int erwartet = quelle == S::CLHPDF ? 7 : f.typ;
            EXPECT_EQ(CodeToEinsatzTyp(QStringLiteral("T"), quelle), erwartet)
                << f.d << "." << f.m << "." << f.y << " " << AktFirma().toStdString() << " from "
                << Name(quelle);
        }
        // only the exact code depends on the company
        EXPECT_EQ(CodeToEinsatzTyp(QStringLiteral("TK"), S::ICAL), 5);
    }
}

TEST_F(EinsatzTypTest, Names)
{
    struct {
        int typ;
        const char* lang;
        const char* kurz;
    } const faelle[] = {
        {1, "Einsatz", "Uml"},       {2, "Urlaub", "U"},          {3, "Simulator", "Sim"},
        {4, "Emergency", "EM"},      {5, "Dienstlich", "DP"},     {6, "OFF", "OFF"},
        {7, "Teilzeit", "T"},        {8, "Medical", "Med"},       {9, "Sonstiges", "Div"},
        {10, "???", "??"},           {11, "Krank", "K"},          {12, "Unbez. Urlaub", "UbU"},
        {13, "Stby/Reserve", "Div"}, {14, "Ausbildung", "Ausb"},  {15, "SonderUrlaub", "SoU"},
        {16, "Ortstag", "frei"},     {17, "Kurzarbeit", "KAZ"},   {0, "???", "??"},
        {-1, "???", "??"},           {18, "???", "??"},           {20, "???", "??"},
        {26, "???", "??"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(TEinsatzTyp::LongText(f.typ), QString::fromLatin1(f.lang)) << f.typ;
        EXPECT_EQ(TEinsatzTyp::ShortText(f.typ), QString::fromLatin1(f.kurz)) << f.typ;
    }
}

TEST_F(EinsatzTypTest, FindTypKeepsTheLastTypeWhoseNameOccurs)
{
    struct {
        const char* text;
        int typ;
    } const faelle[] = {
        {"", -1},
        {"Urlaub", 2},
        {"SonderUrlaub", 15},             // contains "Urlaub" as well
        {"Unbez. Urlaub", 12},
        {"Einsatz Simulator", 3},
        {"Medical Emergency", 8},
        {"Stby/Reserve", 13},
        {"Kurzarbeit ab Mai", 17},
        {"Typ ???", 26},                  // the unnamed types up to 26 all read "???"
        {"??", -1},
        {"krank", -1},                    // case counts
        {"Flug", -1},
    };
    for (const auto& f : faelle) {
        const QString text = QString::fromLatin1(f.text);
        EXPECT_EQ(TEinsatzTyp::FindTyp(text), f.typ) << f.text;
        EXPECT_EQ(TEinsatzTyp::IsInTyp(text), f.typ != -1) << f.text;
    }
}

TEST_F(EinsatzTypTest, DaysOff)
{
    const std::array<int, 9> frei{2, 6, 7, 10, 11, 12, 15, 16, 17};
    for (int typ = -1; typ <= 27; ++typ) {
        const bool erwartet = std::find(frei.begin(), frei.end(), typ) != frei.end();
        EXPECT_EQ(IsFreiTyp(typ), erwartet) << typ;
    }

    const double ganzerTag = 1439.0 / 1440.0;
    struct {
        int typ;
        double dauer;
        bool frei;
    } const faelle[] = {
        {1, ganzerTag, true},            // a 23:59 duty fills the day
        {1, 0.5, false},
        {6, 0, true},                    // an absence whatever its length
        {10, 0, true},
        {5, ganzerTag + 0.0009, true},
        {9, ganzerTag - 0.0011, false},
        {13, ganzerTag, true},
        {1, 1.0, true},                  // 24:00 lies within the tolerance as well
        {3, ganzerTag, false},           // a simulator is never a day off
        {14, ganzerTag, false},
        {0, ganzerTag, false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(IsFreierTag(f.typ, f.dauer), f.frei) << f.typ << " " << f.dauer;
}

TEST_F(EinsatzTypTest, TypesSharingADutyDay)
{
    struct {
        int typ1, typ2;
        bool vertraeglich;
    } const faelle[] = {
        {1, 3, true},   {1, 9, false},  {2, 2, false},  {1, 1, true},  {14, 8, true},
        {4, 5, true},   {13, 1, false}, {10, 1, false}, {1, 6, false}, {0, 1, false},
        {26, 1, false}, {20, 5, false},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(TypenVertraeglich(f.typ1, f.typ2), f.vertraeglich) << f.typ1 << "/" << f.typ2;
        EXPECT_EQ(TypenVertraeglich(f.typ2, f.typ1), f.vertraeglich) << f.typ2 << "/" << f.typ1;
    }
}

} // namespace
