/*
 * Adds logbook legs into month or year accumulators, resets the per-type totals, keeps night-stop
 * counters per month and maps aircraft codes to the families that landings and statistics group
 * by. AddFlugData scales each leg's values by the share of it that falls into the month before
 * adding them. AddLandingDate keeps the three newest landing dates in order, newest first. Dates
 * and times are compared as whole milliseconds from DurationToMSecs.
 */
#include "model/FlugStat.h"

#include "core/Basetime.h"
#include "core/EinsatzTyp.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "model/Flugbuchitem.h"

#include <algorithm>

namespace {

qint64 Ms(TDateTime v)
{
    return DurationToMSecs(v);
}

// Exact, case-sensitive comparison with each entry; an empty list gives false.
bool IsIn(const QString& s, std::initializer_list<const char*> list)
{
    for (const char* e : list) {
        if (s == QLatin1String(e))
            return true;
    }
    return false;
}

}   // namespace

// ---------------------------------------------------------------- TFlugStat

void TFlugStat::SetDate(TDateTime value)
{
    // Once Monat is set, AddFlugData takes this month for every leg instead of each leg's duty-day
    // month.
    FDate = value;
    Monat = MonthOf(value);
    Jahr = YearOf(value);
}

bool TFlugStat::isSameJahr(TDateTime aDate) const
{
    return YearOf(aDate) == YearOf(FDate);
}

bool TFlugStat::isSameDate(TDateTime aDate) const
{
    // The same month of another year does not match.
    return isSameJahr(aDate) && MonthOf(aDate) == MonthOf(FDate);
}

void TFlugStat::Clear()
{
    *this = TFlugStat();
}

void TFlugStat::AddFlugData(const TFlugbuchitem& aFlug)
{
    const int m = Monat != 0 ? Monat : MonthOf(aFlug.SchichtDatum);
    // The month's share of the leg, worked out once for all its values
    // (ZeitOfMonth is the value times this share).
    const double monatsAnteil = aFlug.MonatsAnteil(m);
    auto anteil = [monatsAnteil](double wert) { return wert * monatsAnteil; };

    // LVO counts legs, not landings: a leg with two landings in the month adds 2 to Landung and 1
    // to LVO.
    const int landungen = aFlug.LandungofMonth(m);
    if (landungen > 0) {
        Landung += landungen;
        if (aFlug.LVO)
            LVO += 1;
    }
    BZW += anteil(aFlug.BZW());
    // The statistics credit estimated block times where none was flown yet;
    // the leg itself keeps its own setting.
    BZW68 += anteil(aFlug.BZW68Mit(true));
    // A deadhead leg adds no flight time and no LZW; it is only counted in DH.
    if (!aFlug.DH)
        Flugzeit += TimeToMin(anteil(aFlug.Flugzeit()));
    Pic += anteil(aFlug.PIC);
    // A simulator leg that is no deadhead adds its time to Flugzeit as well; Durchschnitt takes it
    // out again.
    if (aFlug.Typ == etSimulator)
        Simtime += TimeToMin(anteil(aFlug.Flugzeit()));
    // The duty-day month test keeps a leg split over two months from being counted as a flight
    // twice.
    if (aFlug.Typ == etEinsatz && !aFlug.Layover && !aFlug.StandbyAirport && MonthOf(aFlug.SchichtDatum) == m) {
        AnzFluege += 1;
        if (DurchdieNacht(aFlug))
            AnzNaechte += 1;
    }
    if (aFlug.DH)
        DH += 1;
    else
        LZW += anteil(aFlug.LZW());
}

void TFlugStat::AddValues(const TFlugStat& aFS)
{
    // Monat, Jahr, Muster and the date stay those of this accumulator.
    Landung += aFS.Landung;
    AnzFluege += aFS.AnzFluege;
    Flugzeit += aFS.Flugzeit;
    Pic += aFS.Pic;
    BZW += aFS.BZW;
    BZW68 += aFS.BZW68;
    LZW += aFS.LZW;
    Simtime += aFS.Simtime;
    DH += aFS.DH;
    LVO += aFS.LVO;
    AnzNaechte += aFS.AnzNaechte;
}

double TFlugStat::Durchschnitt() const
{
    if (AnzFluege == 0)
        return 0;
    // Example: 600 block minutes, 120 of them simulator, over 4 flights give (600 - 120) / 4 =
    // 120.
    return (Flugzeit - Simtime) / AnzFluege;
}

