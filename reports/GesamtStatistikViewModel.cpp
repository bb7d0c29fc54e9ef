/*
 * Sums the logbook legs of a date range into dated month and year entries, counts legs and
 * landings per destination and per registration, and counts nightstops per place and month.
 * InitWerte must run after the range is set and before Calc, because AddFlug finds its entries by
 * date in the vectors it builds. Calc reads the legs through the logbook service and hands each
 * one, with the leg before it, to AddFlug. FCurrentFlugSt and FCurrentFlugJahrSt point into those
 * vectors, so InitWerte clears them before it rebuilds the vectors.
 */
#include "reports/GesamtStatistikViewModel.h"

#include "core/Basetime.h"
#include "core/EinsatzTyp.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "model/Blz68.h"
#include "model/FlugList.h"
#include "model/FlugbuchService.h"
#include "model/Flugbuchitem.h"
#include "model/UmlaufList.h"

#include <cmath>

namespace {

// The mean month of the Gregorian calendar.
constexpr double kMittlererMonat = 30.4375;

// Moves the date part by n months with QDate::addMonths, which clamps to the last day of a shorter
// month (31.01. + 1 gives the end of February), and keeps the time of day.
TDateTime PlusMonate(TDateTime d, int n)
{
    return FromQDate(ToQDate(d).addMonths(n)) + TimeOf(d);
}

// operator[] creates the entry on a new key. A leg with 0 or 1 landing counts as one leg, and a
// leg with more counts as that many: 3 landings add 3 to Anz and 3 to Ldg, while 0 landings add 1
// and 0.
void Zaehle(std::map<QString, TFluegeST>& liste, const QString& key, int ldg)
{
    TFluegeST& st = liste[key];
    st.Nach = key;
    st.Anz += ldg < 2 ? 1 : ldg;
    st.Ldg += ldg;
}

}   // namespace

TGesamtStatistikViewModel::TGesamtStatistikViewModel(QObject* parent) : TViewModelBase(parent) { }

TGesamtStatistikViewModel::~TGesamtStatistikViewModel() = default;

int TGesamtStatistikViewModel::StartJahr() const
{
    // With JahreAnzahl 50, the year 2025 gives 2025 - 49 = 1976.
    return YearOf(Clock::Date()) - (JahreAnzahl - 1);
}

void TGesamtStatistikViewModel::InitWerte()
{
    fNSListe.clear();
    fFluegeListe.clear();
    fKZListe.clear();
    FCurrentFlugSt = nullptr;
    FCurrentFlugJahrSt = nullptr;
    // Divides the range length in days by the mean month. 01.01.2025 to 12.12.2026 is 710 days,
    // and 710 / 30.4375 = 23.3 gives floor 23 + 1 = 24.
    FAnzmonat = static_cast<int>(std::floor((FBis - FVon) / kMittlererMonat)) + 1;
    FAnzJahre = JahreAnzahl;

    // Entry 0 gets no date and holds the range total. Entries 1 to FAnzmonat + 1 are dated FVon
    // plus i - 1 months, so there is one entry more than FAnzmonat.
    fFlugStListe.assign(FAnzmonat + 2, TFlugStat());
    for (int i = 1; i < FAnzmonat + 2; ++i)
        fFlugStListe[i].SetDate(PlusMonate(FVon, i - 1));

    // FAnzJahre + 1 entries, each dated 1 January of StartJahr + i, so the last one is the year
    // after the current one.
    fFlugJahrStListe.assign(FAnzJahre + 1, TFlugStat());
    const int start = StartJahr();
    for (int i = 0; i <= FAnzJahre; ++i) {
        fFlugJahrStListe[i].SetDate(EncodeDate(start + i, 1, 1));
        fFlugJahrStListe[i].Monat = 0;
    }
}

