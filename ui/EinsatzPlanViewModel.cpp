/*
 * Holds the rotations of the roster chart and carries out the popup menu's commands on the chosen
 * rotation. UmlaufList loads lazily through ReloadUmlaeufe. That method takes the request
 * deadlines of the month after the shown one and reads the rotations from twelve months before the
 * shown month to twelve months after the next. The month figures are cached by month start in
 * FWerte, and every reload clears them. Commands act on FCurrent, which every reload sets to null.
 * Other parts of the program are reached through messages of TMyMessageManager.
 */
#include "ui/EinsatzPlanViewModel.h"

#include "core/Aktuell.h"
#include "core/Datacom.h"
#include "core/DetailMessage.h"
#include "core/DialogService.h"
#include "core/Hilfsfunktionen.h"
#include "core/Messages.h"
#include "core/MyMessageManager.h"
#include "core/PrivDatabase.h"
#include "core/Profil.h"
#include "core/QuarnException.h"
#include "core/RepositoryLayover.h"
#include "model/BelList.h"
#include "model/FertAuft.h"
#include "model/FlugbuchService.h"
#include "model/MPG.h"
#include "ui/DrawUml.h"

#include <QDate>

#include <exception>

namespace {

// QDate::addMonths clamps the day to the target month's length, so 31.01. plus one month gives the
// end of February; the callers pass month starts.
TDateTime PlusMonate(TDateTime d, int n)
{
    return FromQDate(ToQDate(d).addMonths(n));
}

}   // namespace

TEinsatzPlanViewModel::TEinsatzPlanViewModel(QObject* parent) : TAktuellViewModel(parent)
{
    // The chart follows the day itself (the frame's AktDay): no month hook.
    SetOnAktMonthChanged(OnRebuild());
}

TEinsatzPlanViewModel::~TEinsatzPlanViewModel() = default;

// When nothing is read (logbook closed, or a reload already running), an empty list stands in, so
// callers never get null.
TUmlaufList* TEinsatzPlanViewModel::UmlaufList()
{
    if (!FUmlList)
        ReloadUmlaeufe(Aktuell().AktDay());
    if (!FUmlList)
        FUmlList = std::make_unique<TUmlaufList>();
    return FUmlList.get();
}

void TEinsatzPlanViewModel::ReloadUmlaeufe(TDateTime aDate)
{
    // A reload started by the save that the question below causes would read
    // the same rotations again; this reading comes after that save anyway.
    if (FLaedt)
        return;
    FLaedt = true;
    // Clears FLaedt on every way out: the early return for a closed logbook and an exception from
    // loading alike.
    struct TEnde {
        bool& f;
        ~TEnde() { f = false; }
    } ende{FLaedt};
    TMyMessageManager::Instance().Send<TCheckUpdatesPending>(this, AktDay());
    // Cleared even when the logbook is closed and nothing is read.
    FCurrent = nullptr;
    if (aDate == 0)
        aDate = AktDay();
    if (!TFlugbuchService::IstOffen())
        return;
    // For 15.06.2021: F = 01.06.2021, deadlines of 01.07.2021, and bounds 01.06.2020 and
    // 01.07.2022 are passed to the loader.
    const TDateTime F = StartOfTheMonth(aDate);
    MPG().GetRequesttermine(PlusMonate(F, 1));
    FRequestschluss = MPG().Requestschluss();
    FFixPunkt = MPG().Fixpunkt();
    FStreichschluss = MPG().Streichschluss();
    FUmlList.reset();
    // Monat = 0 makes the next Monatswerte call read the figures again.
    FWerte = {};
    FUmlList = TFlugbuchService::LadeEinsaetze(PlusMonate(F, -12), PlusMonate(PlusMonate(F, 1), 12));
    ++FLadungen;
}

void TEinsatzPlanViewModel::DoReload(TDateTime aDate)
{
    if (OnRebuild())
        OnRebuild()(aDate);
    else
        ReloadUmlaeufe(aDate);
}

// ---------------------------------------------------------------- month figures

const TEinsatzPlanViewModel::TMonatsWerte& TEinsatzPlanViewModel::Monatswerte()
{
    // A failed read still records the month, so zeros are shown until the month changes or a
    // reload clears the cache.
    const TDateTime monat = StartOfTheMonth(AktDay());
    if (FWerte.Monat != monat) {
        FWerte = {};
        FWerte.Monat = monat;
        if (TFlugbuchService::IstOffen()) {
            try {
                FWerte.Anspruch = TFlugbuchService::Anspruch(monat);
                FWerte.ET = TFlugbuchService::FreieTage(monat);
                FWerte.BZW = TFlugbuchService::BZWMonat(monat);
            } catch (const EQuarnException&) {
                // The row header then shows no figures; painting goes on.
            }
        }
    }
    return FWerte;
}

