#include "model/LLEG.h"

#include "core/Profil.h"

#include <cmath>

TLLEG::TLLEG()
{
    Reset();
}

TLLEG::~TLLEG() = default;

void TLLEG::SetFlug(std::unique_ptr<TFlugbuchitem> value)
{
    FFlug = std::move(value);
}

void TLLEG::Reset()
{
    FlugNr.clear();
    Von.clear();
    KZ.clear();
    Tag = 0;
    FlOUT = -1;
    FlIN = -1;
    Datum = 0;
    Landby = TLandby::NV;
    Gelandet = 0;
    LVO = false;
    neu = false;
}

TDateTime TLLEG::FlugDatum() const
{
    if (FlugNr.isEmpty() || Datum == 0 || Tag == 0)
        return 0;
    const QDate monat = ToQDate(Datum);
    // A day the month does not have (31.06.) makes no date; the record is
    // then incomplete rather than an error that ends the import.
    const QDate tag(monat.year(), monat.month(), Tag);
    return tag.isValid() ? FromQDate(tag) : 0;
}

bool TLLEG::isOK() const
{
    return FlugDatum() != 0;
}

bool TLLEG::PrepareFlug(const TTryLoadFlugFunc& aTryLoadFlug)
{
    if (!isOK() || !aTryLoadFlug)
        return false;
    SetFlug(aTryLoadFlug(FlugDatum(), FlugNr, Von));
    TFlugbuchitem* f = Flug();
    if (!f)
        return false;

    TBasetimeObject* ist = f->Ist();
    if ((FlOUT > -1 || FlIN > -1) && ist->UTCStartdatum() == 0) {
        // No actual times entered yet: they belong to the planned day, as
        // when the leg is read from its row.
        ist->SetUTCStartdatum(f->Plan()->UTCStartdatum());
        ist->SetUTCEnddatum(f->Plan()->UTCStartdatum());
    }
    if (FlOUT > -1)
        ist->SetUTCStartzeit(TimeOf(FlOUT));
    if (FlIN > -1) {
        // The on-block time follows the off-block time of this report, not
        // the day the old actual end lay on (a stored leg across midnight
        // would otherwise give a block time of more than a day).
        ist->SetUTCEnddatum(ist->UTCStartdatum());
        ist->SetUTCEndzeit(TimeOf(FlIN));
    }

    if (f->DH || IsLHKabine()) {
        f->KZ = KZ;
        f->PIC = 0;
        f->LVO = false;
        return true;
    }

    f->KZ = KZ.right(2);
    f->LVO = LVO;
    const bool cpt = IsProfilCpt();
    if (cpt)
        f->PIC = static_cast<int>(std::nearbyint(f->Flugzeit() * DateTimeConst::MinsPerDay));
    if (Gelandet > 0)
        f->Gelandet = Gelandet;
    else if (Gelandet < 0)
        f->Gelandet = 0;
    else
        f->Gelandet = (cpt && Landby == TLandby::PIC) || (!cpt && Landby == TLandby::FO) ? 1 : 0;
    return true;
}