void TGesamtStatistikViewModel::Calc()
{
    struct ProfilHeute {
        // The destructor sets the profile date back to today whenever Calc leaves, including by an
        // exception.
        ~ProfilHeute() { SetProfilDatum(Clock::Date()); }
    } heute;
    // Every leg asks for its BLZ68 credit: an empty table is read once for
    // the whole range, not once per leg.
    const TBLZ68Lauf blz68;
    const std::unique_ptr<TFlugList> fluege = TFlugbuchService::FluegeVonBis(FVon, FBis, false);
    const TFlugbuchitem* vorher = nullptr;
    // A null list from the service simply adds no legs.
    for (int i = 0; fluege && i < fluege->Count(); ++i) {
        const TFlugbuchitem* flug = fluege->GetFlug(i);
        AddFlug(vorher, *flug);
        vorher = flug;
    }
}

void TGesamtStatistikViewModel::AddFlug(const TFlugbuchitem* aVorher, const TFlugbuchitem& aFlug)
{
    // Layovers and deadheads stay out of the destination and registration counts but still go into
    // the month and year entries below.
    if (!aFlug.Layover && !aFlug.DH) {
        AddFluege(aFlug.Nach, aFlug.Gelandet);
        AddKZ(aFlug.KZ, aFlug.Gelandet);
    }
    // The nightstop is booked at the previous leg's destination, in the month of that leg's duty
    // date.
    if (IsNightstop(aVorher, aFlug))
        AddNightStop(aVorher->Nach, aVorher->SchichtDatum);

    SetCurrentStat(aFlug);
    if (FCurrentFlugSt)
        FCurrentFlugSt->AddFlugData(aFlug);
    if (FCurrentFlugJahrSt)
        FCurrentFlugJahrSt->AddFlugData(aFlug);

    const TDateTime ende = aFlug.Aktuell()->UTCEnde();
    // A leg that crosses a month or year end is also added to the entry of its UTC end, unless
    // that is the entry it was already added to.
    if (aFlug.OverlapMonth()) {
        if (TFlugStat* m = FlugStat(ende); m && m != FCurrentFlugSt)
            m->AddFlugData(aFlug);
    }
    if (aFlug.OverlapYear()) {
        if (TFlugStat* j = FlugJahrStat(ende); j && j != FCurrentFlugJahrSt)
            j->AddFlugData(aFlug);
    }
}

void TGesamtStatistikViewModel::SetCurrentStat(const TFlugbuchitem& aFlug)
{
    const TBasetime* p = aFlug.Aktuell();
    // Whole days belong to their local start day, flights to their UTC start day.
    const TDateTime datum = aFlug.isGanzerTag() ? DateOf(p->LTStart()) : DateOf(p->UTCStart());
    FCurrentFlugSt = FlugStat(datum);
    FCurrentFlugJahrSt = FlugJahrStat(datum);
}

bool TGesamtStatistikViewModel::IsNightstop(const TFlugbuchitem* aVorher, const TFlugbuchitem& aFlug)
{
    return aVorher && !aFlug.IsSameSchicht(aVorher) && aFlug.Von == aVorher->Nach && aFlug.Typ == etEinsatz
        && aVorher->Typ == etEinsatz;
}

void TGesamtStatistikViewModel::LoadEinsaetze(TDateTime aVon, TDateTime aBis)
{
    fUmlList = TFlugbuchService::LadeEinsaetze(aVon, aBis);
}

void TGesamtStatistikViewModel::AddFluege(const QString& aNach, int aLdg)
{
    Zaehle(fFluegeListe, aNach, aLdg);
}

void TGesamtStatistikViewModel::AddKZ(const QString& aKZ, int aLdg)
{
    Zaehle(fKZListe, aKZ, aLdg);
}

int TGesamtStatistikViewModel::GetMonatPos(TDateTime aDate) const
{
    // Months are counted from the first of the range's first month, so that
    // a range beginning mid-month still counts its first month.
    const TDateTime m = StartOfTheMonth(aDate);
    const TDateTime erster = StartOfTheMonth(FVon);
    // A month counts when its first day is on or before FBis. The clamp folds the range's last,
    // partly counted month into slot FAnzmonat: for 15.01.–10.02. FAnzmonat is 1, and February
    // gives 2, clamped to 1.
    if (m < erster || m > FBis || FAnzmonat < 1)
        return -1;
    int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
    DecodeDate(erster, y1, m1, d1);
    DecodeDate(m, y2, m2, d2);
    const int pos = (y2 - y1) * 12 + (m2 - m1) + 1;
    return std::min(pos, FAnzmonat);
}

