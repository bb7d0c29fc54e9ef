#include "bench/support/PersDbGenerator.h"

#include "core/Basetime.h"
#include "core/EinsatzTyp.h"
#include "core/SqlQuery.h"
#include "core/SqlStorage.h"
#include "core/SqlTransaction.h"
#include "model/BaseFDZRZ.h"
#include "model/DataCrew.h"
#include "model/DataPriv.h"
#include "model/Flugbuchitem.h"

#include <QDate>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <random>

namespace {

// ---------------------------------------------------------------- chance

// All chance of a generation. Only the raw output of std::mt19937 is used
// (the standard fixes it); the library's distributions are not, and would
// give other databases with another standard library.
class TZufall {
public:
    explicit TZufall(quint32 seed) : m_gen(seed) { }

    // a..b, both included.
    int Zahl(int a, int b) { return a + static_cast<int>(m_gen() % static_cast<quint32>(b - a + 1)); }
    double Bruch() { return m_gen() / 4294967296.0; }
    bool Chance(double p) { return Bruch() < p; }
    // An index into the weights, each chosen in proportion to its weight.
    int Gewichtet(std::initializer_list<int> gewichte)
    {
        int summe = 0;
        for (int g : gewichte)
            summe += g;
        int r = Zahl(0, summe - 1);
        int i = 0;
        for (int g : gewichte) {
            if (r < g)
                return i;
            r -= g;
            ++i;
        }
        return i - 1;
    }
    template <typename T>
    const T& Wahl(const std::vector<T>& v)
    {
        return v.at(static_cast<size_t>(Zahl(0, static_cast<int>(v.size()) - 1)));
    }

private:
    std::mt19937 m_gen;
};

// ---------------------------------------------------------------- airports

struct TFlughafen {
    const char* Code;
    double Lat;
    double Lon;
    double Zone;   // hours from UTC in winter, for plausible local departure times
};

// Coordinates as in data/airports.csv.
const std::vector<TFlughafen>& KurzstreckenZiele()
{
    static const std::vector<TFlughafen> v = {
        {"FRA", 50.036521, 8.561268, 1}, {"MUC", 48.353802, 11.786100, 1}, {"LHR", 51.470600, -0.461941, 0},
        {"CDG", 49.012798, 2.550000, 1}, {"AMS", 52.308601, 4.763890, 1}, {"BRU", 50.901402, 4.484440, 1},
        {"ZRH", 47.458056, 8.548056, 1}, {"GVA", 46.238098, 6.108950, 1}, {"VIE", 48.110298, 16.569700, 1},
        {"CPH", 55.617901, 12.656000, 1}, {"ARN", 59.651901, 17.918600, 1}, {"OSL", 60.193901, 11.100400, 1},
        {"HEL", 60.317200, 24.963301, 2}, {"MAD", 40.471926, -3.562640, 1}, {"BCN", 41.297100, 2.078460, 1},
        {"LIS", 38.781300, -9.135920, 0}, {"FCO", 41.804532, 12.251998, 1}, {"MXP", 45.630600, 8.728110, 1},
        {"LIN", 45.445099, 9.276740, 1}, {"VCE", 45.505299, 12.351900, 1}, {"NCE", 43.658401, 7.215870, 1},
        {"MRS", 43.439272, 5.221424, 1}, {"LYS", 45.725556, 5.081111, 1}, {"TLS", 43.629101, 1.363820, 1},
        {"BER", 52.362247, 13.500672, 1}, {"HAM", 53.630402, 9.988230, 1}, {"DUS", 51.289501, 6.766780, 1},
        {"CGN", 50.865898, 7.142740, 1}, {"STR", 48.689899, 9.221960, 1}, {"NUE", 49.498699, 11.078056, 1},
        {"BRE", 53.047501, 8.786670, 1}, {"HAJ", 52.461102, 9.685080, 1}, {"LEJ", 51.423889, 12.236389, 1},
        {"DRS", 51.134123, 13.767831, 1}, {"PRG", 50.100800, 14.260000, 1}, {"WAW", 52.165699, 20.967100, 1},
        {"KRK", 50.077702, 19.784800, 1}, {"BUD", 47.429760, 19.261093, 1}, {"OTP", 44.571111, 26.085000, 2},
        {"SOF", 42.696693, 23.411436, 2}, {"ATH", 37.936401, 23.944500, 2}, {"IST", 41.261297, 28.741951, 3},
        {"DUB", 53.428713, -6.262121, 0}, {"MAN", 53.349375, -2.279521, 0}, {"EDI", 55.950145, -3.372288, 0},
        {"BHX", 52.453899, -1.748030, 0}, {"BLQ", 44.535400, 11.288700, 1}, {"NAP", 40.886002, 14.290800, 1},
        {"CTA", 37.466801, 15.066400, 1}, {"OPO", 41.248100, -8.681390, 0}, {"AGP", 36.674900, -4.499110, 1},
        {"PMI", 39.551701, 2.738810, 1},
    };
    return v;
}

const std::vector<TFlughafen>& LangstreckenZiele()
{
    static const std::vector<TFlughafen> v = {
        {"JFK", 40.639447, -73.779317, -5}, {"EWR", 40.692501, -74.168701, -5}, {"BOS", 42.364300, -71.005203, -5},
        {"ORD", 41.978600, -87.904800, -6}, {"IAD", 38.944500, -77.455803, -5}, {"ATL", 33.636700, -84.428101, -5},
        {"MIA", 25.793200, -80.290604, -5}, {"IAH", 29.984400, -95.341400, -6}, {"DFW", 32.896801, -97.038002, -6},
        {"DEN", 39.861698, -104.672997, -7}, {"SFO", 37.618999, -122.375000, -8}, {"LAX", 33.942501, -118.407997, -8},
        {"SEA", 47.449162, -122.311134, -8}, {"YYZ", 43.677200, -79.630600, -5}, {"YUL", 45.470600, -73.740799, -5},
        {"MEX", 19.435433, -99.082432, -6}, {"GRU", -23.431944, -46.467778, -3}, {"EZE", -34.822200, -58.535800, -3},
        {"BOG", 4.701590, -74.146900, -5}, {"NRT", 35.764702, 140.386002, 9}, {"HND", 35.552299, 139.779999, 9},
        {"KIX", 34.427299, 135.244003, 9}, {"PEK", 40.080101, 116.584999, 8}, {"PVG", 31.143400, 121.805000, 8},
        {"HKG", 22.308901, 113.915001, 8}, {"SIN", 1.350190, 103.994003, 8}, {"BKK", 13.681100, 100.747002, 7},
        {"DEL", 28.555630, 77.095190, 5.5}, {"BOM", 19.088699, 72.867897, 5.5}, {"DXB", 25.252800, 55.364399, 4},
        {"DOH", 25.273056, 51.608056, 3}, {"TLV", 32.011398, 34.886700, 2}, {"CAI", 30.111534, 31.396694, 2},
        {"JNB", -26.139200, 28.246000, 2}, {"CPT", -33.964802, 18.601700, 2}, {"NBO", -1.319240, 36.927799, 3},
        {"LOS", 6.577370, 3.321160, 1}, {"ICN", 37.469101, 126.450996, 9},
    };
    return v;
}

const TFlughafen& Flughafen(const QString& code)
{
    for (const auto* liste : {&KurzstreckenZiele(), &LangstreckenZiele()})
        for (const TFlughafen& f : *liste)
            if (code == QLatin1String(f.Code))
                return f;
    return KurzstreckenZiele().front();
}

double Entfernung(const TFlughafen& a, const TFlughafen& b)
{
    constexpr double rad = 3.14159265358979323846 / 180.0;
    const double dlat = (b.Lat - a.Lat) * rad;
    const double dlon = (b.Lon - a.Lon) * rad;
    const double h = std::sin(dlat / 2) * std::sin(dlat / 2)
                     + std::cos(a.Lat * rad) * std::cos(b.Lat * rad) * std::sin(dlon / 2) * std::sin(dlon / 2);
    return 2 * 6371.0 * std::asin(std::sqrt(h));
}

// Scheduled block minutes, rounded to 5: taxi and climb, cruise, and the
// westerlies (westbound longer, eastbound shorter).
int BlockMinuten(const TFlughafen& a, const TFlughafen& b)
{
    constexpr double rad = 3.14159265358979323846 / 180.0;
    const double km = Entfernung(a, b);
    const double westwaerts = (a.Lon - b.Lon) * std::cos((a.Lat + b.Lat) / 2 * rad) * 111.2 / std::max(km, 1.0);
    const double wind = 1 + 0.06 * std::clamp(westwaerts, -1.0, 1.0);
    const double minuten = (km < 2800 ? 25 + km / 11.0 : 30 + km / 14.5) * wind;
    return static_cast<int>(std::lround(minuten / 5)) * 5;
}

// ---------------------------------------------------------------- aircraft

bool IstLangstreckenMuster(const QString& muster)
{
    return muster.startsWith(QLatin1String("B74")) || muster.startsWith(QLatin1String("A34"))
           || muster.startsWith(QLatin1String("A38")) || muster.startsWith(QLatin1String("B77"));
}

// The aircraft types a profile type flies; the A320 family shares one rating.
QString MusterFuerFlug(const QString& profilMuster, TZufall& z)
{
    if (profilMuster == QLatin1String("A320"))
        return QStringList{"A319", "A320", "A320", "A321"}.at(z.Zahl(0, 3));
    if (profilMuster == QLatin1String("B737"))
        return z.Chance(0.3) ? QStringLiteral("B733") : QStringLiteral("B735");
    return profilMuster;
}

// The equipment code of the crew source (flight row of flugcrew).
QString Ausruestung(const QString& muster)
{
    static const QHash<QString, QString> codes = {{"A319", "319"}, {"A320", "320"}, {"A321", "321"}, {"B733", "733"},
                                                  {"B735", "735"}, {"B744", "744"}, {"B748", "74H"}, {"A343", "343"},
                                                  {"A346", "346"}, {"A380", "388"}};
    return codes.value(muster, muster);
}

QString Kennzeichen(const QString& muster, TZufall& z)
{
    static const QHash<QString, QStringList> flotten = {
        {"A319", {"D-AIL"}}, {"A320", {"D-AIP", "D-AIQ", "D-AIZ"}}, {"A321", {"D-AIR", "D-AIS"}},
        {"B733", {"D-ABE"}}, {"B735", {"D-ABI", "D-ABJ"}},          {"B744", {"D-ABV", "D-ABT"}},
        {"B748", {"D-ABY"}}, {"A343", {"D-AIG"}},                   {"A346", {"D-AIH"}}};
    const QStringList prefixe = flotten.value(muster, {QStringLiteral("D-AIX")});
    return prefixe.at(z.Zahl(0, static_cast<int>(prefixe.size()) - 1)) + QChar(static_cast<char16_t>(u'A' + z.Zahl(0, 19)));
}

// Cabin crew besides the purser.
int Kabine(const QString& muster, TZufall& z)
{
    if (muster == QLatin1String("A319") || muster.startsWith(QLatin1String("B73")))
        return z.Zahl(2, 3);
    if (muster == QLatin1String("A320"))
        return z.Zahl(3, 4);
    if (muster == QLatin1String("A321"))
        return z.Zahl(4, 5);
    if (muster == QLatin1String("B748"))
        return z.Zahl(13, 14);
    if (muster == QLatin1String("B744"))
        return z.Zahl(12, 14);
    return z.Zahl(9, 11);
}

// ---------------------------------------------------------------- people

const QStringList& Nachnamen()
{
    static const QStringList v = {
        "MUELLER", "SCHMIDT", "SCHNEIDER", "FISCHER", "WEBER",   "MEYER",    "WAGNER",  "BECKER",  "SCHULZ",
        "HOFFMANN", "KOCH",   "BAUER",     "RICHTER", "KLEIN",   "WOLF",     "SCHROEDER", "NEUMANN", "SCHWARZ",
        "ZIMMERMANN", "BRAUN", "KRUEGER",  "HOFMANN", "HARTMANN", "LANGE",   "SCHMITT", "WERNER",  "KRAUSE",
        "MEIER",   "LEHMANN", "SCHMID",    "SCHULTZ", "MAIER",   "KOEHLER",  "HERRMANN", "KOENIG", "WALTER",
        "HUBER",   "KAISER",  "FUCHS",     "PETERS",  "LANG",    "SCHOLZ",   "MOELLER", "WEISS",   "JUNG",
        "HAHN",    "VOGEL",   "FRIEDRICH", "KELLER",  "GUENTHER", "BERGER",  "WINKLER", "LORENZ",  "BAUMANN",
        "ROSSI",   "DUBOIS",  "KOWALSKI",  "NOVAK",   "JANSEN",  "SILVA",    "GARCIA",  "NIELSEN", "SMITH",
        "OEZTUERK", "YILMAZ", "PAPADOPOULOS", "HORVATH", "LINDQVIST",
    };
    return v;
}

const QStringList& Vornamen()
{
    static const QStringList v = {
        "ANNA",  "JULIA",  "LAURA",   "SARAH",   "LISA",    "KATRIN", "SABINE", "PETRA",  "CLAUDIA", "MONIKA",
        "SANDRA", "NICOLE", "STEFANIE", "MARIA",  "CHRISTINA", "MIRIAM", "LENA", "SOPHIE", "EVA",    "INES",
        "THOMAS", "MICHAEL", "ANDREAS", "STEFAN", "MARKUS", "CHRISTIAN", "FRANK", "JAN",   "TOBIAS",  "MARTIN",
        "PETER",  "KLAUS",  "JUERGEN", "FLORIAN", "DANIEL", "SEBASTIAN", "TIM",  "OLIVER", "RALF",    "UWE",
        "MARCO",  "LUCA",   "PIERRE",  "PIOTR",   "ELENI",  "MEHMET",  "ISABEL", "LARS",
    };
    return v;
}

struct TMitglied {
    QString PkNr;
    QString Vorname;
    QString Name;
    QString Fkt;
    QString Flotte;
    TDateTime Geburtstag = 0;
    TDateTime Sen1 = 0;
    TDateTime Sen2 = 0;
    int Rang = 0;
    bool Gespeichert = false;
};

// One member on one flight.
struct TPlatz {
    int Mitglied = 0;      // index into the members; 0 is the user
    QString Fkt;
    QString KommtVon;      // flight he came from when he did not fly the leg before with the user
    QString GehtNach;      // flight he goes on to when he leaves the user early
};

// ---------------------------------------------------------------- rows

TDateTime Minuten(int m)
{
    return m / 1440.0;
}

// A local (Central European) time of a day.
TDateTime Lokal(TDateTime tag, int minuten)
{
    return LTToUTC(tag + Minuten(minuten));
}

// Rounds up to the next 5 minutes.
TDateTime Auf5(TDateTime t)
{
    const qint64 m = static_cast<qint64>(std::ceil(t * 1440.0 - 1e-6));
    return ((m + 4) / 5 * 5) / 1440.0;
}

TDateTime AufMinute(TDateTime t)
{
    return std::llround(t * 1440.0) / 1440.0;
}

// One row of flugdat as the generator plans it, and the crew of a flight.
struct TZeile {
    int Typ = etEinsatz;
    int Leg = 1;
    TDateTime SchichtDatum = 0;
    QString FlugNr;
    QString Von;
    QString Nach;
    TDateTime PlanAb = 0;
    TDateTime PlanAn = 0;
    TDateTime IstAb = 0;
    TDateTime IstAn = 0;
    bool DH = false;
    bool Ferry = false;
    QString Bez;
    QString Muster;
    QString KZ;
    QString Umlnr;
    int Gelandet = 0;
    bool LVO = false;
    int PIC = 0;
    QString Delay;
    QString Hotel;
    QString Freitext;
    std::vector<TPlatz> Crew;   // empty: no crew rows
};

struct TSonder {
    int Typ;
    QString Code;
};

// ---------------------------------------------------------------- limits

// Flight time limits: a calendar year and any 28 consecutive days (UTC days
// of the off-block), deadhead counted as well.
constexpr int JahresGrenze = 900 * 60;
constexpr int Grenze28Tage = 100 * 60;
constexpr int MindestRuhe = 12 * 60;

int Block(const TZeile& z)
{
    return static_cast<int>(std::lround((z.IstAn - z.IstAb) * 1440));
}

// A duty day of legs as the program's collective-agreement calculator
// (TMTVFDZRZ) counts it: from the report before the first planned departure
// to the end of the post-flight time after the last on-block, planned or
// actual, whichever is later; the longest period allowed by MaxFDZLegs for
// the report in Central European time. Days of six sectors are held to the
// limit of five. The report and post-flight times follow the profile of the
// day, which the caller has selected.
struct TDienstzeit {
    TDateTime Meldung = 0;
    TDateTime Ende = 0;
    double Max = 0;
    double Dauer() const { return Ende - Meldung; }
    // Within the limit, with that many minutes to spare.
    bool Erlaubt(int reserve = 0) const { return Max > 0 && Dauer() <= Max - Minuten(reserve) + 1e-9; }
};

// The fields of a row that report and post-flight times depend on.
void AlsLeg(const TZeile& z, TFlugbuchitem& f)
{
    f.Typ = z.Typ;
    f.Von = z.Von;
    f.Nach = z.Nach;
    f.Muster = z.Muster;
    f.DH = z.DH;
}

double Briefing(const TZeile& z)
{
    TFlugbuchitem f;
    AlsLeg(z, f);
    return f.Briefingzeit();
}

double Nacharbeit(const TZeile& z)
{
    TFlugbuchitem f;
    AlsLeg(z, f);
    return f.Nacharbeitszeit();
}

TDienstzeit Dienstzeit(const TZeile* erstes, const TZeile* letztes, int legs, bool mitIst)
{
    TDienstzeit d;
    d.Meldung = erstes->PlanAb - Briefing(*erstes);
    const TDateTime an = mitIst ? std::max(letztes->PlanAn, letztes->IstAn) : letztes->PlanAn;
    d.Ende = an + Nacharbeit(*letztes);
    // As the calculator lays the longest period out: from the report in
    // local time, through the time base, which near the spring switch may
    // make it an hour shorter than its length.
    const TDateTime lt = UTCToLT(d.Meldung);
    const double laenge = MaxFDZLegs(std::min(legs, 5), lt);
    if (laenge > 0) {
        TBasetime grenze;
        grenze.SetLTStart(lt);
        grenze.SetLTEnde(lt + laenge);
        d.Max = grenze.Diff();
    }
    return d;
}

TDienstzeit Dienstzeit(const std::vector<TZeile>& tag, bool mitIst)
{
    return Dienstzeit(&tag.front(), &tag.back(), static_cast<int>(tag.size()), mitIst);
}

// The rest after a duty: at least 12 hours and at least as long as the duty.
TDateTime RuheNach(const TDienstzeit& d)
{
    return d.Ende + std::max(Minuten(MindestRuhe), d.Dauer());
}

// How much of the usual flying the airline had: the pandemic of 2020
// grounded most of the fleet in spring and kept it small for a year.
double Auslastung(TDateTime tag)
{
    if (tag < EncodeDate(2020, 3, 16) || tag >= EncodeDate(2022, 1, 1))
        return 1;
    if (tag < EncodeDate(2020, 7, 1))
        return 0.1;
    if (tag < EncodeDate(2021, 1, 1))
        return 0.45;
    if (tag < EncodeDate(2021, 7, 1))
        return 0.55;
    return 0.8;
}

}   // namespace

