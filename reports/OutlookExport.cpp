/*
 * Exports duty entries as appointments into a calendar of a mail program's session, first deleting
 * the range's earlier exports. Connect reaches the session and picks the target calendar from the
 * export settings; SetKalender and GetKalender find and list calendars by name and entry ID.
 * Loeschen deletes the appointments in the run's date range whose whole category is one of this
 * program's kinds and is still enabled in the options. SaveIt then adds one appointment per item.
 * The chosen folder is held in FExpKal; when none was found, every read and write goes to the
 * session's default calendar.
 */
#include "reports/OutlookExport.h"

#include "core/DateTime.h"
#include "core/DialogService.h"
#include "core/EinsatzTyp.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "core/QuarnException.h"
#include "reports/OutlookStore.h"

#include <QCoreApplication>

namespace {

// The BusyStatus values SaveIt writes on an appointment.
constexpr int Frei = 0;
constexpr int Beschaeftigt = 2;
constexpr int Abwesend = 3;

}   // namespace

TOutlookExport::TOutlookExport(IOutlookSession* session) : OutlXP(session) {}

TOutlookExport::~TOutlookExport() = default;

void TOutlookExport::Verbunden()
{
    Info(QStringLiteral("Verbunden"));
    Info(QStringLiteral("Version: ") + OutlXP->Version());
    Info(QStringLiteral("Machine: ") + OutlXP->Machine());
    Info(OutlXP->NewSession() ? QStringLiteral("Session: New") : QStringLiteral("Session: old"));
}

// Succeeds only when the session is connected, either already or by this call, and the calendar
// named in the export settings is found; a calendar that is not found fails the whole connection.
bool TOutlookExport::Connect()
{
    if (!OutlXP)
        return false;
    if (OutlXP->Connected())
        Verbunden();
    else if (OutlXP->Connect())
        Verbunden();
    else
        return false;
    return SetKalender(Einstellungen().Export.OutlKal);
}

bool TOutlookExport::SetKalender(const QString& choice)
{
    // Clears the previous choice first, so a failed lookup leaves FExpKal null and later writes
    // fall back to the default calendar.
    FKalID.clear();
    FExpKal = nullptr;
    // The text before the first tab names the store and the rest names the calendar:
    // "Persönlich\tDienst" gives store "Persönlich" and calendar "Dienst". Without a tab, the
    // store's first calendar folder is taken and FKalID stays empty.
    const qsizetype tab = choice.indexOf(QLatin1Char('\t'));
    const QString store = tab < 0 ? choice : choice.left(tab);
    const QString kalender = tab < 0 ? QString() : choice.mid(tab + 1);
    const QList<IOutlookFolder*> stores = OutlXP->Stores();
    for (int i = 0; i < stores.size(); ++i) {
        if (stores[i]->Name() != store)
            continue;
        IOutlookFolder* standard = OutlXP->DefaultCalendar();
        // In the first store, a calendar name equal to the default calendar's keeps FExpKal null,
        // so the default calendar itself is used.
        if (i == 0 && standard && standard->Name() == kalender)
            return true;
        for (IOutlookFolder* f : stores[i]->Folders()) {
            if (f->DefaultItemType() != 1)
                continue;
            if (kalender.isEmpty() || f->Name() == kalender) {
                FExpKal = f;
                if (!kalender.isEmpty())
                    FKalID = f->EntryID();
                return true;
            }
            // Only one level below a calendar folder is searched.
            for (IOutlookFolder* sub : f->Folders())
                if (sub->Name() == kalender) {
                    FExpKal = sub;
                    FKalID = sub->EntryID();
                    return true;
                }
        }
    }
    return false;
}

QStringList TOutlookExport::GetKalender()
{
    // Each line is either a bare store name or three tab-separated fields: an index or "Kalender:
    // ", the calendar name and its entry ID. The default calendar comes first as index 0, with its
    // subfolders numbered from 1.
    QStringList r;
    const QChar tab = QLatin1Char('\t');
    if (IOutlookFolder* standard = OutlXP->DefaultCalendar()) {
        r << QStringLiteral("0") + tab + QStringLiteral("Default") + tab + standard->EntryID();
        int i = 0;
        for (IOutlookFolder* sub : standard->Folders())
            r << QString::number(++i) + tab + sub->Name() + tab + sub->EntryID();
    }
    for (IOutlookFolder* store : OutlXP->Stores()) {
        r << store->Name();
        for (IOutlookFolder* f : store->Folders()) {
            if (f->DefaultItemType() != 1)
                continue;
            r << QStringLiteral("Kalender: ") + tab + f->Name() + tab + f->EntryID();
            for (IOutlookFolder* sub : f->Folders())
                r << QStringLiteral("Kalender: ") + tab + sub->Name() + tab + sub->EntryID();
        }
    }
    return r;
}

