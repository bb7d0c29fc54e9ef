/*
 * Exports entries into a calendar of the user's Google account through a TGoogleKalender client
 * that it does not own. Connect signs in, then looks up the calendar whose title matches the
 * export settings and keeps its id in FKalenderID. Loeschen and SaveIt both use that id, so
 * Connect must succeed first; Loeschen returns at once without an id. Loeschen removes the events
 * of the run's date range that carry the program's colour id. SaveIt turns each entry into an
 * event object (Termin) and adds it. Both wait PauseMs after each change, and a failed Connect
 * leaves a German message in FFehler.
 */
#include "reports/GoogleExport.h"

#include "core/DateTime.h"
#include "core/Einstellungen.h"
#include "core/FormatSettings.h"
#include "online/GoogleKalender.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

namespace {

// The colour id set on every event this export writes. Loeschen deletes only events carrying it,
// so events of other colours in the same calendar survive a rerun.
const QString cFarbe = QStringLiteral("9");
// Sent with timed events, because OrtsZeit writes wall-clock time without an offset and the server
// must know in which zone to read it.
const QString cZone = QStringLiteral("Europe/Berlin");

QString Datum(TDateTime t)
{
    // The date part alone, e.g. 2021-01-20, the form a whole-day event's date field takes.
    return FormatDateTime(QStringLiteral("yyyy-mm-dd"), t);
}

QString OrtsZeit(TDateTime t)
{
    // Local date and time joined by 'T' with no zone suffix, e.g. 2021-01-10T09:05:00; the zone
    // goes separately in timeZone.
    return Datum(t) + QLatin1Char('T') + FormatDateTime(QStringLiteral("hh:nn:ss"), t);
}

// The start of a listed event as the system shows a date and time, in
// Central European time like the entries themselves.
QString StartText(const QString& start)
{
    // A start of at most ten characters is a bare date, as whole-day events come back, and is
    // shown as a date without a time.
    if (start.size() <= 10)
        return DateToStr(FromQDate(QDate::fromString(start, Qt::ISODate)));
    const QDateTime t = QDateTime::fromString(start, Qt::ISODate);
    // Text that does not parse is shown as received rather than dropped.
    if (!t.isValid())
        return start;
    // The parsed time is taken to UTC and converted back through TBasetime, so the text shows
    // local time whatever offset the server sent.
    TBasetime b;
    b.SetUTCStart(FromQDateTime(t.toUTC()));
    return DateTimeToStr(b.LTStart());
}

}   // namespace

TGoogleExport::TGoogleExport(TGoogleKalender* cal) : FCal(cal) {}

TGoogleExport::~TGoogleExport() = default;

// With no pause configured, pending events are still processed once. Otherwise a local event loop
// runs until the single-shot timer quits it, so the interface stays live while waiting instead of
// the thread sleeping.
void TGoogleExport::Pause() const
{
    if (PauseMs <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(PauseMs, &loop, &QEventLoop::quit);
    loop.exec();
}

bool TGoogleExport::Connect()
{
    // Both are cleared first, so a failed Connect leaves no id from an earlier run for Loeschen or
    // SaveIt.
    FFehler.clear();
    FKalenderID.clear();
    // Without a client the call fails and FFehler stays empty.
    if (!FCal)
        return false;
    Info(QStringLiteral("Refresh Token"));
    if (!FCal->Verbinden()) {
        FFehler = QStringLiteral("Die Anmeldung bei Google ist nicht zustande gekommen.");
        Info(FFehler);
        return false;
    }
    Info(QStringLiteral("Read Calendars"));
    const QString titel = Einstellungen().Export.GoogleKal;
    // The first calendar whose summary equals the configured title exactly is taken; a later one
    // with the same title is ignored.
    for (const TGoogleKalenderEintrag& k : FCal->Kalender()) {
        if (k.summary == titel) {
            FKalenderID = k.id;
            return true;
        }
    }
    Info(QStringLiteral("No Calendar found"));
    FFehler = QStringLiteral("Im Google-Konto gibt es keinen Kalender \"%1\".").arg(titel);
    return false;
}

void TGoogleExport::Loeschen()
{
    if (FKalenderID.isEmpty())
        return;
    // The range runs from the local start of von to the day after the date of bis, so the whole
    // last day is covered whatever time bis holds; it is then queried in UTC.
    TBasetime bereich;
    bereich.SetLTStart(FParam.von);
    bereich.SetLTEnde(DateOf(FParam.bis) + 1);
    // Every page: stopping after the first would leave older entries beside the new ones.
    for (const TGoogleTermin& t : FCal->Termine(FKalenderID, bereich.UTCStart(), bereich.UTCEnde())) {
        // Events of any other colour are left alone.
        if (t.colorId != cFarbe)
            continue;
        FCal->Loesche(FKalenderID, t.id);
        Info(StartText(t.start) + QLatin1Char(' ') + t.summary + QStringLiteral(" gelöscht."));
        Pause();
    }
}

QJsonObject TGoogleExport::Termin(TExportItem& item)
{
    QJsonObject start, ende;
    if (item.WholeDay()) {
        start[QStringLiteral("date")] = Datum(item.ErsterTag());
        ende[QStringLiteral("date")] = Datum(item.TagNachLetztem());
    } else {
        start[QStringLiteral("dateTime")] = OrtsZeit(item.LTStart());
        start[QStringLiteral("timeZone")] = cZone;
        ende[QStringLiteral("dateTime")] = OrtsZeit(item.LTEnde());
        ende[QStringLiteral("timeZone")] = cZone;
    }
    // Carriage returns are stripped, so CRLF line breaks reach the calendar as plain LF.
    QString body = item.aBody;
    body.remove(QLatin1Char('\r'));
    return QJsonObject{{QStringLiteral("summary"), item.asubject},
                       {QStringLiteral("description"), body},
                       {QStringLiteral("colorId"), cFarbe},
                       {QStringLiteral("start"), start},
                       {QStringLiteral("end"), ende}};
}

void TGoogleExport::SaveIt(TExportItem& item)
{
    InfoLT(item);
    // The UI gets one round of events before the network call blocks.
    QCoreApplication::processEvents();
    FCal->Fuege(FKalenderID, Termin(item));
    Pause();
}

void TGoogleExport::Disconnect()
{
    Info(QStringLiteral("Kalender exportiert"));
}