int TEinsatzPlanViewModel::Anspruch()
{
    return Monatswerte().Anspruch;
}

int TEinsatzPlanViewModel::ET()
{
    return Monatswerte().ET;
}

double TEinsatzPlanViewModel::GesBZW()
{
    return Monatswerte().BZW;
}

// Equal values give the plus form: 10 and 10 yield "10/+0".
QString TEinsatzPlanViewModel::FreieTageText(int aAnspruch, int aET)
{
    if (aET < aAnspruch)
        return QStringLiteral("%1/%2").arg(aAnspruch).arg(aET);
    return QStringLiteral("%1/+%2").arg(aAnspruch).arg(aET - aAnspruch);
}

// ---------------------------------------------------------------- commands

void TEinsatzPlanViewModel::Loeschen()
{
    if (!FCurrent)
        return;
    TUmlObj* uml = FCurrent;
    const TSchreibErgebnis e = TFlugbuchService::LoescheEinsatz(*uml);
    if (!e.Gespeichert) {
        TDialogService::Meldung(e.Fehler, QStringLiteral("Löschen"));
        return;
    }
    // The rebuild's reload replaces the rotations: nothing may point at them.
    FCurrent = nullptr;
    try {
        // true asks for the quiet rebuild. It starts at the first day the deletion touched.
        TFlugbuchService::Neuaufbau(true, e.ErsterTag);
    } catch (const EQuarnException& ex) {
        TDialogService::Meldung(ex.Message(), QStringLiteral("Löschen"));
    }
}

void TEinsatzPlanViewModel::ShowDetail()
{
    if (FCurrent)
        TMyMessageManager::Instance().Send<TDetailMessage>(this, FCurrent);
}

void TEinsatzPlanViewModel::Drucken()
{
    if (FCurrent)
        TMyMessageManager::Instance().Send<TDruckMessage>(this, FCurrent);
}

void TEinsatzPlanViewModel::ShowLayover(const QString& aMenuS)
{
    QString rest = aMenuS;
    // Drops the first word of the caption: "Layoverinfo JFK" leaves "JFK".
    SplitToken(rest, QLatin1Char(' '));
    TMyMessageManager::Instance().Send<TLayoverMessage>(this, TLayoverState::ly_Show, rest);
}

void TEinsatzPlanViewModel::ShowGeburtstag(QObject* aControl, TDateTime aDate)
{
    TPrivDatabase* db = TPrivDatabase::Instance();
    const QString html = db ? db->GetHtmlGeburtstag(aDate) : QString();
    TMyMessageManager::Instance().Send<THintMessage>(this, aControl, html);
}

bool TEinsatzPlanViewModel::IsGeburtstag(TDateTime aDate) const
{
    TPrivDatabase* db = TPrivDatabase::Instance();
    return db && db->IsGeburtstag(aDate);
}

// Only the first of consecutive days at one station counts, and home base and empty stations are
// skipped. Nightstops JFK, JFK, "", JFK give two JFK items, because the empty day resets the
// comparison.
QStringList TEinsatzPlanViewModel::LayoverItems() const
{
    QStringList result;
    if (!FCurrent || !IsLufthansa())
        return result;
    TRepositoryLayover* repo = RepositoryLayover();
    QString vorher;
    try {
        const TSchichtList* liste = FCurrent->SchichtList();
        for (int i = 0; liste && i < liste->Count(); ++i) {
            const TBaseSchicht* s = FCurrent->GetSchicht(i);
            const QString station = s ? s->Nightstop() : QString();
            const bool neu = station != vorher;
            vorher = station;
            if (!neu || station.isEmpty() || station == AktHomebase())
                continue;
            if (!repo || !repo->ExistsLayover(station))
                continue;
            result << QStringLiteral("Layoverinfo ") + station;
        }
    } catch (const EQuarnException&) {
        // Without its legs a rotation offers no layover items.
    }
    return result;
}

TDrawUml* TEinsatzPlanViewModel::GetDrawUmlFromBel(const TBelegt* aBel) const
{
    if (!aBel || !aBel->FAPItem)
        return nullptr;
    // Null when the order's Additional is not a rotation painter.
    return dynamic_cast<TDrawUml*>(aBel->FAPItem->Additional);
}

TUmlObj* TEinsatzPlanViewModel::GetUmlFromBel(const TBelegt* aBel) const
{
    const TDrawUml* d = GetDrawUmlFromBel(aBel);
    return d ? d->UmlObj() : nullptr;
}
