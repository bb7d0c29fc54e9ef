#pragma once
// Logbooks of other programs taken over as they are: an Access database of
// one of two known layouts (read through mdbtools) and a ";"-separated
// spreadsheet file. Rows become logbook legs; the take-over is one
// transaction, so a row that cannot be converted leaves the logbook as it was.
//
// Layout A (tables "tbl_FlugBuch" and "tbl_CrewList", the crew linked by
// "FlugBuchID"), layout B (table "LOG"; wins when both are there):
//
//   A  Datum 15.06.2024, Zeit von 08:00, Zeit bis 09:30, FlugNr LH400, Fkt ""   -> flight, leg 1
//   A  Fkt "U"                          -> leave (2), leg 0, local 00:00-23:59
//   A  FlugNr "LHSIM1"                  -> simulator (3);   PIC-SF 01:30 -> PIC 90
//   B  FLT "SIM2", TYP "CS"             -> training (14);   INF "CAT II" -> LVO
//   three rows on 15.06. -> legs 1, 2, 3; the next day -> leg 1
//
// Spreadsheet (first row the headings; columns by position):
//   1 day, 2 flight number ("SIM": simulator), 3 departure, 4 off, 5 on,
//   6 arrival, 7 registration (blanks removed), 8 "x" landed, 9 captain,
//   10 first officer, 11 remark
//   captain "MEIER", FO "", remark "ok"   -> "CP: MEIER<6>ok"
//   captain "MEIER", FO "BAUER"           -> "SFO/FO: BAUER<6>CP: MEIER<6>ok"
//   captain "N/A"                         -> nothing added;  "EDDF" -> "FRA"
//
// The readers (the functions below up to the imports) touch neither the
// logbook nor the user; the mdbtools programs run through QProcess with an
// argument list.

#include "import/Importergebnis.h"
#include "model/FlugbuchService.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// One table as mdb-export gives it: the headings and the rows.
struct TFremdTabelle {
    QStringList Spalten;
    QList<QStringList> Zeilen;
    // The cell of a row by column name; empty when the column is missing.
    QString Wert(const QStringList& zeile, const QString& spalte) const;
};

// One leg read with its crew (layout A).
struct TFremdFlug {
    std::unique_ptr<TFlugbuchitem> Flug;
    std::vector<TCrewEintrag> Crew;
    bool MitCrew = false;
};

enum class TFremdLayout { Keines, A, B };

// The layout by the table names: "LOG" gives B, "tbl_FlugBuch" A.
TFremdLayout FremdLayout(const QStringList& tabellen);

// mdb-export's comma-separated text (the heading first) as a table.
TFremdTabelle FremdTabelleAusCsv(const QString& text);

// A cell of mdb-export (dates as "yyyy-mm-dd", date-times as
// "yyyy-mm-dd hh:nn:ss", times on 30.12.1899) or of a spreadsheet
// ("15.06.2024", "08:00", "08:00:00"); EQuarnConvertError naming the text.
TDateTime FremdDatum(const QString& text);
TDateTime FremdZeit(const QString& text);

// Rows to legs: columns, type rules, whole days, leg numbers per day.
// EQuarnConvertError names the row (1 = the first row after the heading).
std::vector<TFremdFlug> FluegeLayoutA(const TFremdTabelle& flugbuch, const TFremdTabelle& crew);
std::vector<TFremdFlug> FluegeLayoutB(const TFremdTabelle& log);

// The spreadsheet's rows after the heading row. normiere: a station code
// as stored (the airport table's three-letter code).
std::vector<TFremdFlug> FluegeExcel(const QList<QStringList>& zeilen,
                                    const std::function<QString(const QString&)>& normiere);
// The three-letter code of an airport the common database knows by its
// three- or four-letter code; the text itself otherwise.
QString NormiereFlughafen(const QString& code);

// ---- mdbtools

// The tables of an Access file; EQuarnException when it cannot be read.
QStringList MdbTabellen(const QString& fileName);
TFremdTabelle MdbTabelle(const QString& fileName, const QString& tabelle);

// ---- the take-overs (with messages and the rebuild)

struct TFremdErgebnis {
    bool Gespeichert = false;
    int Anzahl = 0;
    QString Fehler;
};

// Stores the legs in one transaction, then the aircraft types and the
// rebuild. Never raises.
TFremdErgebnis UebernimmFremdFluege(const std::vector<TFremdFlug>& fluege);

// "Import externe Datenbanken": reads, stores, "Import beendet" (caption
// "Import Flugbuch") or the reason nothing was taken over.
bool ImportExterneDatenbank(const QString& fileName);
// The same with its message added to aErgebnis instead of shown.
bool LiesExterneDatenbank(const QString& fileName, TImportErgebnis& aErgebnis);
// "Import Exceldatei": the headings of the first row.
QStringList ExcelUeberschriften(const QString& fileName);
// Reads and stores the file and says how many legs were taken over.
bool ImportExceldatei(const QString& fileName);
// The same with its message added to aErgebnis instead of shown.
bool LiesExceldatei(const QString& fileName, TImportErgebnis& aErgebnis);