// ---------------------------------------------------------------- career

std::vector<TProfil> PersDbKarriere(int erstesJahr)
{
    auto eintrag = [&](int jahre, int monat, const char* position, const char* muster, const char* base) {
        TProfil p;
        p.Datum = EncodeDate(erstesJahr + jahre, monat, 1);
        p.Firma = QStringLiteral("LH");
        p.Position = QLatin1String(position);
        p.Muster = QLatin1String(muster);
        p.Homebase = QLatin1String(base);
        return p;
    };
    return {eintrag(0, 1, "FO", "B737", "FRA"),  eintrag(3, 4, "FO", "A320", "FRA"),
            eintrag(9, 10, "FO", "B744", "FRA"), eintrag(12, 4, "CPT", "A320", "MUC"),
            eintrag(20, 1, "CPT", "A320", "FRA"), eintrag(28, 1, "CPT", "B748", "FRA")};
}

// ---------------------------------------------------------------- generator

struct TPersDbGenerator::TImpl {
    TImpl(TDataPriv& p, TDataCrew& c, TPersDbOptionen o)
        : priv(p), crew(c), opt(std::move(o)), zufall(opt.Seed)
    {
        if (opt.Karriere.empty())
            opt.Karriere = PersDbKarriere(opt.ErstesJahr);
        std::sort(opt.Karriere.begin(), opt.Karriere.end(),
                  [](const TProfil& a, const TProfil& b) { return a.Datum < b.Datum; });
    }

