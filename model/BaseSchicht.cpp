#include "model/BaseSchicht.h"

#include "core/EinsatzTyp.h"
#include "core/Profil.h"

namespace {

// Times of the day are compared at the program's resolution, whole
// milliseconds, so that a time reached by two sums compares equal.
qint64 Ms(TDateTime v)
{
    return DurationToMSecs(v);
}

}   // namespace

// The period is a QObject child as well, so that it moves with the day to
// another thread; the day frees it itself.
TBaseSchicht::TBaseSchicht(QObject* parent) : TFlugList(parent), FDatum(std::make_unique<TBasetimeObject>(this)) { }

// The period goes first (a member), then the list frees its legs.
TBaseSchicht::~TBaseSchicht() = default;

void TBaseSchicht::SetDatum(std::unique_ptr<TBasetimeObject> value)
{
    FDatum = value ? std::move(value) : std::make_unique<TBasetimeObject>();
    FDatum->setParent(this);
}

bool TBaseSchicht::Add(TFlugbuchitem* aFlug)
{
    if (!aFlug)
        return false;
    TFlugList::Add(aFlug);

    // Through the writers of the span: the end follows a start set while it
    // is still 0, so the first leg sets both ends.
    const TDateTime planStart = aFlug->Plan()->UTCStart();
    if (Ms(FDatum->UTCStart()) == 0)
        FDatum->SetUTCStart(planStart);
    if (Ms(planStart) < Ms(FDatum->UTCStart()))
        FDatum->SetUTCStart(planStart);
    const TDateTime ende = aFlug->Aktuell()->UTCEnde();
    if (Ms(FDatum->UTCEnde()) < Ms(ende))
        FDatum->SetUTCEnde(ende);
    return true;
}

bool TBaseSchicht::CanAddtoSchicht(const TFlugbuchitem* aFlug) const
{
    if (!aFlug)
        return false;
    if (Count() == 0)
        return true;
    for (const TFlugbuchitem* L : *FItems) {
        if (aFlug->IsSameSchicht(L))
            return true;
    }
    return false;
}

int TBaseSchicht::Legs() const
{
    int n = 0;
    for (const TFlugbuchitem* f : *FItems) {
        if (!f->Layover && !f->StandbyAirport)
            ++n;
    }
    return n;
}

bool TBaseSchicht::Layover() const
{
    const TFlugbuchitem* first = FirstFlug();
    return first && first->Layover;
}

QString TBaseSchicht::Nightstop() const
{
    const TFlugbuchitem* last = LastFlug();
    if (!last)
        return {};
    // The home base of the day's own profile entry, read in a copy of the
    // profile values, so that asking a day of another month leaves the
    // caller's profile as it was.
    TProfilStatusScope scope;
    SetProfilDatum(FDatum->UTCStartdatum());
    if (last->Nach == AktHomebase())
        return {};
    return last->Nach;
}

double TBaseSchicht::DHTime() const
{
    // Summed in whole milliseconds, the resolution of the block times.
    qint64 ms = 0;
    for (const TFlugbuchitem* f : *FItems) {
        if (f->DH)
            ms += Ms(f->Flugzeit());
    }
    return static_cast<double>(ms) / DateTimeConst::MSecsPerDay;
}

int TBaseSchicht::GetTyp() const
{
    for (const TFlugbuchitem* f : *FItems) {
        if (f->Typ != etEinsatz)
            return f->Typ;
    }
    return etEinsatz;
}
