/*
 * Serves the profile page. It colours qualification dates, normalises the personnel number and
 * fills the name from the crew table. It lists and changes the career history in the settings, and
 * after each change it saves the settings and rebuilds the logbook through the main view model, or
 * through a temporary one when none was set.
 */
#include "ui/ProfilViewModel.h"

#include "core/Aktuell.h"
#include "core/DialogService.h"
#include "core/Einstellungen.h"
#include "core/Einstellungsdatei.h"
#include "core/FormatSettings.h"
#include "core/Profil.h"
#include "model/DataCrew.h"
#include "model/FlugbuchPruefung.h"
#include "ui/MainViewModel.h"

#include <QDate>

TTerminFarbe TProfilViewModel::TerminFarbe(TDateTime aDatum, TDateTime aHeute)
{
    // Only the date parts are compared. A value below 1 counts as no date, which gives Leer.
    const TDateTime d = DateOf(aDatum);
    if (d < 1)
        return TTerminFarbe::Leer;
    const TDateTime heute = DateOf(aHeute);
    if (d < heute)
        return TTerminFarbe::Abgelaufen;
    // Bald when the date minus one month lies before today. With today 10.06.2024, 09.07.2024 goes
    // to 09.06.2024 and gives Bald; 10.07.2024 goes to 10.06.2024 and gives Normal.
    if (FromQDate(ToQDate(d).addMonths(-1)) < heute)
        return TTerminFarbe::Bald;
    return TTerminFarbe::Normal;
}

QString TProfilViewModel::NormalisierePkNr(const QString& aPkNr)
{
    // Shorter input is padded to seven digits; longer input is kept whole, because rightJustified
    // does not cut.
    return aPkNr.rightJustified(7, QLatin1Char('0')).toUpper();
}

const std::array<const char*, TProfilViewModel::AnzahlTermine>& TProfilViewModel::TerminNamen()
{
    static const std::array<const char*, AnzahlTermine> namen{
        "IR-Verfall", "Refresher bis", "Simulator bis", "Medical bis", "Emergency bis", "ZUP bis",
        "Erste Hilfe bis", "CRM bis", "Linecheck bis", "Linecheck2 bis", "EMCRM bis", "Lang PR bis"};
    return namen;
}

TDateTime& TProfilViewModel::Termin(int i)
{
    auto& t = Einstellungen().Termine;
    // The order must match TerminNamen; i is not checked and must lie in 0 to 11.
    TDateTime* felder[] = {&t.LIC, &t.REF, &t.SIM, &t.Medical, &t.EM1, &t.ZUP, &t.EHilfe, &t.CRM, &t.LC1, &t.LC2, &t.EMCRM, &t.LPR};
    return *felder[i];
}

void TProfilViewModel::PkNrVerlassen()
{
    auto& u = Einstellungen().User;
    u.PKNr = NormalisierePkNr(u.PKNr);
    QString vorname;
    QString name;
    QString fkt;
    if (TDataCrew* crew = TDataCrew::Instance()) {
        try {
            // A failed lookup leaves both names empty; fkt is not used afterwards.
            crew->FillUpCrewname(u.PKNr, vorname, name, fkt);
        } catch (const std::exception&) {
            vorname.clear();
            name.clear();
        }
    }
    // The names are always overwritten, and are empty when there is no crew table instance.
    u.Vorname = vorname;
    u.Name = name;
    Refresh();
}

QList<QStringList> TProfilViewModel::Karriere()
{
    QList<QStringList> zeilen;
    for (int i = 0; i < ProfilHistorie().Count(); ++i) {
        const TProfil* p = ProfilHistorie().Items(i);
        zeilen << QStringList{DateToStr(p->Datum), p->Position, p->Muster, p->Homebase, p->Firma};
    }
    return zeilen;
}

void TProfilViewModel::Neuaufbau()
{
    if (FMain) {
        FMain->Flugbuchreset();
    } else {
        TMainViewModel main;
        main.Flugbuchreset();
    }
}

void TProfilViewModel::Uebernehmen(TAenderung aWas, TDateTime aDatum)
{
    const TProfilStatus& s = ProfilStatus();
    auto p = std::make_unique<TProfil>();
    // The entry starts on the day of aDatum, with no time part.
    p->Datum = DateOf(aDatum);
    switch (aWas) {
    case TAenderung::Firma:
        p->Firma = s.AktFirma;
        p->Homebase = s.AktHomebase;
        // Each Apply function takes over the entry, so p is not used after the switch.
        TProfil::ApplyFirmaFromDatum(std::move(p));
        break;
    case TAenderung::Position:
        p->Position = s.AktPosition;
        TProfil::ApplyPositionFromDatum(std::move(p));
        break;
    case TAenderung::Muster:
        p->Muster = s.AktMuster;
        TProfil::ApplyMusterFromDatum(std::move(p));
        break;
    }
    Aktuell().SetLastModified(DateOf(aDatum));
    SpeicherEinstellungen();
    CheckCondorAlt();
    // The question is asked only when the position is CPT after the change.
    if (ProfilStatus().AktPosition == QStringLiteral("CPT") &&
        TDialogService::JaNein(QStringLiteral("Soll die PIC-Zeit automatisch nachgetragen werden?"), QStringLiteral("PIC-Zeit"))) {
        try {
            FillPICZeiten();
        } catch (const std::exception&) {
            TDialogService::Meldung(QStringLiteral("Die PIC-Zeiten konnten nicht nachgetragen werden."), QStringLiteral("PIC-Zeit"));
        }
    }
    // The logbook is rebuilt after the settings are saved, so the rebuild sees the new history.
    Neuaufbau();
    SetProfilDatum(Clock::Now());
    Refresh();
}

void TProfilViewModel::Loeschen(int aIndex)
{
    if (aIndex < 0 || aIndex >= ProfilHistorie().Count())
        return;
    const TProfil* p = ProfilHistorie().Items(aIndex);
    const TDateTime tag = p->Datum;
    // The date and position are read before Delete, because the entry is gone afterwards.
    const bool cpt = p->Position == QStringLiteral("CPT");
    const bool picLoeschen =
        cpt && TDialogService::JaNein(QStringLiteral("PIC-Zeiten automatisch löschen?"), QStringLiteral("PIC-Zeiten"));
    ProfilHistorie().Delete(aIndex);
    CheckCondorAlt();
    SetProfilDatum(Clock::Date());
    if (picLoeschen) {
        try {
            ClearPICZeiten(tag);
        } catch (const std::exception&) {
            TDialogService::Meldung(QStringLiteral("Die PIC-Zeiten konnten nicht gelöscht werden."), QStringLiteral("PIC-Zeiten"));
        }
    }
    Aktuell().SetLastModified(tag);
    SpeicherEinstellungen();
    Neuaufbau();
    Refresh();
}
