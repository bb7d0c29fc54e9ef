#pragma once
// The personal database of one test in a program folder of its own, and the
// two steps the tests of the logbook tables use on it. A fixture adds it
// beside ::testing::Test; the folder is made before the database and goes
// after it:
//
//   class DataCrewTest : public ::testing::Test, protected TPrivDbFixture {
//       TDataCrew crew{&priv};
//   };
//   Exec("delete from flugcrew");  Rows("select PkNr from crew")  ->  {"C1", "U1"}

#include "model/DataPriv.h"

#include "tests/support/SqlZeilen.h"
#include "tests/support/TempProgramFolder.h"

struct TPrivDbFixture {
    void Exec(const QString& sql) { SqlExec(priv.Connection(), sql); }
    QStringList Rows(const QString& sql) { return SqlZeilen(priv.Connection(), sql); }

    TTempProgramFolder folder;
    TDataPriv priv;
};
