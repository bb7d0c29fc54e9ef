#!/usr/bin/env bash
# Windows and view models run no SQL: the logbook service in model/ is the
# one way to the logbook. Fails when a file of ui/, Framework/, the report
# windows or app/ includes an SQL header or names Qt's SQL classes.
set -u
root="${1:?source folder}"
cd "$root" || exit 2
pattern='#include *[<"](QtSql|QSql[A-Za-z]*|core/Sql(Query|Transaction|Storage)\.h|core/ThreadConnection\.h)|\bQSql(Query|Database|Record|Error|Driver)\b|\bTSqlQuery\b|\bTSqlTransaction\b'
hits=$(grep -rnE "$pattern" --include='*.h' --include='*.cpp' ui Framework reports/Fenster app 2>/dev/null)
if [ -n "$hits" ]; then
  echo "SQL above the model (use the logbook service in model/ instead):"
  echo "$hits"
  exit 1
fi
echo "no SQL in ui/, Framework/, reports/Fenster/, app/"