    TDataPriv& priv;
    TDataCrew& crew;
    TPersDbOptionen opt;
    TZufall zufall;
    TPersDbErgebnis erg;

    TDateTime beginn = 0;
    TDateTime ende = 0;
    std::map<int, TSonder> sonder;           // planned days (leave, checks, courses)
    std::vector<TMitglied> mitglieder;       // [0] is the user
    std::vector<int> poolCP[2], poolFO[2];   // [0] short-haul, [1] long-haul
    std::vector<int> poolPU, poolFB;
    TDateTime ruheBis = 0;                   // earliest report after the last duty's rest (UTC)
    int blockTage = 0;
    int blockZiel = 4;
    std::vector<int> blockMinuten;           // flown per UTC day from beginn, deadhead included
    std::map<int, int> jahresMinuten;        // flown per calendar year

    const TProfil& ProfilAm(TDateTime tag) const
    {
        const TProfil* p = &opt.Karriere.front();
        for (const TProfil& e : opt.Karriere)
            if (e.Datum <= tag)
                p = &e;
        return *p;
    }
    bool IstKapitaen(const TProfil& p) const { return p.Position == QLatin1String("CPT"); }

    // ---- people
    void ErzeugeMitglieder();
    int NeuesMitglied(const QString& fkt, const QString& flotte, int nummer);
    void Speichere(int m);
    int Waehle(const std::vector<int>& pool, QSet<int>& belegt);

    // ---- days
    void PlaneSondertage();
    void Setze(TDateTime tag, int typ, const QString& code);
    TDateTime Abschnitt(TDateTime tag);
    int FreieTage(TDateTime tag, int maximal) const;
    void SchreibeSonder(TDateTime tag, const TSonder& s);
    void GanzerTag(TDateTime tag, int typ, const QString& code, const QString& bez = QString(), const QString& ort = QString(),
                   const QString& umlnr = QString());
    void Dienst(TDateTime tag, int typ, const QString& code, int abLokal, int minuten, bool mitIst);
    TDateTime Kurzstrecke(TDateTime tag, int tage);
    TDateTime Langstrecke(TDateTime tag, int freieTage);
    std::optional<std::vector<TZeile>> KurzstreckenTag(TDateTime d, const QString& ort, bool erster, bool letzter,
                                                        TDateTime ruhe, const QString& muster, const QString& umlnr,
                                                        const std::vector<TFlughafen>& ziele, std::map<QString, int>& hinNr,
                                                        QString& kz, int versuch);
    bool PasstInsLimit(const std::vector<TZeile>& zeilen) const;
    void Verbuche(const std::vector<TZeile>& zeilen);

    // ---- flights
    int FlugNrKurz(const QString& home, const QString& ziel, TDateTime abUTC) const;
    QString FlugNrLang(const QString& von, const QString& nach) const;
    QString FremdeFlugNr();
    void Ist(TZeile& z, TDateTime fruehestens, bool puenktlich = false);
    void SetzeCrew(std::vector<TZeile>& legs, const std::vector<TPlatz>& besetzung, bool tausch);
    void Schreibe(const TZeile& z);
    void SchreibeUmlauf(const std::vector<TZeile>& zeilen);
};

void TPersDbGenerator::TImpl::ErzeugeMitglieder()
{
    TMitglied ich;
    ich.PkNr = opt.EigenePkNr.toUpper();
    ich.Vorname = opt.EigenerVorname;
    ich.Name = opt.EigenerName;
    ich.Fkt = IstKapitaen(opt.Karriere.back()) ? QStringLiteral("CP") : QStringLiteral("FO");
    ich.Flotte = opt.Karriere.back().Muster;
    ich.Geburtstag = EncodeDate(opt.ErstesJahr - 24, 5, 17);
    ich.Sen1 = opt.Karriere.front().Datum;
    mitglieder.push_back(ich);

    int nummer = 0;
    auto pool = [&](std::vector<int>& ziel, int anzahl, const char* fkt, const char* flotte) {
        for (int i = 0; i < anzahl; ++i)
            ziel.push_back(NeuesMitglied(QLatin1String(fkt), QLatin1String(flotte), ++nummer));
    };
    pool(poolCP[0], 350, "CP", "A320");
    pool(poolFO[0], 450, "FO", "A320");
    pool(poolCP[1], 220, "CP", "B747");
    pool(poolFO[1], 160, "SF", "B747");
    pool(poolFO[1], 220, "FO", "B747");
    pool(poolPU, 700, "PU", "");
    pool(poolFB, 4500, "FB", "");
}

