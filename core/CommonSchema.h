#pragma once
// The tables of the common database "quarncomm.s3db", in one place for the
// program and for the tool that makes the shipped database.
//
// Two kinds of table:
//   - shipped: made with their content by the build (airports, tz, aircraft,
//     aircrafttypes, delaycodes, layover); the program never creates them;
//   - completed: the program creates them, empty, when a database lacks them
//     (layinfo and flags, which the program fills itself, and the tables that
//     imports and later features fill: blz68, wuk, countrywukcode, loalh,
//     airprwy, airpalter). The allowance rates spesen and its yearly tables
//     are completed too, so that an older database still answers a look-up,
//     but the build ships them filled as far as rates are known.
//
// Stored forms (core/SqlStorage.h): DATE "YYYY-MM-DD", DATETIME
// "YYYY-MM-DD HH:MM:SS", TIME "HH:MM:SS", BOOLEAN 0/1.
//
// Table tz holds the periods of constant UTC offset of every zone named in
// airports.tz, as UTC date-times: one row per zone and period, so that
//   select diff from tz where tz = :pTz and start <= :pDatum and ende >= :pDatum
// gives the offset in hours (5.5 for India) for a day given as "YYYY-MM-DD"
// (a day with a switch gives the period in force at 00:00 UTC) or for a UTC
// date-time "YYYY-MM-DD HH:MM:SS".

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace CommonSchema {

enum class TArt { Geliefert, Ergaenzt };

struct TTabelle {
    QString Name;
    TArt Art;
    QString Create;           // CREATE TABLE statement
    QStringList Indexe;       // CREATE INDEX statements run after it
};

// Every table, shipped ones first.
const QList<TTabelle>& Tabellen();
// The table of that name (letter case ignored); nullptr when unknown.
const TTabelle* Tabelle(const QString& name);

// The yearly allowance-rate tables ("spesen2000" ... "spesen2019",
// "spesen2023" ... "spesen2026").
QStringList SpesenJahresTabellen();

// Adds the column Pending to a layover table that lacks it.
QString AddPendingColumnSql();   // "alter table layover add column Pending boolean"

// Creates the table with its indexes; false with the error text on failure.
bool CreateTable(QSqlDatabase& db, const TTabelle& tabelle, QString* error = nullptr);

}   // namespace CommonSchema
