#pragma once
// The export into an iCalendar file: every entry of the run becomes one
// event of one calendar, written in one piece by Save into the [Path] ICAL
// folder under the run's file name (missing folders are made).
//
//   BEGIN:VCALENDAR / VERSION:2.0 / PRODID:-//Quarnlog//Quarnlog Flugbuch//DE
//   METHOD:PUBLISH
//   BEGIN:VEVENT
//   DTSTART:20210701T060500Z            timed entry: UTC start and end
//   DTEND:20210701T144000Z
//   SUMMARY:LH400 FRA-JFK TimeDiff: -6 Std. (zu FRA)
//   DESCRIPTION:LH400 FRA 06:05 14:40 JFK UTC B744\n   plain text: the bold marks
//                                       of a leg's first line are left out
//   CATEGORIES:Einsatz                  the long text of the entry's kind
//   DTSTAMP:20210615T000000Z            today, 00:00 UTC
//   UID:202107010605@quarnlog.invalid   UTC start minute; a second entry of
//   END:VEVENT                          the same minute gets "-2", then "-3"
//
//   whole-day entry: DTSTART;VALUE=DATE:20210703, DTEND;VALUE=DATE the day
//   after its last local day (an absence of three days ends on the fourth).
//
// The file is UTF-8 without a byte-order mark, its lines folded at 75
// octets (import/VObjStorage.h), as RFC 5545 asks of every calendar file.
//
// Texts are escaped in one pass (EscapeICalText): "," ";" "\" get a
// backslash, CR becomes "\n", LF is dropped.

#include "reports/ExportItem.h"

#include <QHash>
#include <QString>

#include <memory>

class TVCalendar;
class TVObjStorage;

QString EscapeICalText(const QString& text);
// The body of an entry as plain text: a leg's first line comes in bold marks
// ("<b>LH400 FRA ...</b>"), which calendar programs would show as they
// stand; they are dropped. Any other text stays as it is.
QString OhneFettdruck(const QString& body);

class TICALExport : public TCustomExport {
public:
    TICALExport();
    ~TICALExport() override;

    // The domain after the at sign of every UID.
    static const QString UidDomain;
    // Who wrote the calendar; RFC 5545 requires it of every calendar.
    static const QString ProdId;

    // The folder the file goes to; [Path] ICAL unless set.
    void SetOrdner(const QString& ordner) { FOrdner = ordner; }
    QString Dateiname() const;

    bool Connect() override;
    void Loeschen() override {}
    void SaveIt(TExportItem& item) override;
    // Writes the file. A failure is reported through Info with a German
    // message and remembered (Fehler), so that Disconnect names no file.
    void Save() override;
    void Disconnect() override;

    // The message of a failed write; empty after a good one.
    QString Fehler() const override { return FFehler; }

private:
    std::unique_ptr<TVObjStorage> iStorage;
    std::unique_ptr<TVCalendar> FCalendar;
    QHash<QString, int> FUids;
    QString FOrdner;
    QString FFehler;
    bool FGeschrieben = false;
};
