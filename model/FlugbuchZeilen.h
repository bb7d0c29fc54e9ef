#pragma once
// Steps on single rows of the logbook tables of the personal database,
// shared by the logbook service (model/FlugbuchService.h), the roster reads
// (model/Einsatzplan.h) and the rotation rebuild (model/Rebuild.h), which
// all build on them. The rest of the program writes through the service.
//
// Every write runs inside the caller's open transaction on the connection
// given, unless it says otherwise. Database errors are ESqlError.
//
// The day from which the rotations must be rebuilt is one row of uparam
// ("Flugbuch"/"NeuaufbauAb"):
//
//   VormerkenNeuaufbau(db, 15.03.)   stored 15.03.
//   VormerkenNeuaufbau(db, 20.03.)   stays 15.03.: an earlier day wins
//   GespeicherterNeuaufbau(db)       15.03.; 0 when none is stored
//   LoescheNeuaufbau(db)             none stored

#include "core/DateTime.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVariant>

// The key of a flugdat row exactly as stored, so that a row of an older
// stored form (a date with a time, a leg as text) is still the one found.
struct TZeilenSchluessel {
    QVariant Tag;
    QVariant Leg;
};

namespace FlugbuchZeilen {

// A column of a row by name in any letter case; null when it has none.
QVariant Spalte(const QSqlRecord& r, const char* name);

// The earlier of two days, 0 standing for none.
void Frueher(TDateTime& aTag, TDateTime aNeu);

TDateTime GespeicherterNeuaufbau(const QSqlDatabase& db);
// Notes the day from which the rotations must be rebuilt; an earlier day
// stored already stays, 0 or less notes nothing.
void VormerkenNeuaufbau(const QSqlDatabase& db, TDateTime aTag);
void LoescheNeuaufbau(const QSqlDatabase& db);

// Deletes the row of the key; when there was one, its day goes into aErster
// (Frueher).
void LoescheZeile(const QSqlDatabase& db, const TZeilenSchluessel& z, TDateTime& aErster);

// A row of flugdat edited by hand: a flight, simulator, ground or training
// row (types 1, 3, 5, 14) with an actual time, a landing or a registration,
// and every row of type 9. An import's new roster leaves it alone.
bool IsManuelleZeile(const QSqlRecord& r);
// Deletes every row of aVon to aBis (days) that is not IsManuelleZeile, in
// a transaction of its own; the first day deleted, 0 when none. aGeloescht,
// when given, gets the rows deleted as they were.
TDateTime LoescheAutomatische(const QSqlDatabase& db, TDateTime aVon, TDateTime aBis,
                              QList<QSqlRecord>* aGeloescht = nullptr);

}   // namespace FlugbuchZeilen
