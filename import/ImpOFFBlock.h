#pragma once
// The OFF-block export: records of TAB-separated fields ended by a pilcrow
// "¶", one record spread over any number of lines (each line trimmed, the
// lines joined with TABs until the pilcrow comes):
//
//   15.06.2024  FLT  LH400  FRA  MUC  0800  0930    D-AIBC  A320  info...  CP;123;HANS;MEIER|FO;...  ¶
//   fields: 0 date, 1 duty, 2 flight number, 3 departure, 4 arrival, 5 off,
//   6 on, 7 stops, 8 registration, 9 type, 10 .. third-last info, second-last crew
//
// The records are read into items, but no rule says what they are to become
// in the logbook: nothing is stored, and the user is told so.

#include "import/ImpFlug.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The records of a pilcrow-ended file: lines trimmed and joined with TABs
// until the joined text holds "¶". A text after the last pilcrow is no record.
QStringList PilcrowDatensaetze(const QStringList& lines);

class TImpOFFBlock : public IImportInterface {
public:
    static std::shared_ptr<IImportInterface> CreateIt();

    // Reads the file and tells the user that nothing was taken over.
    TImportErgebnis Einlesen(const QString& fileName) override;

    // Reads the records (those of ten fields or fewer are passed over).
    void Lies(const QStringList& lines);

    std::vector<std::unique_ptr<TImpFlug>> Fluege;
    std::vector<std::unique_ptr<TImpCrew>> Crews;   // one per record, in the order of Fluege
};

// The message of a record file that was read but not taken over.
QString NichtUebernommenMeldung(const QString& fileName, int anzahl);
// The import of such a file: its lines go to lies, which gives the number
// of records read, and the result tells the user that none were taken over;
// a file that cannot be read is said instead.
TImportErgebnis LiesOhneUebernahme(const QString& fileName, const std::function<int(const QStringList&)>& lies);
