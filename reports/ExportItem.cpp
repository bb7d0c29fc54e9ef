/*
 * Turns the duties of the roster into calendar entries: ExportIt walks a rotation's duty days and,
 * for each one, fills the one shared TExportItem with period, subject and body, then hands it to
 * the target's SaveIt. Because the same item is reused, each helper that changes typ for an extra
 * entry sets it back to etEinsatz after saving. On a day, the extras (briefing, exchange rate,
 * hotel, exit and entry) are saved before that day's legs. Absences become whole-day entries, and
 * other duties one entry for their first leg.
 */
#include "reports/ExportItem.h"

#include "core/Airport.h"
#include "core/Datacom.h"
#include "core/DateTime.h"
#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/Hilfsfunktionen.h"
#include "core/Profil.h"
#include "core/RepositoryLayover.h"
#include "model/BaseFDZRZ.h"
#include "model/BaseSchicht.h"
#include "model/BaseUmlObj.h"
#include "model/CrewList.h"
#include "model/Flugbuchitem.h"
#include "model/Wechselkurse.h"

#include <algorithm>
#include <cmath>

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString HhMm(TDateTime t)
{
    return FormatDateTime(QStringLiteral("hh:nn"), t);
}

// The clock time at an airport of a UTC time; an airport the common
// database does not know counts as UTC.
QString OrtsZeit(TDateTime utc, const QString& code, TDateTime lt)
{
    const TAirport* a = TAirport::GetAirport(code);
    // The offset is looked up for the local day of the time, so a station's summer or winter
    // offset of that day applies.
    const double diff = a == TAirport::UnknownAirport() ? 0 : a->GetAirpUTCDiff(DateOf(lt));
    // Only the clock part of the UTC time is shifted, with the offset taken in hours, and floor
    // wraps it back into one day: 20:00 UTC (0.8333) at +8 gives 1.1667, which becomes 0.1667,
    // shown as 04:00.
    double tag = utc - std::floor(utc) + diff / 24.0;
    tag -= std::floor(tag);
    return HhMm(tag);
}

// An extra entry is a point of one second in the calendar.
void Punkt(TExportItem& item, int typ, TDateTime start, const QString& subject, const QString& body)
{
    // Punkt overwrites typ, so every caller sets it back to etEinsatz after SaveIt.
    item.typ = typ;
    item.SetLTStart(start);
    item.SetLTEnde(start + DateTimeConst::OneSecond);
    item.asubject = subject;
    item.aBody = body;
    // Cleared so that a whole-day flag left from an earlier entry does not carry over to this
    // point entry.
    item.FWholeDay = false;
}

}   // namespace

QString ExportKategorie(int typ)
{
    if (typ >= 1 && typ <= 17 && typ != etUnbenannt)
        return TEinsatzTyp::LongText(typ);
    return QStringLiteral("???");
}

bool TExportItem::WholeDay()
{
    if (FWholeDay)
        return true;
    // 23:59 as the day fraction the period setters store.
    if (std::fabs(LTEnde() - (LTStart() + 0.99930555)) < 0.001)
        FWholeDay = true;
    return FWholeDay;
}

TDateTime TExportItem::ErsterTag() const
{
    return DateOf(LTStart());
}

TDateTime TExportItem::TagNachLetztem() const
{
    // max keeps an end dated before the start from giving a day before the first. A start and end
    // on the 10th give the 11th; a run from the 10th to the 12th gives the 13th.
    return std::max(ErsterTag(), DateOf(LTEnde())) + 1;
}

bool TCustomExport::Connect()
{
    Info(QStringLiteral("Connected."));
    return true;
}

void TCustomExport::Disconnect()
{
    Info(QStringLiteral("Disconnected."));
}

void TCustomExport::Info(const QString& text) const
{
    // With no handler set, the message is dropped.
    if (FOnInfo)
        FOnInfo(text);
}

void TCustomExport::InfoLT(const TExportItem& item) const
{
    Info(ExportKategorie(item.typ) + QLatin1Char(' ')
         + FormatDateTime(QStringLiteral("dd.mmm.yy - hh:nn "), item.LTStart()) + QStringLiteral("LT ") + item.asubject
         + QLatin1Char(' ') + FormatDateTime(QStringLiteral("hh:nn - dd.mmm.yy "), item.LTEnde()) + QStringLiteral("LT"));
}