int TPersDbGenerator::TImpl::NeuesMitglied(const QString& fkt, const QString& flotte, int nummer)
{
    TMitglied m;
    // Six digits, none twice: 7919 is prime to 900000.
    m.PkNr = QString::number(100000 + (static_cast<qint64>(nummer) * 7919) % 900000);
    m.Vorname = Vornamen().at(zufall.Zahl(0, static_cast<int>(Vornamen().size()) - 1));
    m.Name = Nachnamen().at(zufall.Zahl(0, static_cast<int>(Nachnamen().size()) - 1));
    m.Fkt = fkt;
    m.Flotte = flotte;
    const int jahr = zufall.Zahl(opt.ErstesJahr - 45, opt.ErstesJahr - 20);
    m.Geburtstag = EncodeDate(jahr, zufall.Zahl(1, 12), zufall.Zahl(1, 28));
    m.Sen1 = EncodeDate(jahr + zufall.Zahl(20, 28), zufall.Zahl(1, 12), 1);
    if (fkt == QLatin1String("CP"))
        m.Sen2 = m.Sen1 + 365 * zufall.Zahl(6, 14);
    m.Rang = zufall.Zahl(1, 9999);
    mitglieder.push_back(m);
    return static_cast<int>(mitglieder.size()) - 1;
}

void TPersDbGenerator::TImpl::Speichere(int m)
{
    TMitglied& x = mitglieder.at(static_cast<size_t>(m));
    if (x.Gespeichert)
        return;
    crew.InsertCrew(x.PkNr, x.Vorname, x.Name, x.Fkt, x.Flotte, x.Geburtstag, x.Sen1, x.Sen2, x.Rang);
    x.Gespeichert = true;
    ++erg.CrewMitglieder;
}

int TPersDbGenerator::TImpl::Waehle(const std::vector<int>& pool, QSet<int>& belegt)
{
    for (;;) {
        const int m = zufall.Wahl(pool);
        if (!belegt.contains(m)) {
            belegt.insert(m);
            return m;
        }
    }
}

// ---- planned days

void TPersDbGenerator::TImpl::Setze(TDateTime tag, int typ, const QString& code)
{
    if (tag < beginn || tag >= ende)
        return;
    sonder.try_emplace(static_cast<int>(tag), TSonder{typ, code});
}

void TPersDbGenerator::TImpl::PlaneSondertage()
{
    // The codes are roster codes that an import would translate into the
    // same duty type (CodeToEinsatzTyp), so the rows look imported.
    //
    // A type-rating course after every change of aircraft type: two weeks of
    // ground school, then simulator sessions every other day; weekends off.
    for (size_t i = 1; i < opt.Karriere.size(); ++i) {
        if (opt.Karriere[i].Muster == opt.Karriere[i - 1].Muster)
            continue;
        const TDateTime start = opt.Karriere[i].Datum;
        for (int t = 0; t < 28; ++t) {
            const TDateTime tag = start + t;
            const int wt = ToQDate(tag).dayOfWeek();
            if (wt >= 6)
                Setze(tag, etOff, QStringLiteral("OFF"));
            else if (t < 14)
                Setze(tag, etAusbildung, QStringLiteral("TC"));
            else
                Setze(tag, t % 2 ? etOff : etSimulator, t % 2 ? QStringLiteral("OFF") : QStringLiteral("RC"));
        }
    }
    const int letztesJahr = opt.ErstesJahr + opt.Jahre - 1;
    for (int jahr = opt.ErstesJahr; jahr <= letztesJahr; ++jahr) {
        auto tagIm = [&](int monat, int tagVon, int tage) { return EncodeDate(jahr, monat, tagVon) + zufall.Zahl(0, tage - 1); };
        // A single day that every year has: the first free one of a few tries.
        auto einmal = [&](int typ, const QString& code, int monat, int tagVon, int tage) {
            for (int versuch = 0; versuch < 20; ++versuch) {
                const TDateTime tag = tagIm(monat, tagVon, tage);
                if (!sonder.count(static_cast<int>(tag))) {
                    Setze(tag, typ, code);
                    return;
                }
            }
        };
        const TDateTime sommer = tagIm(6, 1, 75);
        for (int t = 0, n = zufall.Zahl(14, 21); t < n; ++t)
            Setze(sommer + t, etUrlaub, QStringLiteral("U"));
        const TDateTime winter = zufall.Chance(0.5) ? tagIm(10, 1, 60) : tagIm(2, 1, 38);
        for (int t = 0, n = zufall.Zahl(7, 10); t < n; ++t)
            Setze(winter + t, etUrlaub, QStringLiteral("U"));
        for (int i = 0; i < 3; ++i)
            Setze(tagIm(1, 5, 350), etUrlaub, QStringLiteral("U"));
        for (const int monat : {3, 9}) {
            const TDateTime sim = tagIm(monat, 1, 55);
            Setze(sim, etSimulator, QStringLiteral("RC"));
            Setze(sim + 1, etSimulator, QStringLiteral("RC"));
        }
        einmal(etMedical, QStringLiteral("MED"), 1, 15, 330);
        einmal(etEmergency, QStringLiteral("EM"), 1, 10, 340);
        for (int i = 0, n = zufall.Zahl(2, 4); i < n; ++i)
            Setze(tagIm(1, 5, 350), etDienstlich, QStringList{"SEM", "MEET", "DP"}.at(zufall.Zahl(0, 2)));
        for (int i = 0, n = zufall.Zahl(3, 6); i < n; ++i)
            Setze(tagIm(1, 5, 350), etTeilzeit, QStringLiteral("Z"));
    }
}

int TPersDbGenerator::TImpl::FreieTage(TDateTime tag, int maximal) const
{
    int n = 0;
    while (n < maximal && tag + n < ende && !sonder.count(static_cast<int>(tag + n)))
        ++n;
    return n;
}

void TPersDbGenerator::TImpl::GanzerTag(TDateTime tag, int typ, const QString& code, const QString& bez, const QString& ort,
                                       const QString& umlnr)
{
    TZeile z;
    z.Typ = typ;
    z.Leg = 0;
    z.SchichtDatum = tag;
    z.FlugNr = code;
    z.Bez = bez;
    z.Von = z.Nach = ort.isEmpty() ? ProfilAm(tag).Homebase : ort;
    z.Umlnr = umlnr;
    z.PlanAb = Lokal(tag, 0);
    z.PlanAn = Lokal(tag, 1439);
    Schreibe(z);
}

// A timed duty on the ground or in the simulator, keyed by its local date.
void TPersDbGenerator::TImpl::Dienst(TDateTime tag, int typ, const QString& code, int abLokal, int minuten, bool mitIst)
{
    const TProfil& p = ProfilAm(tag);
    TZeile z;
    z.Typ = typ;
    z.Leg = 1;
    z.SchichtDatum = tag;
    z.FlugNr = code;
    z.Von = z.Nach = p.Homebase;
    z.PlanAb = Lokal(tag, abLokal);
    z.PlanAn = z.PlanAb + Minuten(minuten);
    if (typ == etSimulator)
        z.Muster = p.Muster;
    if (mitIst) {
        z.IstAb = z.PlanAb;
        z.IstAn = z.PlanAn + Minuten(zufall.Zahl(-3, 3));
    }
    Schreibe(z);
    ruheBis = std::max(z.PlanAn, z.IstAn) + Minuten(MindestRuhe);
}

void TPersDbGenerator::TImpl::SchreibeSonder(TDateTime tag, const TSonder& s)
{
    // The earliest start that keeps the rest after the last duty.
    auto ab = [&](std::initializer_list<int> slots) {
        int gewaehlt = *(slots.end() - 1);
        for (int m : slots)
            if (Lokal(tag, m) >= ruheBis) {
                gewaehlt = m;
                break;
            }
        return gewaehlt;
    };
    switch (s.Typ) {
    case etSimulator:
        Dienst(tag, etSimulator, s.Code, ab({6 * 60, 10 * 60, 14 * 60, 18 * 60}), 4 * 60, true);
        break;
    case etEmergency:
        Dienst(tag, etEmergency, s.Code, ab({8 * 60, 9 * 60, 12 * 60}), 8 * 60, false);
        break;
    case etDienstlich:
        Dienst(tag, etDienstlich, s.Code, ab({9 * 60, 11 * 60, 13 * 60}), 6 * 60, false);
        break;
    case etMedical:
        Dienst(tag, etMedical, s.Code, ab({8 * 60, 10 * 60, 14 * 60}), 2 * 60, false);
        break;
    case etAusbildung:
        Dienst(tag, etAusbildung, s.Code, ab({8 * 60, 9 * 60, 12 * 60}), 8 * 60, false);
        break;
    default:
        GanzerTag(tag, s.Typ, s.Code);
        break;
    }
}

