/*
 * Job state and the job list. SetFlug fills a leg job from a logbook entry and derives its
 * display, ID and addresses. SetStatus and SetProgress record state and tell the owner through
 * FOnNotify. The date-window helpers and CheckOk decide which legs qualify for a job, and
 * TToDoListe owns the jobs, unique by UID and kept sorted by kind, then UID.
 */
#include "online/ToDoItem.h"

#include "core/DateinameVonAussen.h"

#include "core/Basetime.h"
#include "core/EinsatzTyp.h"
#include "core/FormatSettings.h"
#include "online/OnlineWeb.h"

#include <algorithm>

TToDoItem::TToDoItem()
    : FFlug(std::make_unique<TFlugbuchitem>())
{
}

TToDoItem::~TToDoItem() = default;

QString TToDoItem::ID() const
{
    // SetFlug sets fID to the file name. Jobs without a leg use title, info and display together.
    return fID.isEmpty() ? FTitel + FInfo + FAnzeige : fID;
}

void TToDoItem::SetStatus(int value)
{
    fStatus = value;
    DoNotify(cnSetProgress);
}

void TToDoItem::SetProgress(int value)
{
    fProgress = value;
    // Progress 100 finishes the job: any status other than 1 becomes 2, so a job has to set 1
    // before its final progress.
    if (value == 100 && fStatus != 1)
        fStatus = 2;
    DoNotify(cnSetProgress);
}

void TToDoItem::DoNotify(TToDoNotification action)
{
    if (FOnNotify)
        FOnNotify(this, action);
}

namespace {

TDateTime UtcStartdatum(const TFlugbuchitem* f)
{
    return f->Plan()->UTCStartdatum();
}

} // namespace

bool TToDoItem::HatFlug(const TFlugbuchitem* f)
{
    // A zero planned UTC start counts as no plan.
    return f && f->Plan() && f->Plan()->UTCStart() != 0;
}

bool TToDoItem::IstSim(const TFlugbuchitem* f)
{
    return f->Typ == etSimulator || f->Typ == etAusbildung;
}

void TToDoItem::SetFlug(const TFlugbuchitem* leg)
{
    // A null leg keeps the entry held so far, which is empty right after construction.
    if (leg)
        FFlug->Assign(leg);
    FInfo = FFlug->FlugNr();
    FAnzeige = FlugAnzeige();
    // The file name needs the copied leg, and it becomes both rest and the ID. A leg job's UID
    // therefore follows its kind's GetFileName.
    rest = GetFileName();
    fID = rest;
    CreateHtml();
}

void TToDoItem::CreateHtml()
{
    if (!HatFlug(FFlug.get()))
        return;
    const TDateTime d = UtcStartdatum(FFlug.get());
    Fhtmltext = SubCreateHtml(d);
    // The day before is the alternate. The leg-log job overrides this with the day after.
    htmlalternate = SubCreateHtml(d - 1);
}

TDateTime TToDoItem::StartRange()
{
    const QDate heute = ToQDate(Clock::Date());
    // The same day one month back, with QDate clamping the day: 31 March gives the last day of
    // February.
    return FromQDate(heute.addMonths(-1));
}

TDateTime TToDoItem::EndRange()
{
    const QDate heute = ToQDate(Clock::Date());
    const QDate erster(heute.year(), heute.month(), 1);
    // Up to the 26th the window ends at the month's end, later at the next month's end: 15 March
    // gives 1 April minus one day, 31 March; 27 March gives 30 April.
    return FromQDate(erster.addMonths(heute.day() <= 26 ? 1 : 2).addDays(-1));
}

bool TToDoItem::CheckOk(const TFlugbuchitem* leg, TDateTime start, TDateTime ende)
{
    if (!HatFlug(leg))
        return false;
    const TDateTime d = UtcStartdatum(leg);
    if (d > ende)
        return false;
    // A zero start disables the lower bound. The end bound always applies.
    if (start != 0 && d < start)
        return false;
    // Standby-airport and layover entries never qualify.
    return !(leg->StandbyAirport || leg->Layover);
}

QString TToDoItem::FlugAnzeige() const
{
    const TFlugbuchitem* f = FFlug.get();
    if (!HatFlug(f))
        return QString();
    const QString datum = FormatDateTime(FormatSettings().ShortDateFormat, UtcStartdatum(f));
    if (IstSim(f))
        return QStringLiteral("SIM ") + datum;
    return (f->DH ? QStringLiteral("DH ") : QString()) + QLatin1Char('(') + f->Von + QLatin1Char('-') + f->Nach
         + QStringLiteral(") ") + datum;
}

QString TToDoItem::FlugBaseFile() const
{
    const TFlugbuchitem* f = FFlug.get();
    if (!HatFlug(f))
        return QString();
    // Flight number and station come from rosters and pages: only names, so
    // that every file made of this stays in its folder and can be written.
    return (IstSim(f) ? QStringLiteral("SIM") : QString()) + OnlineWeb::FormatDateYYMMDD(UtcStartdatum(f))
         + QLatin1Char('_') + DateinameVonAussen(f->FlugNr()) + QLatin1Char('_') + DateinameVonAussen(f->Von)
         + QStringLiteral(".txt");
}

int TToDoCompare(const TToDoItem* a, const TToDoItem* b)
{
    if (a->Typ() != b->Typ())
        return a->Typ() < b->Typ() ? -1 : 1;
    const int c = QString::compare(a->UID(), b->UID(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool TToDoListe::Add(std::unique_ptr<TToDoItem>& job)
{
    // A null or duplicate job gives false and stays in the caller's pointer.
    if (!job || Find(job->UID()))
        return false;
    FItems.push_back(std::move(job));
    // Re-sorted after every insert. UIDs are unique, so the order is fully determined.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const auto& a, const auto& b) { return TToDoCompare(a.get(), b.get()) < 0; });
    return true;
}

TToDoItem* TToDoListe::Find(const QString& uid) const
{
    for (const auto& j : FItems)
        if (j->UID() == uid)
            return j.get();
    return nullptr;
}

bool TToDoListe::Remove(const QString& uid)
{
    const auto it = std::find_if(FItems.begin(), FItems.end(), [&](const auto& j) { return j->UID() == uid; });
    if (it == FItems.end())
        return false;
    FItems.erase(it);
    return true;
}

TToDoItem* TToDoListe::NaechsterOffener() const
{
    // The first job not yet started, in sorted order.
    for (const auto& j : FItems)
        if (!j->Gestartet())
            return j.get();
    return nullptr;
}