bool TFlugStat::DurchdieNacht(const TFlugbuchitem& aFlug)
{
    if (aFlug.Layover)
        return false;
    // The leg's current times are used, in local time.
    const TBasetimeObject* a = aFlug.Aktuell();
    const qint64 s = Ms(a->LTStart());
    const qint64 e = Ms(a->LTEnde());
    const TDateTime tag = DateOf(a->LTEnde());
    // The window lies on the end day; a start on the day before is always earlier than it.
    const qint64 von = Ms(tag + EncodeTime(1, 0, 0, 0));
    const qint64 bis = Ms(tag + EncodeTime(4, 0, 0, 0));
    // Example: 22:00 to 02:00 ends inside the window and counts; 00:30 to 01:00 does not, as an
    // end exactly at 01:00 is not inside.
    return (s > von && s < bis) || (s < von && e > bis) || (e > von && e < bis);
}

// ---------------------------------------------------------------- TFlugGes

void TFlugGes::Clear()
{
    // Saved so the whole object can be reset from a default one and these two put back.
    const QString ldgMuster = LDGMuster;
    const double meilen = Meilen;
    *this = TFlugGes();
    LDGMuster = ldgMuster;
    Meilen = meilen;
}

// ---------------------------------------------------------------- TNsSt

TNsSt::TNsSt(int AnzM)
    : FOrt(static_cast<size_t>(std::max(AnzM, 0)) + 1, 0)
{
}

// A slot outside the period is a caller's mistake that must not touch memory.
void TNsSt::Pruefe(int index) const
{
    // Slot 0 is the total, so AnzM 12 allows indexes 0 to 12.
    if (index < 0 || index > AnzM())
        throw EModelException(
            QStringLiteral("Übernachtungszähler %1 gibt es nicht (0 bis %2)").arg(index).arg(AnzM()));
}

int TNsSt::Ort(int index) const
{
    Pruefe(index);
    return FOrt[static_cast<size_t>(index)];
}

void TNsSt::SetOrt(int index, int value)
{
    Pruefe(index);
    FOrt[static_cast<size_t>(index)] = value;
}

// ---------------------------------------------------------------- type functions

QString LandingTypeOf(const QString& code)
{
    // Unlisted codes, the empty one included, come back unchanged; A346 and A34D stay apart from
    // the A340 family here.
    if (code == QLatin1String("32A"))
        return QStringLiteral("A321");
    if (code == QLatin1String("A388"))
        return QStringLiteral("A380");
    if (IsIn(code, {"A332", "A333"}))
        return QStringLiteral("A330");
    if (IsIn(code, {"A342", "A343", "A34V"}))
        return QStringLiteral("A340");
    if (IsIn(code, {"A34D", "A346"}))
        return QStringLiteral("A346");
    if (code == QLatin1String("M1F"))
        return QStringLiteral("MD11");
    if (code == QLatin1String("AR8"))
        return QStringLiteral("RJ85");
    if (IsIn(code, {"E90", "E95", "E195"}))
        return QStringLiteral("E190");
    return code;
}

QString TypeGroupOf(const QString& code)
{
    // Unlike LandingTypeOf, A340 and A346 share one group here, and "32A" is not mapped.
    if (code == QLatin1String("A388"))
        return QStringLiteral("A380");
    if (IsIn(code, {"A332", "A333"}))
        return QStringLiteral("A330");
    if (IsIn(code, {"A340", "A342", "A343", "A34V", "A34D", "A346"}))
        return QStringLiteral("A340/346");
    if (code == QLatin1String("M1F"))
        return QStringLiteral("MD11");
    if (IsIn(code, {"B731", "B732", "B733", "B734", "B735"}))
        return QStringLiteral("B737");
    if (IsIn(code, {"A318", "A319", "A321"}))
        return QStringLiteral("A320");
    if (IsIn(code, {"B752", "B753", "B757", "B762", "B763", "B767"}))
        return QStringLiteral("B757/767");
    if (code == QLatin1String("AR8"))
        return QStringLiteral("RJ85");
    if (IsIn(code, {"E90", "E95", "E195"}))
        return QStringLiteral("E190");
    return code;
}

bool IsA330A340Type(const QString& type)
{
    // The profile is checked before the type.
    return IsLufthansa() && IsIn(type, {"A330", "A346", "A340/346"});
}

int LandingRecencyDays(const QString& type)
{
    // A CityLine profile gives 45 days for every type.
    if (IsCityLine() || IsIn(type, {"E190", "RJ85"}))
        return 45;
    return 90;
}

void AddLandingDate(TFlugGes& totals, TDateTime d)
{
    const qint64 t = Ms(d);
    // A date older than the third newest is dropped.
    if (Ms(totals.L90_3) > t)
        return;
    // Example: holding 20.05., 10.05., 03.05., adding 15.05. gives 20.05., 15.05., 10.05. A date
    // equal to a held one is inserted again, so duplicates take separate slots.
    if (Ms(totals.L90_2) > t) {
        totals.L90_3 = d;
    } else if (Ms(totals.L90_1) > t) {
        totals.L90_3 = totals.L90_2;
        totals.L90_2 = d;
    } else {
        totals.L90_3 = totals.L90_2;
        totals.L90_2 = totals.L90_1;
        totals.L90_1 = d;
    }
}