QString TOutlookExport::OutlookDatum(TDateTime t)
{
    const QTime z = ToQTime(t);
    // Hours 0 and 12 both show as 12 and are told apart by am/pm: 00:30 gives "12:30 am", and
    // 13:05 gives "01:05 pm".
    int h = z.hour() % 12;
    if (h == 0)
        h = 12;
    return FormatDateTime(QStringLiteral("dd.mm.yy "), t)
           + QStringLiteral("%1:%2 %3").arg(h, 2, 10, QLatin1Char('0')).arg(z.minute(), 2, 10, QLatin1Char('0'))
                 .arg(z.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

QString TOutlookExport::FilterText(TDateTime von, TDateTime bis)
{
    // The upper bound is midnight at the start of the day after bis, so all of that day's
    // appointments fall inside: bis 31.03.2021 15:00 gives "01.04.21 12:00 am".
    return QStringLiteral("([Start] >= \"") + OutlookDatum(von) + QStringLiteral("\") AND ([Start] <= \"")
           + OutlookDatum(DateOf(bis) + 1) + QStringLiteral("\")");
}

bool TOutlookExport::IsExportedCategory(const QString& category)
{
    // The whole text must be one kind's name: "Einsatzbesprechung" of the
    // user is no entry of this program.
    int typ = -1;
    // There is no break, so when several kinds match, the highest one wins.
    for (int t = 1; t <= 26; ++t)
        if (ExportKategorie(t) == category || TEinsatzTyp::LongText(t) == category)
            typ = t;
    if (category == QStringLiteral("???"))
        typ = 26;
    if (typ < 0)
        return false;
    const auto& e = Einstellungen().Export;
    switch (typ) {
    case etUnbenannt: return e.Geb;
    case etOff:
    case etOrtstag: return e.OFF;
    case etReserve: return e.SBRES;
    case etSimulator:
    case etAusbildung: return e.Sim;
    case etSonstiges: return e.Sonst;
    case etUrlaub:
    case etTeilzeit:
    case etKrank:
    case etUnbezUrlaub:
    case etSonderurlaub:
    case etKurzarbeit: return e.UTK;
    case etEmergency:
    case etDienstlich:
    case etMedical: return e.Dienst;
    // Kinds without an option of their own are always exported.
    default: return true;
    }
}

IOutlookFolder* TOutlookExport::ZielOderStandard()
{
    return FExpKal ? FExpKal : OutlXP->DefaultCalendar();
}

void TOutlookExport::Loeschen()
{
    const QString filter = FilterText(FParam.von, FParam.bis);
    if (!OutlXP->Connected())
        OutlXP->Connect();
    // Lets pending UI events run before the calendars are searched.
    QCoreApplication::processEvents();
    IOutlookFolder* standard = OutlXP->DefaultCalendar();
    if (!standard)
        return;
    for (IOutlookFolder* sub : standard->Folders())
        Info(QStringLiteral("Kalender: ") + sub->Name() + QStringLiteral(" ID: ") + sub->EntryID());
    // The restriction only narrows by start time; each item is checked again below against its
    // start day and its category.
    std::unique_ptr<IOutlookItems> items = ZielOderStandard()->Restrict(filter);
    const int n = items ? items->Count() : 0;
    if (n <= 0)
        return;
    int geloescht = 0;
    Info(QStringLiteral("Durchsuche alte Flüge..."));
    auto fortschritt = [&](int v) {
        if (FParam.Progress)
            FParam.Progress(v, n);
    };
    fortschritt(0);
    Info(QStringLiteral("Anzahl: %1").arg(n));
    const TDateTime vonTag = DateOf(FParam.von);
    const TDateTime bisTag = DateOf(FParam.bis);
    try {
        // Runs from the last index down so that, if a deletion renumbers the items after it, the
        // ones still to visit keep their indices.
        for (int i = n; i >= 1; --i) {
            // Every 50 items on the way down (100, 50 of 120 found).
            if (i % 50 == 0) {
                fortschritt(i);
                QCoreApplication::processEvents();
            }
            const TOutlookTermin* t = items->Item(i);
            if (!t)
                continue;
            const TDateTime tag = DateOf(t->Start);
            if (!IsExportedCategory(t->Categories) || tag < vonTag || tag > bisTag)
                continue;
            try {
                items->Delete(i);
                ++geloescht;
            } catch (const EQuarnException&) {
                // A failed deletion is reported with the current count, the index and the number
                // deleted so far, and the loop goes on.
                TDialogService::Meldung(QStringLiteral("%1-%2-%3").arg(items->Count()).arg(i).arg(geloescht),
                                        QStringLiteral("löschen"));
            }
        }
    } catch (const std::exception&) {
        // Reading the items failed: the run goes on with writing.
    }
    Info(QStringLiteral("Gelöscht: %1").arg(geloescht));
    Info(QStringLiteral("Suche beendet."));
    fortschritt(0);
}

void TOutlookExport::SaveIt(TExportItem& item)
{
    InfoLT(item);
    QCoreApplication::processEvents();
    TOutlookTermin t;
    t.Start = item.LTStart();
    t.Subject = item.asubject;
    t.Body = item.aBody;
    t.ReminderSet = false;
    t.Categories = ExportKategorie(item.typ);
    // A whole-day item sets AllDayEvent and leaves End unset.
    if (item.WholeDay())
        t.AllDayEvent = true;
    else
        t.End = item.LTEnde();
    const auto& e = Einstellungen().Export;
    // Official duties depend on DPAnw and the listed off kinds on OFFAnw: with the option on they
    // show as Frei, otherwise as Beschaeftigt or Abwesend. All other kinds show as Abwesend.
    switch (item.typ) {
    case etDienstlich: t.BusyStatus = e.DPAnw ? Frei : Beschaeftigt; break;
    case etUrlaub:
    case etOff:
    case etTeilzeit:
    case etUnbezUrlaub:
    case etOrtstag: t.BusyStatus = e.OFFAnw ? Frei : Abwesend; break;
    default: t.BusyStatus = Abwesend;
    }
    // With neither a chosen nor a default calendar, the appointment is not written anywhere.
    if (IOutlookFolder* f = ZielOderStandard())
        f->Add(t);
}

void TOutlookExport::Disconnect()
{
    if (OutlXP && OutlXP->Connected())
        OutlXP->Disconnect();
    // Logs the disconnection even when no session was connected.
    Info(QStringLiteral("Verbindung getrennt"));
}
