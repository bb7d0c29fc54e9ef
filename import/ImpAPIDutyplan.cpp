/*
 * Reads the crew API's duty plan into a fresh imported roster and, in LiesAPIDutyplanFile, checks
 * it and stores it. Control runs from the size check, through loading the file and walking every
 * event of every roster day, to the entry check and the roster's Speichern. ImportEvent builds one
 * item in FImpFlug, and FinishEvent must follow it each time: it takes that item and adds it to
 * the roster or drops it. A file refused at any step leaves the logbook unchanged.
 */
#include "import/ImpAPIDutyplan.h"

#include "core/EinsatzTyp.h"
#include "core/QuarnException.h"
#include "import/Dienstplandatei.h"
#include "model/APIDutyplan.h"
#include "model/Online.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAPIDutyplan, "quarn.import.apidutyplan")

using namespace APIDutyplan;

TImpAPIDutyplan::TImpAPIDutyplan() : FEinsatzplan(std::make_unique<TImportEinsatzplan>()) { }

TImpAPIDutyplan::~TImpAPIDutyplan() = default;

void TImpAPIDutyplan::Import(const QString& fileName)
{
    FImpFlug.reset();
    FEinsatzplan = std::make_unique<TImportEinsatzplan>();
    const std::unique_ptr<TAPIDutyplan> plan = TAPIDutyplan::LoadFromFile(fileName);
    Import(*plan);
}

void TImpAPIDutyplan::Import(const TAPIDutyplan& plan)
{
    FImpFlug.reset();
    FEinsatzplan = std::make_unique<TImportEinsatzplan>();
    for (const TRosterDay& d : plan.rosterDays) {
        const TDateTime day = IsoZeitUTC(d.day);
        // Because the test is "more than", the roster can reach the limit plus one item before the
        // loop returns. That one extra item is what lets PruefeEintraege see the excess and refuse
        // the file.
        for (const TEventsClass& e : d.events) {
            // Beyond the entries of any roster nothing more is kept; the
            // caller refuses the file (Dienstplandatei::PruefeEintraege).
            if (FEinsatzplan->ImpFlights().size() > size_t(Dienstplandatei::GrenzeEintraege))
                return;
            // ImportEvent leaves its item in FImpFlug. FinishEvent must take it out before the
            // next event replaces it.
            ImportEvent(e, day);
            FinishEvent();
        }
    }
}

void TImpAPIDutyplan::ImportEvent(const TEventsClass& event, TDateTime day)
{
    FImpFlug = std::make_unique<TImpFlug>();
    TImpFlug& f = *FImpFlug;
    f.SchichtDatum = day;
    f.Typ = CodeToEinsatzTyp(event.eventCategory, TInputSource::Dutyplan);
    f.Von = event.startLocation;
    f.Nach = event.endLocation;
    if (event.wholeDay) {
        // From local 00:00 of the day to local 00:00 of the next, however
        // long the day is; an absence becomes 00:00 to 23:59 of its day when
        // it is prepared (TFlugbuchitem::KorrigiereDatum).
        f.Plan()->SetLTStart(DateOf(day));
        f.Plan()->SetLTEnde(DateOf(day) + 1);
    } else {
        // A missing start or end time leaves that plan time unset.
        if (!event.startTime.isEmpty())
            f.Plan()->SetUTCStart(IsoZeitUTC(event.startTime));
        if (!event.endTime.isEmpty())
            f.Plan()->SetUTCEnde(IsoZeitUTC(event.endTime));
    }
    f.SInfo = event.eventDetails;
    // The crew-list and landing-report links from the event are kept with the item.
    f.links.crewlist = event._links.crewList.href;
    f.links.lleg = event._links.landingReport.href;
}

void TImpAPIDutyplan::FinishEvent()
{
    // Moving the item out leaves FImpFlug empty, so a second FinishEvent without a new ImportEvent
    // does nothing.
    std::unique_ptr<TImpFlug> f = std::move(FImpFlug);
    if (!f || f->Typ == etHotel || f->Typ == etBriefing)
        return;
    // An item that PrepareImpFlug rejects is dropped, and the other events are still read.
    if (!PrepareImpFlug(*f, nullptr))
        return;
    FEinsatzplan->Add(std::move(f));
}

bool LiesAPIDutyplanFile(const QString& fileName, TImportErgebnis& aErgebnis)
{
    aErgebnis.Titel = QStringLiteral("Import");
    // A file far larger than any roster is refused before it is read.
    const QString groesse = Dienstplandatei::Pruefe(fileName, Dienstplandatei::GrenzeAPIDutyplan);
    if (!groesse.isEmpty()) {
        qCWarning(lcAPIDutyplan) << fileName << "nicht gelesen:" << groesse;
        aErgebnis.Melde(groesse);
        return false;
    }
    TImpAPIDutyplan imp;
    try {
        imp.Import(fileName);
    } catch (const EQuarnException& e) {
        qCWarning(lcAPIDutyplan) << fileName << "nicht gelesen:" << e.Message();
        aErgebnis.Melde(QStringLiteral("Der Dienstplan ") + QFileInfo(fileName).fileName()
                        + QStringLiteral(" kann nicht gelesen werden, das Flugbuch bleibt unverändert.\n") + e.Message());
        return false;
    }
    // The count is taken after reading, so it can be one above the limit.
    const QString zuViele = Dienstplandatei::PruefeEintraege(fileName, imp.Einsatzplan().ImpFlights().size());
    if (!zuViele.isEmpty()) {
        aErgebnis.Melde(zuViele);
        return false;
    }
    const bool ok = imp.Einsatzplan().Speichern(aErgebnis);
    // Uebernommen is set only when the save succeeded.
    if (ok)
        aErgebnis.Uebernommen = int(imp.Einsatzplan().ImpFlights().size());
    return ok;
}

bool ImportAPIDutyplanFile(const QString& fileName)
{
    TImportErgebnis ergebnis;
    const bool ok = LiesAPIDutyplanFile(fileName, ergebnis);
    // The messages are shown whether or not the import succeeded.
    ZeigeMeldungen(ergebnis);
    return ok;
}
