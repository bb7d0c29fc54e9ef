#pragma once
// The iCalendar roster of the crew portal, read into logbook legs and duties
// of table flugdat, with the crew of each flight in crew and flugcrew.
//
// Each event is one flight, simulator, duty, absence, hotel, check-in,
// pick-up or check-out. Its kind comes from the categories ("DP-FLT",
// "DP-SIM", "DP-DH", "DP-HTL", "DP-C/I", "DP-C/O", "DP-P/U"), otherwise from
// the activity code of the summary:
//
//   SUMMARY:LH400: FRA-JFK   CATEGORIES:DP-FLT   -> flight LH400 FRA-JFK
//   SUMMARY:DH LH401: JFK-FRA                    -> deadhead LH401 JFK-FRA
//   SUMMARY:SIM:  CATEGORIES:DP-SIM              -> simulator
//   SUMMARY:OFF  DTSTART;VALUE=DATE:20240610     -> day off, leg 0, local 00:00-23:59
//   SUMMARY:-- or O                              -> dropped
//   CATEGORIES:DP-HTL  DESCRIPTION:Hotel:Inn     -> Hotel(Inn) of the flight before
//   CATEGORIES:DP-C/I at 06:10Z                  -> CheckIn(06:10) of the next accepted event
//   CATEGORIES:DP-C/O at 18:40Z                  -> CheckOut(18:40) of the flight before
//
// Times with the UTC mark ("Z") are UTC, all others Central European time.
// The crew comes from the description:
//
//   Cockpit:\nCP: MEIER\, HANS (12345)\nFO: BAUER\, EVA (23456)\nCabin:\nPU: ...
//
// A protocol of what was read is written beside the file (".txt").
//
// Everything one file needs lives in its own TIcalImport: nothing of one
// file (not even a check-in without a flight after it) reaches the next.
//
// Reading (Lies, ReadIcalEvents, ProtokollText, Uebernahme) turns the file
// into items and protocol text and touches neither the database nor the
// user; Import puts reading, the logbook service's take-over and the
// messages together.

#include "import/ImpFlug.h"
#include "import/Importergebnis.h"
#include "import/VObjStorage.h"
#include "model/FlugbuchService.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TVCalendar;
class TVCalEntity;

// One event as the import reads it: summary in SDuty, location in sdep,
// description in SInfo, categories in sreq.
class TIcalFlug : public TImpFlug {
public:
    using TImpFlug::TImpFlug;
    ~TIcalFlug() override;

    // The crew read from the description; none until the first entry.
    std::unique_ptr<TImpCrew> crew;

    bool internIsIt(const QString& text) const { return sreq.contains(text); }
    bool isCheckIn() const { return internIsIt(QStringLiteral("DP-C/I")); }
    bool isCheckOut() const { return internIsIt(QStringLiteral("DP-C/O")); }
    bool isDH() const { return internIsIt(QStringLiteral("DP-DH")); }
    bool isHotel() const { return internIsIt(QStringLiteral("DP-HTL")); }
    bool isPickUp() const { return internIsIt(QStringLiteral("DP-P/U")); }
    bool isFlug() const { return internIsIt(QStringLiteral("DP-FLT")); }
    bool isSim() const { return internIsIt(QStringLiteral("DP-SIM")); }
};

// The text of a hotel event's description after its first ":", each "\n"
// (backslash, n) a line feed and a carriage return.
QString HotelText(const QString& text);

// The protocol file beside an imported file: "plan.ics" -> "plan.txt";
// "plan.txt" -> "plan.txt.txt", never the file itself.
QString ProtokollName(const QString& fileName);

class TIcalImport {
public:
    TIcalImport();
    virtual ~TIcalImport();
    TIcalImport(const TIcalImport&) = delete;
    TIcalImport& operator=(const TIcalImport&) = delete;

    // The whole import of one file: read, protocol, take-over. One box
    // (caption "ICAL Import") tells the outcome: why a file that cannot be
    // read or stored changed nothing, or "Import beendet" followed by the
    // legs no row could take. True when the file's entries were stored (also
    // when there were none). The rotations are not rebuilt here
    // (TFlugbuchService::Neuaufbau, once all files are read).
    bool Import(const QString& fileName);
    // The same with its messages added to aErgebnis instead of shown.
    bool Import(const QString& fileName, TImportErgebnis& aErgebnis);

    // ---- reading: no database, no messages

    // Reads the events of the file's one calendar into Items. Empty, or the
    // message why nothing was read: a file beyond Dienstplandatei::GrenzeIcal
    // is refused before it is read, an empty one says so, one with several
    // calendars gives "Zu viele Elemente in " + the file name, one of more
    // than Dienstplandatei::GrenzeEintraege entries says so (the events
    // beyond them are parsed but not kept).
    QString Lies(const QString& fileName);
    // The message for a file the calendar layer could not read: empty (no
    // bytes or only blank lines), cut off, or no calendar.
    static QString LeseFehler(TVLoadResult result, const QString& fileName);
    void ReadIcalEvents(const TVCalendar& calendar);
    // One line per item (and per crew member), lines ending in CR LF.
    QString ProtokollText() const;
    void WriteIcalProtocol(const QString& fileName) const;
    // The items as the logbook takes them over: sorted by start (equal starts
    // in file order), an event the file holds twice once (the first),
    // each corrected against the one before, "FX" left out,
    // the delete range from the earliest local start date to the latest
    // local end date. The items stay owned here.
    TDienstplanUebernahme Uebernahme();

    // ---- storing

    // The take-over; false after a failure, which is added to aErgebnis and undone.
    // The legs no row could take are added to nichtGespeichert, one line
    // each; the rest is stored.
    bool SaveIcalFlights(QStringList& nichtGespeichert, TImportErgebnis& aErgebnis);

    const std::vector<std::unique_ptr<TIcalFlug>>& Items() const { return FItems; }
    const QString& PendingCheckIn() const { return FCheckIn; }

protected:
    // One item into its row; the seam where tests let the merge fail.
    virtual bool Abgleichen(const TIcalFlug& item);

private:
    class TIcalKalender;
    class TIcalSpeicher;
    void ReadEvent(const TVCalEntity& event);
    void AnalyseIcalEvent(std::unique_ptr<TIcalFlug> item);
    void ParseIcalCrew(TIcalFlug& item) const;

    std::vector<std::unique_ptr<TIcalFlug>> FItems;
    QString FCheckIn;
    QString FFileName;
};

// Imports one iCalendar roster file (TIcalImport::Import); always 1, as the
// callers of every importer expect. The rotations are not rebuilt here: the
// calling command rebuilds them (TFlugbuchService::Neuaufbau) once all files
// are read.
int ImportIcalFile(const QString& fileName);
// The same with its messages in the result, not shown.
TImportErgebnis LiesIcalFile(const QString& fileName);
