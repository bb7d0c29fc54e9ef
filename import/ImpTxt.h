#pragma once
// A tab-separated logbook text, one leg a line, stored straight into the
// logbook in one transaction. Two layouts, told apart by the heading:
//
//   "Date ..." (or no heading): date, departure, destination, planned start,
//   planned end, flight number, registration, type, landing, landing, remark,
//   further texts
//     15.06.2024  FRA  MUC  0800  0930  LH400  D-AIBC  A320  1    ok
//       -> LH400 FRA-MUC 08:00-09:30 UTC, actual = planned, landed
//     16.06.2024  FRA  FRA  2200  0200  sim  ...   -> simulator (type 3), ends 17.06.
//   "Datum ..." : the logbook text export (Einlesen.h) read back, every
//   exported field into its column; leave and other whole days as whole
//   local days.
//
// A line of fewer fields than its layout needs and a date that is not
// recognised are passed over; a time that cannot be read stops the file
// before anything is stored, naming the line.

#include "import/ImpFlug.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct TSchreibErgebnis;

class TImpTxt : public IImportInterface {
public:
    static std::shared_ptr<IImportInterface> CreateIt();

    // Reads and stores the file; tells the user when nothing was stored.
    // The rotations are rebuilt by the caller (TFlugbuchService::Neuaufbau).
    TImportErgebnis Einlesen(const QString& fileName) override;

    // ---- reading: no database, no messages
    // False and Fehler naming the line when a time cannot be read; the
    // flights are then dropped.
    bool Lies(const QStringList& lines);
    // The flights as the logbook takes them: date-corrected and numbered.
    void Vorbereiten();
    // Stores every flight in one transaction.
    TSchreibErgebnis Speichern();

    std::vector<std::unique_ptr<TImpFlug>> Fluege;
    std::vector<std::unique_ptr<TImpCrew>> Crews;   // no layout carries crews
    QString Fehler;

private:
    std::unique_ptr<TImpFlug> LiesZeile(const QStringList& f) const;
    std::unique_ptr<TImpFlug> LiesExportZeile(const QStringList& f) const;
    bool FExport = false;
};