QString TCustomExport::TimeDiffText(const TFlugbuchitem& leg)
{
    const double diff = TAirport::GetTimeDiff2HB(leg.Nach, DateOf(leg.Aktuell()->LTEnde()));
    // A station with no difference to the reference yields an empty text, so the subject gets no
    // suffix.
    if (diff == 0)
        return {};
    return QStringLiteral(" TimeDiff: ") + StdToStr(diff) + QStringLiteral(" (zu FRA)");
}

QString TCustomExport::AircraftText(const TFlugbuchitem& leg)
{
    const QString muster = leg.Muster.trimmed();
    // A type made only of blanks counts as none, and the registration is used instead.
    return muster.isEmpty() ? leg.AC : muster;
}

void TCustomExport::ExportIt(TExportItem& item)
{
    // Items of type etUnbenannt are handed to ExportGeburtstag and get no duty lookup.
    if (item.typ == etUnbenannt) {
        ExportGeburtstag(item);
        return;
    }
    const auto& opt = Einstellungen().Export;
    if (item.typ == etEinsatz) {
        TBaseUmlObj* uml = item.UmlObj;
        if (!uml)
            return;
        // GetSchicht returns null past the last day, which ends the loop. schicht and typ are set
        // again each day because the extras change typ.
        for (int i = 0; TBaseSchicht* s = uml->GetSchicht(i); ++i) {
            item.schicht = s;
            item.typ = etEinsatz;
            // A layover day gets only its whole-day entry: no briefing, extras or legs.
            if (s->Layover()) {
                ExportLayover(item);
                continue;
            }
            // The briefing belongs to the first duty day of the rotation only.
            if (opt.Pickup && i == 0)
                ExportBriefing(item);
            if (opt.Waehr && !s->Nightstop().isEmpty())
                ExportWechselkurs(item);
            if (opt.Hotel)
                ExportHotel(item);
            // The exit and entry notes come from the layover repository, used here only for
            // Lufthansa.
            if (opt.AnAb && IsLufthansa())
                ExportEinAusreise(item, i);
            if (opt.Flug) {
                for (TFlugbuchitem* f : *s->Items()) {
                    // Set per leg because the item is shared and SaveIt receives it by reference.
                    item.typ = etEinsatz;
                    item.Flug = f;
                    item.Crewlist = f->CrewListe();
                    ExportEinzel(item);
                }
            } else {
                ExportSchicht(item);
            }
        }
        return;
    }
    // A duty without any leg has nothing to show: it is left out rather
    // than written with an empty period.
    if (!item.UmlObj || !item.UmlObj->FirstSchicht() || !item.UmlObj->FirstSchicht()->FirstFlug())
        return;
    item.Flug = item.UmlObj->FirstSchicht()->FirstFlug();
    // Only simulator and training duties take the leg's crew list here; other types leave Crewlist
    // as it was.
    if (item.typ == etSimulator || item.typ == etAusbildung)
        item.Crewlist = item.Flug->CrewListe();
    // Free types become one whole-day entry over the duty's period, the rest one timed entry for
    // the first leg.
    if (IsFreiTyp(item.typ))
        ExportGanztag(item);
    else
        ExportEinzel(item);
}

void TCustomExport::ExportGeburtstag(TExportItem& item)
{
    item.aBody.clear();
    item.FWholeDay = true;
    SaveIt(item);
}

void TCustomExport::ExportGanztag(TExportItem& item)
{
    // The body is cleared because the shared item may still hold the last entry's text.
    item.aBody.clear();
    item.SetLTStart(item.UmlObj->Datum()->LTStart());
    item.SetLTEnde(item.UmlObj->Datum()->LTEnde());
    item.asubject = TEinsatzTyp::LongText(item.typ);
    item.FWholeDay = true;
    SaveIt(item);
}