// Writes what begins on that day (a planned day, a rotation, standby, days
// off, sickness, short-time work) and gives the first day not yet written.
TDateTime TPersDbGenerator::TImpl::Abschnitt(TDateTime tag)
{
    if (const auto it = sonder.find(static_cast<int>(tag)); it != sonder.end()) {
        SchreibeSonder(tag, it->second);
        return tag + 1;
    }
    const bool lang = IstLangstreckenMuster(ProfilAm(tag).Muster);
    if (blockTage >= blockZiel) {
        // Days off, as many as the rest after the last duty needs at least.
        int n = lang ? zufall.Zahl(2, 4) : zufall.Zahl(3, 4);
        while (n < 6 && Lokal(tag + n, 5 * 60) < ruheBis)
            ++n;
        int i = 0;
        for (; i < n && FreieTage(tag + i, 1) == 1; ++i)
            GanzerTag(tag + i, etOff, QStringLiteral("OFF"));
        blockTage = 0;
        blockZiel = lang ? 1 : zufall.Zahl(3, 5);
        return tag + std::max(i, 1);
    }
    if (!zufall.Chance(Auslastung(tag))) {
        // Short-time work for as long as a rotation would have taken.
        int i = 0;
        for (const int n = zufall.Zahl(2, 4); i < n && FreieTage(tag + i, 1) == 1; ++i)
            GanzerTag(tag + i, etKurzarbeit, QStringLiteral("X1"));
        return tag + std::max(i, 1);
    }
    if (zufall.Chance(0.02)) {
        int i = 0;
        for (const int n = zufall.Zahl(1, 4); i < n && FreieTage(tag + i, 1) == 1; ++i)
            GanzerTag(tag + i, etKrank, QStringLiteral("K"));
        blockTage += i;
        return tag + i;
    }
    // Reserve at home, also when no flying is left within the limits. A whole day
    // of reserve needs the rest before it, and a day of 24 hours: on the days
    // the clocks change an entry from 00:00 to 23:59 is not 23:59 long, and
    // the program takes it for a timed duty keyed by its UTC date. Standby
    // at the airport then, or a day off.
    auto reserve = [&] {
        ++blockTage;
        const bool volleStunden = std::lround((Lokal(tag, 1439) - Lokal(tag, 0)) * 1440) == 1439;
        if (volleStunden && Lokal(tag, 0) >= ruheBis)
            GanzerTag(tag, etReserve, QStringLiteral("RES"));
        else if (Lokal(tag, 12 * 60) >= ruheBis)
            Dienst(tag, etReserve, QStringLiteral("SBY"), 12 * 60, 8 * 60, false);
        else
            GanzerTag(tag, etOff, QStringLiteral("OFF"));
        return tag + 1;
    };
    const int art = zufall.Gewichtet({lang ? 8 : 6, lang ? 2 : 4, 1, 89});
    if (art < 3) {
        if (art == 0)
            return reserve();
        ++blockTage;
        if (art == 1) {
            const int ab = zufall.Chance(0.5) ? 5 * 60 : 12 * 60;
            const bool ruhe = Lokal(tag, ab) >= ruheBis;
            Dienst(tag, etReserve, QStringLiteral("SBY"), ruhe ? ab : 14 * 60, 8 * 60, false);
        } else {
            Dienst(tag, etDienstlich, QStringLiteral("GC"), 9 * 60, 7 * 60, false);
        }
        return tag + 1;
    }
    const int frei = FreieTage(tag, 7);
    if (lang) {
        const TDateTime weiter = Langstrecke(tag, frei);
        if (weiter > tag) {
            blockTage = blockZiel;
            return weiter;
        }
        return reserve();
    }
    int tage = 1 + zufall.Gewichtet({30, 30, 25, 15});
    tage = std::max(1, std::min({tage, frei, blockZiel - blockTage}));
    TDateTime weiter = Kurzstrecke(tag, tage);
    if (weiter == tag && tage > 1)
        weiter = Kurzstrecke(tag, tage = 1);
    if (weiter == tag)
        return reserve();
    blockTage += tage;
    return weiter;
}

// ---- flights

// The number of a flight out of the home base: one per destination and
// two-hour bank of the local departure, even; its return is the odd number
// after it (LH1020 out, LH1021 back).
int TPersDbGenerator::TImpl::FlugNrKurz(const QString& home, const QString& ziel, TDateTime abUTC) const
{
    int index = 0;
    for (int i = 0; i < static_cast<int>(KurzstreckenZiele().size()); ++i)
        if (ziel == QLatin1String(KurzstreckenZiele()[static_cast<size_t>(i)].Code))
            index = i;
    const int bank = static_cast<int>(UTCToLT(abUTC) * 12) % 12;
    const int basis = home == QLatin1String("FRA") ? 1000 : 3000;
    return basis + 20 * index + 2 * bank;
}

QString TPersDbGenerator::TImpl::FlugNrLang(const QString& von, const QString& nach) const
{
    const bool aus = von == QLatin1String("FRA") || von == QLatin1String("MUC");
    const QString home = aus ? von : nach;
    const QString ziel = aus ? nach : von;
    int index = 0;
    for (int i = 0; i < static_cast<int>(LangstreckenZiele().size()); ++i)
        if (ziel == QLatin1String(LangstreckenZiele()[static_cast<size_t>(i)].Code))
            index = i;
    const int basis = home == QLatin1String("FRA") ? 400 : 580;
    return QStringLiteral("LH%1").arg(basis + 4 * index + (aus ? 0 : 1));
}

QString TPersDbGenerator::TImpl::FremdeFlugNr()
{
    return QStringLiteral("LH%1").arg(5000 + zufall.Zahl(0, 3999));
}

// Actual times: mostly on time, sometimes late, now and then very late; a
// leg cannot leave before its aircraft is back and turned around. On time:
// as planned, for a day that would otherwise run past its duty limit.
void TPersDbGenerator::TImpl::Ist(TZeile& z, TDateTime fruehestens, bool puenktlich)
{
    const int art = puenktlich ? 0 : zufall.Gewichtet({60, 30, 10});
    const int abw = puenktlich ? 0 : art == 0 ? zufall.Zahl(-4, 4) : art == 1 ? zufall.Zahl(5, 25) : zufall.Zahl(26, 90);
    TDateTime ab = AufMinute(std::max(z.PlanAb + Minuten(abw), fruehestens));
    const int block = static_cast<int>(std::lround((z.PlanAn - z.PlanAb) * 1440)) + (puenktlich ? 0 : zufall.Zahl(-8, 10));
    z.IstAb = ab;
    z.IstAn = ab + Minuten(block);
    z.Delay.clear();
    const int verspaetung = static_cast<int>(std::lround((ab - z.PlanAb) * 1440));
    if (verspaetung > 15) {
        static const QStringList codes = {"93", "81", "89", "41", "15", "87", "63", "06", "71", "11"};
        z.Delay = codes.at(zufall.Zahl(0, 9)) + QLatin1Char('/') + QString::number(verspaetung);
    }
}

