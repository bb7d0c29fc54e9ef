/*
 * Keeps the entries of one duty type in a lazily created TEventListe, plus one TEintrag buffer
 * that the window's fields write into. Einfuegen and Loeschen only change the list and set
 * FModified. Abspeichern writes the list, reloads the type and starts the rotation rebuild. Errors
 * thrown while reading or saving are shown as a message and not passed on.
 */
#include "ui/EventEintragViewModel.h"

#include "core/DialogService.h"
#include "core/EinsatzTyp.h"
#include "core/QuarnException.h"
#include "model/Flugbuchitem.h"

TEventEintragViewModel::TEventEintragViewModel(QObject* parent)
    : TViewModelBase(parent), FEvent(std::make_unique<TEintrag>())
{
}

TEventEintragViewModel::~TEventEintragViewModel() = default;

TEventListe* TEventEintragViewModel::EventListe()
{
    // The list is created on first use, so callers never get nullptr.
    if (!FEventListe)
        FEventListe = std::make_unique<TEventListe>();
    return FEventListe.get();
}

void TEventEintragViewModel::EinlesenTyp(int aTyp)
{
    if (FModified)
        Abspeichern();
    // The buffer's dates go back to today on each type change.
    FEvent->SetBisDate(Clock::Date());
    FEvent->SetVonDate(Clock::Date());
    EventListe()->Clear();
    fTyp = aTyp;
    // A failed read leaves the list empty, because it was cleared above, and fTyp already names
    // the new type.
    try {
        EventListe()->EinlesenTyp(aTyp);
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Flugbuch Eintrag"));
    }
    Refresh();
}

void TEventEintragViewModel::Einfuegen()
{
    FModified = true;
    if (fTyp == etUnbenannt)
        NeuerGeburtstag();
    else
        NeuesEvent(fTyp);
    Refresh();
}

void TEventEintragViewModel::NeuerGeburtstag()
{
    TGeburtstag* g = EventListe()->AddNewGeburtstag();
    bool ok = false;
    const int jahr = FEvent->Jahr().trimmed().toInt(&ok);
    // For example, " 1975 " trims to 1975, while "abc" or an empty field gives 1000.
    g->SetJahrgang(ok ? jahr : 1000);
    g->SetVonDate(FEvent->VonDate());
    g->SetName(FEvent->Name());
    g->SetStatus(TBaseEintrag::stNeu);
}

void TEventEintragViewModel::NeuesEvent(int aTyp)
{
    TFlugbuchitem vorlage;
    vorlage.Typ = aTyp;
    vorlage.SetFlugNr(FEvent->Jahr());
    vorlage.Von = FEvent->Name();
    vorlage.Nach = FEvent->Name();
    // For these types the Name field is a note: it goes into Bemerkung and the route stays empty.
    if (aTyp == etDienstlich || aTyp == etSonstiges || aTyp == etReserve) {
        vorlage.Bemerkung = FEvent->Name();
        vorlage.Von.clear();
        vorlage.Nach.clear();
    }
    if (aTyp == etMedical)
        vorlage.SetFlugNr(QStringLiteral("MED"));
    if (aTyp == etEmergency)
        vorlage.SetFlugNr(QStringLiteral("EM"));

    const TDateTime s = DateOf(FEvent->VonDate()) + TimeOf(FEvent->VonTime());
    const TDateTime e = DateOf(FEvent->BisDate()) + TimeOf(FEvent->BisTime());
    auto neu = [&](TDateTime start, TDateTime ende) {
        auto leg = std::make_unique<TFlugbuchitem>();
        leg->Typ = aTyp;
        leg->SetFlugNr(vorlage.FlugNr());
        leg->Bemerkung = vorlage.Bemerkung;
        leg->Von = vorlage.Von;
        leg->Nach = vorlage.Nach;
        leg->Plan()->SetUTCStart(start);
        leg->Plan()->SetUTCEnde(ende);
        leg->Ist()->SetUTCStart(start);
        leg->Ist()->SetUTCEnde(ende);
        leg->SchichtDatum = leg->Plan()->LTStartdatum();
        leg->Leg = -1;
        leg->KorrigiereDatum(nullptr);
        EventListe()->EventEintragen(std::move(leg), TBaseEintrag::stNeu);
    };
    // Free-day types get one leg per day, from the start of the day to 1439/1440 of it. For
    // example, 3 to 5 June gives three legs.
    if (IsFreiTyp(aTyp)) {
        for (TDateTime d = DateOf(s); d <= DateOf(e); d += 1)
            neu(d, d + 1439.0 / 1440.0);
    } else {
        // Other types use only the first day and take the last day's time as the end. For example,
        // 22:00 to 06:00 ends at 06:00 on the next day.
        TDateTime ende = DateOf(s) + TimeOf(e);
        // An end before the start lies on the next day.
        if (ende < s)
            ende += 1;
        neu(s, ende);
    }
}

void TEventEintragViewModel::Loeschen(int aIndex)
{
    if (aIndex < 0 || aIndex >= EventListe()->Count())
        return;
    TBaseEintrag* e = EventListe()->Eintrag(aIndex);
    if (e->Status() == TBaseEintrag::stNeu) {
        // Never stored: nothing in the database to delete.
        EventListe()->Delete(e);
    } else {
        e->SetStatus(TBaseEintrag::stGeloescht);
        FModified = true;
    }
    Refresh();
}

void TEventEintragViewModel::Abspeichern()
{
    if (!FModified)
        return;
    // FModified is cleared before the write, so after a thrown error it stays false.
    FModified = false;
    try {
        const TDateTime d = EventListe()->Speichern();
        // Read again, so that a later save neither writes an entry twice nor
        // misses the key of a row just written.
        EventListe()->Clear();
        EventListe()->EinlesenTyp(fTyp);
        // Speichern returns the earliest changed day; a value of 0 or less skips the rebuild.
        if (d > 0)
            TFlugbuchService::Neuaufbau(true, d);
        Refresh();
    } catch (const EQuarnException& e) {
        TDialogService::Meldung(e.Message(), QStringLiteral("Flugbuch Eintrag"));
    }
}

TDateTime TEventEintragViewModel::CheckBis(TDateTime avon)
{
    // The buffer takes the new first day, and the caller gets back whatever last day the buffer
    // then holds.
    FEvent->SetVonDate(avon);
    return FEvent->BisDate();
}

TDateTime TEventEintragViewModel::CheckVon(TDateTime abis)
{
    FEvent->SetBisDate(abis);
    return FEvent->VonDate();
}