void TCustomExport::ExportEinzel(TExportItem& item)
{
    const TFlugbuchitem& f = *item.Flug;
    const auto& opt = Einstellungen().Export;
    // Subject and body are reset and the period taken from the leg's planned local times, since
    // the item carries values from the last entry.
    item.asubject.clear();
    item.aBody.clear();
    item.SetLTStart(f.Plan()->LTStart());
    item.SetLTEnde(f.Plan()->LTEnde());

    const QString strecke = f.Von + QLatin1Char('-') + f.Nach;
    // Chosen by the leg's own type: duty, simulator and training legs always show the route, with
    // "DH " for a deadhead; other legs show the route only when a departure station is set.
    if (f.Typ == etEinsatz || f.Typ == etSimulator || f.Typ == etAusbildung) {
        item.asubject = (f.DH ? QStringLiteral("DH ") : QString()) + f.FlugNr() + QLatin1Char(' ') + strecke;
    } else {
        item.asubject = f.FlugNr();
        if (!f.Von.isEmpty())
            item.asubject += QLatin1Char(' ') + strecke;
    }
    item.asubject += TimeDiffText(f);

    // Chosen by the item's type, not the leg's: duty-like items get a bold line with UTC times,
    // the booking and the crew, others the remark.
    if (item.typ == etEinsatz || item.typ == etSimulator || item.typ == etAusbildung) {
        item.aBody = QStringLiteral("<b>") + f.FlugNr() + QLatin1Char(' ') + f.Von + QLatin1Char(' ')
                     + HhMm(f.Plan()->UTCStart()) + QLatin1Char(' ') + HhMm(f.Plan()->UTCEnde()) + QLatin1Char(' ')
                     + f.Nach + QStringLiteral(" UTC ") + AircraftText(f) + QStringLiteral("</b>") + CRLF;
        if (opt.Buchung && item.typ == etEinsatz)
            item.aBody += QStringLiteral("Buchung: ") + f.FormatBuchung() + CRLF + CRLF;
        if (opt.Crew && item.Crewlist) {
            for (const TCrew* c : *item.Crewlist->Items()) {
                QString fkt = c->Fkt;
                // Kommt puts '>' before the function and geht puts it after; padding to 5 and 8
                // characters lines up the personnel numbers and names.
                if (c->Kommt)
                    fkt.prepend(QLatin1Char('>'));
                if (c->geht)
                    fkt.append(QLatin1Char('>'));
                item.aBody += PadRight(fkt, 5) + PadRight(c->PkNr, 8) + c->Name + QLatin1Char(' ') + c->Vorname + CRLF;
            }
        }
    } else {
        // The remark's parts as a person reads them; the stored text keeps its separators.
        item.aBody = f.FlugNr() + CRLF + Bemerkungsteile(f.Bemerkung);
    }
    SaveIt(item);
}

void TCustomExport::ExportSchicht(TExportItem& item)
{
    TBaseSchicht& s = *item.schicht;
    item.asubject.clear();
    item.aBody.clear();
    item.SetLTStart(s.Datum()->LTStart());
    item.SetLTEnde(s.Datum()->LTEnde());
    for (const TFlugbuchitem* f : *s.Items()) {
        const QString zeile = (f->DH ? QStringLiteral("DH") : QStringLiteral("  ")) + PadRight(f->FlugNr(), 6)
                              + QLatin1Char(' ') + f->Von + QLatin1Char(' ') + HhMm(f->Plan()->UTCStart())
                              + QLatin1Char(' ') + HhMm(f->Plan()->UTCEnde()) + QLatin1Char(' ') + f->Nach
                              + QLatin1Char(' ') + PadRight(AircraftText(*f), 4) + TimeDiffText(*f);
        item.aBody += zeile + CRLF;
        // The route is built from the first departure and each arrival, so FRA-JFK then JFK-BOS
        // gives "FRA-JFK-BOS".
        if (item.asubject.isEmpty())
            item.asubject = f->Von;
        item.asubject += QLatin1Char('-') + f->Nach;
    }
    item.aBody += CRLF + QStringLiteral("Alle Zeiten in UTC.");
    // The UTC times are those of the item's period, which was just set to the day's local start
    // and end.
    item.asubject += QLatin1Char(' ') + HhMm(item.UTCStart()) + QLatin1Char(' ') + HhMm(item.UTCEnde())
                     + QStringLiteral(" UTC");
    SaveIt(item);
}

void TCustomExport::ExportLayover(TExportItem& item)
{
    // The layover kind and the whole-day flag hold only for this save, then typ and FWholeDay are
    // set back so later days are built as duty.
    item.typ = extLayover;
    item.SetLTStart(item.schicht->Datum()->LTStart());
    item.SetLTEnde(item.schicht->Datum()->LTEnde());
    item.asubject = QStringLiteral("Layover");
    item.aBody.clear();
    item.FWholeDay = true;
    SaveIt(item);
    item.FWholeDay = false;
    item.typ = etEinsatz;
}

