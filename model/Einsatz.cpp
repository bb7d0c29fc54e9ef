/*
 * Implements a duty leg with a planned and an actual period, its places and flight number. Aktuell
 * chooses which period counts, and the month and year checks read that choice. LTDep and LTDest
 * turn the planned times into each airport's local time. Assign copies the periods into the
 * objects the leg already holds, so the pointers Ist and Plan gave out stay the same ones.
 */
#include "model/Einsatz.h"

#include "core/Airport.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"

// The periods are QObject children too, so that they move with the leg to
// another thread; the leg frees them itself.
TEinsatz::TEinsatz(QObject* parent)
    : TModelBase(parent), FIst(std::make_unique<TBasetimeObject>(this)), FPlan(std::make_unique<TBasetimeObject>(this))
{
}

TEinsatz::~TEinsatz() = default;

void TEinsatz::Assign(const QObject* Source)
{
    const auto* s = qobject_cast<const TEinsatz*>(Source);
    // A null or non-TEinsatz source, or the leg itself, leaves every field unchanged.
    if (!s || s == this)
        return;
    FFlugNr = s->FFlugNr;
    SchichtDatum = s->SchichtDatum;
    FIst->Assign(*s->FIst);
    FPlan->Assign(*s->FPlan);
    Von = s->Von;
    Nach = s->Nach;
    Leg = s->Leg;
}

void TEinsatz::SetIst(std::unique_ptr<TBasetimeObject> value)
{
    FIst = value ? std::move(value) : std::make_unique<TBasetimeObject>();
    FIst->setParent(this);
}

void TEinsatz::SetPlan(std::unique_ptr<TBasetimeObject> value)
{
    FPlan = value ? std::move(value) : std::make_unique<TBasetimeObject>();
    FPlan->setParent(this);
}

TBasetimeObject* TEinsatz::Aktuell() const
{
    // Ist 00:00-00:00 gives Plan; Ist 09:12-00:00 still gives Ist, since only one time is zero.
    if (DurationToMSecs(FIst->UTCStartzeit()) <= 0 && DurationToMSecs(FIst->UTCEndzeit()) <= 0)
        return FPlan.get();
    return FIst.get();
}

void TEinsatz::SetFlugNr(const QString& value)
{
    FFlugNr = UpperCaseAscii(value.left(7));
}

QString TEinsatz::ID() const
{
    return FormatDateTime(FormatSettings().ShortDateFormat, SchichtDatum) + QLatin1Char('|') + FFlugNr
           + QLatin1Char('|') + Von;
}

TDateTime TEinsatz::LTDep() const
{
    return TAirport::GetAirport(Von)->UTCtoLT(FPlan->UTCStart());
}

TDateTime TEinsatz::LTDest() const
{
    return TAirport::GetAirport(Nach)->UTCtoLT(FPlan->UTCEnde());
}

bool TEinsatz::OverlapMonth() const
{
    const TBasetimeObject* a = Aktuell();
    return MonthOf(a->UTCStartdatum()) != MonthOf(a->UTCEnddatum());
}

bool TEinsatz::OverlapYear() const
{
    const TBasetimeObject* a = Aktuell();
    return YearOf(a->UTCStartdatum()) != YearOf(a->LTEnddatum());
}
