#!/usr/bin/env bash
# No SQL above the model: the logbook service and the common database's
# service in model/ are the ways to the databases. Fails when a file of
# import/, online/, reports/, ui/, Framework/ or app/ includes an SQL header
# or names Qt's SQL classes.
set -u
root="${1:?source folder}"
cd "$root" || exit 2
pattern='#include *[<"](QtSql|QSql[A-Za-z]*|core/Sql(Query|Transaction|Storage)\.h|core/ThreadConnection\.h)|\bQSql(Query|Database|Record|Error|Driver)\b|\bTSqlQuery\b|\bTSqlTransaction\b'
hits=$(grep -rnE "$pattern" --include='*.h' --include='*.cpp' import online reports ui Framework app 2>/dev/null)
if [ -n "$hits" ]; then
  echo "SQL above the model (use the logbook service or the common database's service in model/ instead):"
  echo "$hits"
  exit 1
fi
echo "no SQL in import/, online/, reports/, ui/, Framework/, app/"