// The crew of the rotation's flights: everybody flies every leg, except that
// on a longer day one cabin member may leave for another flight and be
// replaced. Each member's previous and next flight follow from that.
void TPersDbGenerator::TImpl::SetzeCrew(std::vector<TZeile>& legs, const std::vector<TPlatz>& besetzung, bool tausch)
{
    std::vector<TZeile*> gecrewt;
    for (TZeile& z : legs)
        if (!z.DH)
            gecrewt.push_back(&z);
    if (gecrewt.empty())
        return;
    for (TZeile* z : gecrewt) {
        z->Crew.clear();
        for (const TPlatz& p : besetzung)
            if (!z->Ferry || p.Fkt == QLatin1String("CP") || p.Fkt == QLatin1String("FO") || p.Mitglied == 0)
                if (!z->Ferry || z->Crew.size() < 2)
                    z->Crew.push_back(p);
    }
    if (tausch && gecrewt.size() >= 3) {
        const size_t k = static_cast<size_t>(zufall.Zahl(1, static_cast<int>(gecrewt.size()) - 1));
        std::vector<size_t> kabine;
        for (size_t i = 0; i < gecrewt[k]->Crew.size(); ++i)
            if (gecrewt[k]->Crew[i].Fkt == QLatin1String("FB"))
                kabine.push_back(i);
        if (!kabine.empty() && !gecrewt[k]->Ferry) {
            const size_t stelle = kabine.at(static_cast<size_t>(zufall.Zahl(0, static_cast<int>(kabine.size()) - 1)));
            QSet<int> belegt;
            for (const TPlatz& p : besetzung)
                belegt.insert(p.Mitglied);
            TPlatz neu{Waehle(poolFB, belegt), QStringLiteral("FB"), FremdeFlugNr(), QString()};
            const QString weiter = FremdeFlugNr();
            for (size_t i = 0; i < gecrewt.size(); ++i) {
                if (gecrewt[i]->Ferry || stelle >= gecrewt[i]->Crew.size())
                    continue;
                if (i == k - 1)
                    gecrewt[i]->Crew[stelle].GehtNach = weiter;
                if (i >= k)
                    gecrewt[i]->Crew[stelle] = neu;
            }
        }
    }
    // Von/Nach of each member: the flights of the rotation he flies with the user.
    for (size_t i = 0; i < gecrewt.size(); ++i) {
        for (TPlatz& p : gecrewt[i]->Crew) {
            auto fliegt = [&](size_t j) {
                for (const TPlatz& q : gecrewt[j]->Crew)
                    if (q.Mitglied == p.Mitglied)
                        return true;
                return false;
            };
            if (i > 0 && fliegt(i - 1))
                p.KommtVon = gecrewt[i - 1]->FlugNr;
            if (i + 1 < gecrewt.size() && fliegt(i + 1))
                p.GehtNach = gecrewt[i + 1]->FlugNr;
        }
    }
}

// One day of a short-haul rotation from `ort`: legs that touch the home base,
// ending there on the last day and at an outstation (night stop) before.
// Nothing when the planned day does not keep 30 minutes within its duty
// limit; from the fifth try on the day takes as few legs as it can, of at
// most 900 km. The actual times are kept within the limit as well.
std::optional<std::vector<TZeile>> TPersDbGenerator::TImpl::KurzstreckenTag(
    TDateTime d, const QString& ort0, bool erster, bool letzter, TDateTime ruhe, const QString& muster, const QString& umlnr,
    const std::vector<TFlughafen>& ziele, std::map<QString, int>& hinNr, QString& kz, int versuch)
{
    const TProfil& profil = ProfilAm(d);
    const QString home = profil.Homebase;
    const TFlughafen& basis = Flughafen(home);
    const bool kapitaen = IstKapitaen(profil);
    const bool daheim = ort0 == home;
    const bool knapp = versuch >= 4;
    int n;
    if (daheim && letzter)
        n = knapp ? 2 : 2 + 2 * zufall.Gewichtet({30, 55, 15});
    else if (daheim || letzter)
        n = knapp ? 3 : zufall.Chance(0.6) ? 3 : 5;
    else
        n = knapp ? 2 : zufall.Chance(0.5) ? 2 : 4;
    const double reichweite = knapp || n >= 5 ? 900 : n == 4 ? 1400 : 2600;
    const int abLokal = daheim ? (n >= 5 ? zufall.Zahl(72, 90) : n == 4 ? zufall.Zahl(72, 120) : zufall.Zahl(72, 180)) * 5
                               : zufall.Zahl(78, 108) * 5;
    SetProfilDatum(d);
    TZeile probe;
    probe.Von = ort0;
    probe.Nach = home;
    probe.Muster = muster;
    // Not before the rest after the last duty is over.
    TDateTime ab = std::max(Lokal(d, abLokal), Auf5(ruhe + Briefing(probe)));
    // The duty day is the UTC date of its first departure, as the logbook keys it.
    const TDateTime schicht = DateOf(ab);
    std::map<QString, int> nummern = hinNr;
    auto ziel = [&](double bis) {
        for (;;) {
            const TFlughafen& f = zufall.Wahl(ziele);
            if (Entfernung(basis, f) <= bis)
                return QString::fromLatin1(f.Code);
        }
    };

    std::vector<TZeile> legs;
    QString ort = ort0;
    for (int i = 0; i < n; ++i) {
        const bool letztesLeg = i == n - 1;
        QString nach;
        if (ort != home)
            nach = home;
        else if (letztesLeg && !letzter)
            nach = ziel(knapp ? 900 : 1e9);   // night stop
        else
            nach = ziel(reichweite);
        TZeile z;
        z.Typ = etEinsatz;
        z.Leg = i + 1;
        z.SchichtDatum = schicht;
        z.Von = ort;
        z.Nach = nach;
        z.PlanAb = ab;
        z.PlanAn = ab + Minuten(BlockMinuten(Flughafen(ort), Flughafen(nach)));
        int nr;
        if (ort == home) {
            nr = FlugNrKurz(home, nach, ab);
            nummern[nach] = nr;
        } else {
            const auto it = nummern.find(ort);
            nr = (it != nummern.end() ? it->second : FlugNrKurz(home, ort, ab)) + 1;
        }
        z.FlugNr = QStringLiteral("LH%1").arg(nr);
        z.Muster = muster;
        if (zufall.Chance(0.15))
            kz = Kennzeichen(muster, zufall);   // aircraft change
        z.KZ = kz;
        z.Umlnr = umlnr;
        z.DH = (erster && i == 0 && zufall.Chance(0.02)) || (letzter && letztesLeg && zufall.Chance(0.03));
        z.Ferry = !z.DH && zufall.Chance(0.005);
        if (z.Ferry)
            z.FlugNr = QStringLiteral("LH%1").arg(9100 + zufall.Zahl(0, 899));
        legs.push_back(z);
        const int wende = nach == home ? zufall.Zahl(9, 14) * 5 : zufall.Zahl(7, 11) * 5;
        ab = Auf5(z.PlanAn + Minuten(wende));
        ort = nach;
    }
    if (!Dienstzeit(legs, false).Erlaubt(30))
        return std::nullopt;

    for (const bool puenktlich : {false, true}) {
        TDateTime fruehestensIst = 0;
        for (TZeile& z : legs) {
            Ist(z, fruehestensIst, puenktlich);
            fruehestensIst = z.IstAn + Minuten(30);
        }
        if (Dienstzeit(legs, true).Erlaubt())
            break;
    }
    bool gelandet = zufall.Chance(0.5);
    for (TZeile& z : legs) {
        if (z.DH) {
            z.KZ.clear();
            continue;
        }
        z.Gelandet = gelandet ? 1 : 0;
        gelandet = !gelandet;
        if (kapitaen)
            z.PIC = Block(z);
        const int monat = MonthOf(d);
        z.LVO = (monat <= 2 || monat >= 11) && zufall.Chance(0.03);
        if (zufall.Chance(0.02))
            z.Freitext = QStringList{"Gewitter am Ziel", "Go-around", "Pax medical", "Vogelschlag", "Technik: APU inop",
                                     "Enteisung"}.at(zufall.Zahl(0, 5));
    }
    hinNr = nummern;
    return legs;
}

// A short-haul rotation of some days out of the home base: every leg touches
// the home base, a day that does not end there ends with a night stop. Gives
// the day after it, or the day itself when it does not fit the limits.
TDateTime TPersDbGenerator::TImpl::Kurzstrecke(TDateTime tag, int tage)
{
    const TProfil& profil = ProfilAm(tag);
    const QString home = profil.Homebase;
    const TFlughafen& basis = Flughafen(home);
    const QString muster = MusterFuerFlug(profil.Muster, zufall);
    const QString umlnr = QString::number(zufall.Zahl(1000, 9999));
    const bool kapitaen = IstKapitaen(profil);
    QString kz = Kennzeichen(muster, zufall);

    std::vector<TFlughafen> ziele;
    for (const TFlughafen& f : KurzstreckenZiele())
        if (Entfernung(basis, f) > 200)
            ziele.push_back(f);

    std::vector<TZeile> legs;
    std::map<QString, int> hinNr;   // outstation: number of the flight that went there
    QString ort = home;
    TDateTime ruhe = ruheBis;
    for (int t = 0; t < tage; ++t) {
        std::optional<std::vector<TZeile>> tagLegs;
        for (int versuch = 0; versuch < 8 && !tagLegs; ++versuch)
            tagLegs = KurzstreckenTag(tag + t, ort, t == 0, t == tage - 1, ruhe, muster, umlnr, ziele, hinNr, kz, versuch);
        if (!tagLegs)
            return tag;
        ruhe = RuheNach(Dienstzeit(*tagLegs, true));
        ort = tagLegs->back().Nach;
        legs.insert(legs.end(), tagLegs->begin(), tagLegs->end());
    }
    if (!PasstInsLimit(legs))
        return tag;

    // The crew of the rotation.
    QSet<int> belegt{0};
    std::vector<TPlatz> besetzung;
    if (kapitaen) {
        besetzung.push_back({0, QStringLiteral("CP"), {}, {}});
        besetzung.push_back({Waehle(poolFO[0], belegt), QStringLiteral("FO"), {}, {}});
    } else {
        besetzung.push_back({Waehle(poolCP[0], belegt), QStringLiteral("CP"), {}, {}});
        besetzung.push_back({0, QStringLiteral("FO"), {}, {}});
    }
    besetzung.push_back({Waehle(poolPU, belegt), QStringLiteral("PU"), {}, {}});
    for (int i = 0, n = Kabine(muster, zufall); i < n; ++i)
        besetzung.push_back({Waehle(poolFB, belegt), QStringLiteral("FB"), {}, {}});
    SetzeCrew(legs, besetzung, zufall.Chance(0.12));
    SchreibeUmlauf(legs);
    Verbuche(legs);
    ruheBis = ruhe;
    return tag + tage;
}

