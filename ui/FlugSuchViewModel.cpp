/*
 * Runs the logbook search. The view model's filter fields form a TFlugSuche, the service executes
 * it, and each hit is copied into a TSuchFlug in the owned result list, which is emptied before
 * each search.
 */
#include "ui/FlugSuchViewModel.h"

#include "core/DialogService.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "model/FlugbuchService.h"

TSuchFlug* TSuchFlugList::NewItem()
{
    auto* f = new TSuchFlug;
    Add(f);
    return f;
}

TSuchFlug* TSuchFlugList::GetFlug(int idx) const
{
    // Out-of-range indexes give nullptr rather than reaching the list.
    return idx >= 0 && idx < Count() ? FItems->Items(idx) : nullptr;
}

TFlugSuchViewModel::TFlugSuchViewModel(QObject* parent)
    : TViewModelBase(parent), FFluglist(std::make_unique<TSuchFlugList>())
{ }

TFlugSuchViewModel::~TFlugSuchViewModel() = default;

void TFlugSuchViewModel::Clear()
{
    FFluglist->Clear();
}

QString TFlugSuchViewModel::NormalisiereFlugNr(const QString& aText)
{
    return TFlugbuchService::NormalisiereFlugNr(aText, AktAirlineCode());
}

TFlugSuche TFlugSuchViewModel::Suche() const
{
    TFlugSuche s;
    s.FlugNr = FFlugNr;
    s.Von = FVon;
    s.Nach = FNach;
    s.KZ = FKZ;
    s.Muster = FMuster;
    s.Bemerkung = FBemerkung;
    s.CrewName = FCrewName;
    s.DH = FDH;
    s.LeereMuster = FLeereMuster;
    // The airline code is read again at each call and is not kept in a field.
    s.AirlineCode = AktAirlineCode();
    return s;
}

TSuchAbfrage TFlugSuchViewModel::Abfrage() const
{
    return TFlugbuchService::SuchAbfrage(Suche());
}

void TFlugSuchViewModel::SuchFluege()
{
    // The old hits are cleared before the database check, so a closed database leaves an empty
    // list and throws.
    Clear();
    if (!TFlugbuchService::IstOffen())
        throw EModelException(QStringLiteral("Die persönliche Datenbank ist nicht geöffnet."));
    for (TSuchTreffer& t : TFlugbuchService::SucheFluege(Suche())) {
        TSuchFlug* f = FFluglist->NewItem();
        // Assign copies the leg, so the result list does not depend on the hit objects, which are
        // temporaries of this loop.
        f->Assign(t.Flug.get());
        f->CRName = t.CRName;
    }
    if (FFluglist->Count() == 0)
        TDialogService::Meldung(QStringLiteral("Keine Übereinstimmung"), QStringLiteral("Suchen"));
}