void TGesamtStatistikViewModel::AddNightStop(const QString& aNS, TDateTime aDate)
{
    const int p = GetMonatPos(aDate);
    if (p < 0)
        return;
    auto it = fNSListe.find(aNS);
    if (it == fNSListe.end())
        it = fNSListe.emplace(aNS, TNsSt(FAnzmonat)).first;
    it->second.SetOrt(p, it->second.Ort(p) + 1);
    // Each nightstop counts in its month slot and again in slot 0, the total.
    it->second.SetOrt(0, it->second.Ort(0) + 1);
}

TFlugStat& TGesamtStatistikViewModel::FlugSt(int index)
{
    if (index < 0 || index >= FlugStCount())
        throw EModelException(QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(index));
    return fFlugStListe[index];
}

TFlugStat& TGesamtStatistikViewModel::FlugJahrSt(int index)
{
    if (index < 0 || index >= FlugJahrStCount())
        throw EModelException(QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(index));
    return fFlugJahrStListe[index];
}

TFlugStat* TGesamtStatistikViewModel::FlugStat(TDateTime aDate)
{
    // The entries hold consecutive months: the place is worked out from the
    // first and checked; the search stays for entries dated otherwise.
    if (fFlugStListe.size() > 1) {
        int y0 = 0, m0 = 0, d0 = 0, y = 0, m = 0, d = 0;
        DecodeDate(fFlugStListe[1].Date(), y0, m0, d0);
        DecodeDate(aDate, y, m, d);
        // With the first entry in 01.2025, a date in 03.2026 gives 1 + 12 + 2 = 15.
        const long long i = 1 + (static_cast<long long>(y) - y0) * 12 + (m - m0);
        if (i >= 1 && i < static_cast<long long>(fFlugStListe.size())
            && fFlugStListe[static_cast<std::size_t>(i)].isSameDate(aDate))
            return &fFlugStListe[static_cast<std::size_t>(i)];
    }
    // Entry 0 (the range total) carries no month of its own.
    for (std::size_t i = 1; i < fFlugStListe.size(); ++i)
        if (fFlugStListe[i].isSameDate(aDate))
            return &fFlugStListe[i];
    return nullptr;
}

TFlugStat* TGesamtStatistikViewModel::FlugJahrStat(TDateTime aDate)
{
    if (!fFlugJahrStListe.empty()) {
        // The index is the year distance from the first entry, checked against the entry's own
        // year.
        const long long i = static_cast<long long>(YearOf(aDate)) - YearOf(fFlugJahrStListe.front().Date());
        if (i >= 0 && i < static_cast<long long>(fFlugJahrStListe.size())
            && fFlugJahrStListe[static_cast<std::size_t>(i)].isSameJahr(aDate))
            return &fFlugJahrStListe[static_cast<std::size_t>(i)];
    }
    for (TFlugStat& st : fFlugJahrStListe)
        if (st.isSameJahr(aDate))
            return &st;
    return nullptr;
}

bool StrToMinuten(const QString& aText, int& aMin)
{
    aMin = 0;
    const QString text = aText.trimmed();
    if (text.isEmpty())
        return true;
    const int p = text.indexOf(QLatin1Char(':'));
    const QString h = (p < 0 ? text : text.left(p)).trimmed();
    const QString m = p < 0 ? QString() : text.mid(p + 1).trimmed();
    bool ok = true;
    const int stunden = h.isEmpty() ? 0 : h.toInt(&ok);
    if (!ok)
        return false;
    const int minuten = m.isEmpty() ? 0 : m.toInt(&ok);
    if (!ok)
        return false;
    // "1234:30" gives 74070, "12" gives 720 and ":45" gives 45. Minutes are not limited to 59, so
    // "1:75" gives 135. On false, aMin keeps the 0 set at the start.
    aMin = stunden * 60 + minuten;
    return true;
}