// A long-haul rotation: out, one to three days at the outstation, back
// overnight or in the day; the day of the return's arrival belongs to it.
// Both sectors keep 30 minutes within their duty limit, so destinations too
// far for one crew's duty are not flown. Gives the day after it, or the day
// itself when it does not fit.
TDateTime TPersDbGenerator::TImpl::Langstrecke(TDateTime tag, int freieTage)
{
    const TProfil& profil = ProfilAm(tag);
    const QString home = profil.Homebase;
    const TFlughafen& basis = Flughafen(home);
    const QString muster = MusterFuerFlug(profil.Muster, zufall);
    const bool kapitaen = IstKapitaen(profil);
    SetProfilDatum(tag);

    const TFlughafen* gewaehlt = nullptr;
    TZeile hin, zurueck;
    for (int versuch = 0; versuch < 12 && !gewaehlt; ++versuch) {
        const TFlughafen& ziel = zufall.Wahl(LangstreckenZiele());
        const int naechte = 1 + zufall.Gewichtet({20, 50, 30});
        const bool westen = ziel.Lon < -30;
        hin = TZeile();
        hin.Von = home;
        hin.Nach = QString::fromLatin1(ziel.Code);
        hin.Muster = muster;
        const int abLokal = westen ? zufall.Zahl(114, 174) * 5 : zufall.Zahl(132, 264) * 5;
        hin.PlanAb = std::max(Lokal(tag, abLokal), Auf5(ruheBis + Briefing(hin)));
        hin.PlanAn = hin.PlanAb + Minuten(BlockMinuten(basis, ziel));

        // The return at a local time typical for the region.
        const TDateTime ankunftOrt = hin.PlanAn + ziel.Zone / 24.0;
        int rueckLokal;
        if (westen)
            rueckLokal = zufall.Zahl(16 * 12, 22 * 12) * 5;
        else if (ziel.Lon > 60)
            rueckLokal = zufall.Chance(0.5) ? zufall.Zahl(9 * 12, 14 * 12) * 5 : zufall.Zahl(21 * 12, 23 * 12 + 6) * 5;
        else
            rueckLokal = zufall.Zahl(19 * 12, 23 * 12 + 6) * 5;
        zurueck = TZeile();
        zurueck.Von = hin.Nach;
        zurueck.Nach = home;
        zurueck.Muster = muster;
        zurueck.PlanAb = DateOf(ankunftOrt) + naechte + Minuten(rueckLokal) - ziel.Zone / 24.0;
        while (zurueck.PlanAb < hin.PlanAn + 1)
            zurueck.PlanAb += 1;
        zurueck.PlanAn = zurueck.PlanAb + Minuten(BlockMinuten(ziel, basis));
        const TDateTime letzterTag = DateOf(UTCToLT(zurueck.PlanAn));
        if (letzterTag - tag + 1 > freieTage)
            continue;
        if (Dienstzeit({hin}, false).Erlaubt(30) && Dienstzeit({zurueck}, false).Erlaubt(30))
            gewaehlt = &ziel;
    }
    if (!gewaehlt)
        return tag;
    const TFlughafen& ziel = *gewaehlt;
    const TDateTime letzterTag = DateOf(UTCToLT(zurueck.PlanAn));

    const QString umlnr = QString::number(zufall.Zahl(1000, 9999));
    QString kz = Kennzeichen(muster, zufall);
    std::vector<TZeile> zeilen;
    for (int i = 0; i < 2; ++i) {
        TZeile z = i == 0 ? hin : zurueck;
        z.Typ = etEinsatz;
        z.Leg = 1;
        z.SchichtDatum = DateOf(z.PlanAb);
        z.FlugNr = FlugNrLang(z.Von, z.Nach);
        // Mostly the aircraft that brought the crew takes it home.
        if (i == 1 && zufall.Chance(0.2))
            kz = Kennzeichen(muster, zufall);
        z.KZ = kz;
        z.Umlnr = umlnr;
        z.DH = i == 1 && zufall.Chance(0.03);
        Ist(z, 0);
        if (!Dienstzeit({z}, true).Erlaubt())
            Ist(z, 0, true);
        if (z.DH) {
            z.KZ.clear();
        } else {
            // Three pilots share the landings.
            z.Gelandet = zufall.Chance(kapitaen ? 0.45 : 0.35) ? 1 : 0;
            if (kapitaen)
                z.PIC = Block(z);
        }
        if (i == 0)
            z.Hotel = QStringLiteral("Crew Hotel ") + QLatin1String(ziel.Code) + TelMarker + QStringLiteral("+00 123 4567");
        zeilen.push_back(z);
    }
    if (!PasstInsLimit(zeilen))
        return tag;

    QSet<int> belegt{0};
    std::vector<TPlatz> besetzung;
    if (kapitaen) {
        besetzung.push_back({0, QStringLiteral("CP"), {}, {}});
        besetzung.push_back({Waehle(poolFO[1], belegt), QStringLiteral("FO"), {}, {}});
    } else {
        besetzung.push_back({Waehle(poolCP[1], belegt), QStringLiteral("CP"), {}, {}});
        besetzung.push_back({0, QStringLiteral("FO"), {}, {}});
    }
    // A relief pilot on long sectors.
    if (zeilen[0].PlanAn - zeilen[0].PlanAb > Minuten(9 * 60) || muster == QLatin1String("B748")) {
        const int m = Waehle(poolFO[1], belegt);
        besetzung.push_back({m, mitglieder.at(static_cast<size_t>(m)).Fkt, {}, {}});
    }
    besetzung.push_back({Waehle(poolPU, belegt), QStringLiteral("PU"), {}, {}});
    for (int i = 0, n = Kabine(muster, zufall); i < n; ++i)
        besetzung.push_back({Waehle(poolFB, belegt), QStringLiteral("FB"), {}, {}});
    SetzeCrew(zeilen, besetzung, false);

    // Order of the rows: out, the layover days, back.
    const TDateTime an = zeilen[0].PlanAn;
    const TDateTime rueck = zeilen[1].PlanAb;
    SchreibeUmlauf({zeilen[0]});
    for (TDateTime d = DateOf(UTCToLT(an)) + 1; Lokal(d + 1, 0) <= rueck; d += 1)
        GanzerTag(d, etEinsatz, QStringLiteral("LAY"), QStringLiteral("LAY"), QString::fromLatin1(ziel.Code), umlnr);
    SchreibeUmlauf({zeilen[1]});
    Verbuche(zeilen);

    // The rest after the rotation: eight hours for every hour of time
    // difference to the home base in winter above three.
    const TDienstzeit zuletzt = Dienstzeit({zeilen[1]}, true);
    const double zonen = std::fabs(ziel.Zone - basis.Zone);
    ruheBis = RuheNach(zuletzt);
    if (zonen > 3)
        ruheBis = std::max(ruheBis, zuletzt.Ende + zonen * 8 / 24.0);
    return letzterTag + 1;
}