void TCustomExport::ExportBriefing(TExportItem& item)
{
    TBaseSchicht& s = *item.schicht;
    const TFlugbuchitem* f = s.FirstFlug();
    if (!f || !item.UmlObj)
        return;
    TMTVFDZRZ mtv;
    TLBAFDZRZ lba;
    CalcFDZRZSchicht(item.UmlObj, &s, &mtv, &lba);
    const QString checkIn = f->CheckIn();
    TDateTime start;
    QString subject;
    // A check-in text places the entry at that clock time on the LBA briefing's date; without it,
    // the entry starts at the MTV briefing start.
    if (!checkIn.isEmpty()) {
        start = ZeitAmDatum(checkIn, lba.Briefing().LTStart());
        subject = QStringLiteral("Checkin ") + checkIn + QStringLiteral("(UTC)");
    } else {
        start = mtv.Briefing().LTStart();
        subject = QStringLiteral("Briefing ") + HhMm(start) + QStringLiteral(" LT");
    }
    const TBasetime& plan = *f->Plan();
    // The first line shows the leg in UTC, the second in each station's local time through
    // OrtsZeit.
    const QString body = f->FlugNr() + QLatin1Char(' ') + f->Von + QLatin1Char(' ') + HhMm(plan.UTCStart())
                         + QStringLiteral(" - ") + HhMm(plan.UTCEnde()) + QLatin1Char(' ') + f->Nach
                         + QStringLiteral(" UTC") + CRLF + f->FlugNr() + QLatin1Char(' ') + f->Von + QLatin1Char(' ')
                         + OrtsZeit(plan.UTCStart(), f->Von, plan.LTStart()) + QStringLiteral(" - ")
                         + OrtsZeit(plan.UTCEnde(), f->Nach, plan.LTEnde()) + QLatin1Char(' ') + f->Nach
                         + QStringLiteral(" LT");
    Punkt(item, extBriefing, start, subject, body);
    SaveIt(item);
    item.typ = etEinsatz;
}

void TCustomExport::ExportWechselkurs(TExportItem& item)
{
    const QString ns = item.schicht->Nightstop();
    // The rate is owned here and freed on return. A euro station or a rate without text gives no
    // entry.
    const std::unique_ptr<TWUK> wuk = TWUK::GetActualWuk(ns);
    // A rate too old to show has no texts: a line break alone says nothing.
    if (!wuk || wuk->Coalpha == QStringLiteral("EUR") || wuk->EuroWaehrText().isEmpty())
        return;
    // 50.0 / 1440.0 is 50 minutes after the day's local end.
    Punkt(item, extWechselkurs, item.schicht->Datum()->LTEnde() + 50.0 / 1440.0,
          QStringLiteral("Wechselkurs ") + wuk->EuroWaehrText(), wuk->EuroWaehrText() + CRLF + wuk->WaehrEuroText());
    SaveIt(item);
    item.typ = etEinsatz;
}

void TCustomExport::ExportHotel(TExportItem& item)
{
    const QString ns = item.schicht->Nightstop();
    QString hotel;
    if (IsLufthansa()) {
        if (TRepositoryLayover* repo = RepositoryLayover(); repo && !ns.isEmpty())
            hotel = repo->GetHotel(ns);
    } else if (const TFlugbuchitem* last = item.schicht->LastFlug()) {
        hotel = last->Hotel();
    }
    if (hotel.isEmpty())
        return;
    // 1.0 / 24.0 is one hour after the day's end. With Lufthansa the hotel comes from the
    // repository by nightstop, otherwise from the last leg.
    Punkt(item, extHotel, item.schicht->Datum()->LTEnde() + 1.0 / 24.0, QStringLiteral("Hotel ") + ns, hotel);
    SaveIt(item);
    item.typ = etEinsatz;
}

void TCustomExport::ExportEinAusreise(TExportItem& item, int index)
{
    TRepositoryLayover* repo = RepositoryLayover();
    if (!repo)
        return;
    TBaseSchicht& s = *item.schicht;
    const TFlugbuchitem* erster = s.FirstFlug();
    // The exit note is only for later days (index above 0) with a departure station, and is placed
    // one hour before the day starts.
    if (index > 0 && erster && !erster->Von.isEmpty()) {
        const QString aus = repo->GetAusreise(erster->Von);
        if (!aus.isEmpty()) {
            Punkt(item, extAusreise, s.Datum()->LTStart() - 1.0 / 24.0, QStringLiteral("Ausreise ") + erster->Von, aus);
            SaveIt(item);
        }
    }
    const QString ns = s.Nightstop();
    if (!ns.isEmpty()) {
        const QString ein = repo->GetEinreise(ns);
        if (!ein.isEmpty()) {
            // The entry note is placed 30 minutes after the day's end, at its nightstop.
            Punkt(item, extEinreise, s.Datum()->LTEnde() + 30.0 / 1440.0, QStringLiteral("Einreise ") + ns, ein);
            SaveIt(item);
        }
    }
    item.typ = etEinsatz;
}