bool TPersDbGenerator::TImpl::PasstInsLimit(const std::vector<TZeile>& zeilen) const
{
    std::map<int, int> neu;   // day from beginn: minutes
    std::map<int, int> jahr;
    for (const TZeile& z : zeilen) {
        neu[static_cast<int>(DateOf(z.IstAb) - beginn)] += Block(z);
        jahr[YearOf(z.IstAb)] += Block(z);
    }
    auto gespeichert = [&](int t) {
        return t >= 0 && t < static_cast<int>(blockMinuten.size()) ? blockMinuten[static_cast<size_t>(t)] : 0;
    };
    for (const auto& [t, minuten] : neu) {
        int summe = 0;
        for (int k = t - 27; k <= t; ++k) {
            const auto it = neu.find(k);
            summe += gespeichert(k) + (it != neu.end() ? it->second : 0);
        }
        if (summe > Grenze28Tage)
            return false;
    }
    // The year's limit, paced over the year so that it is not flown by the autumn.
    for (const auto& [j, minuten] : jahr) {
        const auto it = jahresMinuten.find(j);
        const int bisher = it != jahresMinuten.end() ? it->second : 0;
        const double anteil = std::min(1.0, (DateOf(zeilen.back().IstAb) - EncodeDate(j, 1, 1) + 45) / 365.0);
        if (bisher + minuten > JahresGrenze * std::max(anteil, 0.0))
            return false;
    }
    return true;
}

void TPersDbGenerator::TImpl::Verbuche(const std::vector<TZeile>& zeilen)
{
    for (const TZeile& z : zeilen) {
        const int t = static_cast<int>(DateOf(z.IstAb) - beginn);
        if (t >= 0 && t < static_cast<int>(blockMinuten.size()))
            blockMinuten[static_cast<size_t>(t)] += Block(z);
        jahresMinuten[YearOf(z.IstAb)] += Block(z);
    }
}

void TPersDbGenerator::TImpl::SchreibeUmlauf(const std::vector<TZeile>& zeilen)
{
    for (const TZeile& z : zeilen) {
        for (const TPlatz& p : z.Crew)
            Speichere(p.Mitglied);
        Schreibe(z);
    }
}

void TPersDbGenerator::TImpl::Schreibe(const TZeile& z)
{
    TFlugbuchitem f;
    f.Typ = z.Typ;
    f.Leg = z.Leg;
    f.SchichtDatum = z.SchichtDatum;
    f.SetFlugNr(z.FlugNr);
    f.Von = z.Von;
    f.Nach = z.Nach;
    f.Plan()->SetUTCStart(z.PlanAb);
    f.Plan()->SetUTCEnde(z.PlanAn);
    if (z.IstAb > 0) {
        f.Ist()->SetUTCStart(z.IstAb);
        f.Ist()->SetUTCEnde(z.IstAn);
    }
    f.DH = z.DH;
    f.Bez = z.Bez;
    f.Layover = z.Bez == QLatin1String("LAY");
    f.Muster = z.Muster;
    f.KZ = z.KZ;
    f.umlnr = z.Umlnr;
    f.Gelandet = z.Gelandet;
    f.LVO = z.LVO;
    f.PIC = z.PIC;
    if (!z.Delay.isEmpty())
        f.SetDelay(z.Delay);
    if (!z.Hotel.isEmpty())
        f.SetHotel(z.Hotel);
    if (!z.Freitext.isEmpty())
        f.SetOnlyBemerkung(z.Freitext);
    if (!priv.SaveFlug(f))
        throw ESqlError(QStringLiteral("Datenbankfehler: Leg nicht gespeichert"));

    ++erg.Zeilen;
    if (f.Layover)
        ++erg.Layover;
    else if (f.isGanzerTag())
        ++erg.GanzeTage;
    else if (z.Typ == etEinsatz)
        ++erg.Legs;
    else
        ++erg.Dienste;
    if (z.DH)
        ++erg.Deadhead;

    if (z.Crew.empty())
        return;
    // The flight as the crew source keys it: flight number, departure, UTC date.
    const TDateTime datum = DateOf(z.PlanAb);
    crew.InsertFlugCrew(z.FlugNr, z.Von, datum, QString(), QString(), QString(), Ausruestung(z.Muster), 0, QString());
    int position = 0;
    for (const TPlatz& p : z.Crew)
        crew.InsertFlugCrew(z.FlugNr, z.Von, datum, p.Fkt, mitglieder.at(static_cast<size_t>(p.Mitglied)).PkNr, p.KommtVon,
                            p.GehtNach, ++position, QString());
    ++erg.FluegeMitCrew;
    erg.CrewZeilen += position + 1;
}

// ---------------------------------------------------------------- public

TPersDbGenerator::TPersDbGenerator(TDataPriv& priv, TDataCrew& crew, TPersDbOptionen optionen)
    : d(std::make_unique<TImpl>(priv, crew, std::move(optionen)))
{
}

TPersDbGenerator::~TPersDbGenerator() = default;

TPersDbErgebnis TPersDbGenerator::Erzeuge()
{
    TImpl& g = *d;
    ProfilHistorie().Clear();
    for (const TProfil& p : g.opt.Karriere)
        TProfil::Add(std::make_unique<TProfil>(p));

    g.beginn = EncodeDate(g.opt.ErstesJahr, 1, 1);
    g.ende = EncodeDate(g.opt.ErstesJahr + g.opt.Jahre, 1, 1);
    g.blockMinuten.assign(static_cast<size_t>(g.ende - g.beginn) + 8, 0);
    // The duty rules read the profile of each day; the caller's stays.
    TProfilStatusScope profil;
    g.ErzeugeMitglieder();
    g.PlaneSondertage();

    QSqlDatabase db = g.priv.Connection();
    {
        TSqlTransaction ta(db);
        g.Speichere(0);
        ta.Commit();
    }
    int jahr = -1;
    std::optional<TSqlTransaction> ta;
    for (TDateTime tag = g.beginn; tag < g.ende;) {
        if (YearOf(tag) != jahr) {
            if (ta)
                ta->Commit();
            ta.emplace(db);
            jahr = YearOf(tag);
        }
        tag = g.Abschnitt(tag);
    }
    if (ta)
        ta->Commit();
    return g.erg;
}

// ---------------------------------------------------------------- reading a month

TPersDbMonat::TPersDbMonat() = default;
TPersDbMonat::TPersDbMonat(TPersDbMonat&&) noexcept = default;
TPersDbMonat& TPersDbMonat::operator=(TPersDbMonat&&) noexcept = default;
TPersDbMonat::~TPersDbMonat() = default;

TPersDbMonat LeseMonat(TDataPriv& priv, TDataCrew& crew, int jahr, int monat)
{
    TPersDbMonat m;
    const TDateTime von = EncodeDate(jahr, monat, 1);
    const TDateTime bis = monat == 12 ? EncodeDate(jahr + 1, 1, 1) : EncodeDate(jahr, monat + 1, 1);
    // The legs of the last duty day may start after 00:00 UTC of the next day.
    crew.PreloadCrewlisten(von, bis + 1);

    QList<QSqlRecord> zeilen;
    {
        TSqlQuery q(priv.Connection(), {QStringLiteral("select * from flugdat"),
                                        QStringLiteral("where (Tag >= :pVon) and (Tag < :pBis)"), QStringLiteral("order by Tag, Leg")});
        q.Bind(QStringLiteral("pVon"), SqlStorage::Datum(von)).Bind(QStringLiteral("pBis"), SqlStorage::Datum(bis));
        q.Exec();
        while (q.Next())
            zeilen << q.Record();
    }
    const TFlugbuchitem* vorher = nullptr;
    for (const QSqlRecord& z : std::as_const(zeilen)) {
        std::unique_ptr<TFlugbuchitem> f = priv.ReadFlug(z);
        f->KorrigiereDatum(vorher);
        vorher = f.get();
        m.Legs.push_back(std::move(f));
    }

    auto geflogen = [](const TFlugbuchitem* f) { return f->Typ == etEinsatz && !f->Layover && !f->isGanzerTag(); };
    const TFlugbuchitem* vorFlug = nullptr;
    for (size_t i = 0; i < m.Legs.size(); ++i) {
        TFlugbuchitem* f = m.Legs[i].get();
        if (!geflogen(f))
            continue;
        const TFlugbuchitem* nachFlug = nullptr;
        for (size_t j = i + 1; j < m.Legs.size() && !nachFlug; ++j)
            if (geflogen(m.Legs[j].get()))
                nachFlug = m.Legs[j].get();
        std::unique_ptr<TCrewList> liste = crew.GetMonthCrewlist(vorFlug, *f, nachFlug);
        if (liste->Count() > 0) {
            ++m.LegsMitCrew;
            m.CrewMitglieder += liste->Count();
        }
        f->SetCrewListe(std::move(liste));
        vorFlug = f;
    }
    return m;
}
