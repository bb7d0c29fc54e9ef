#!/usr/bin/env bash
# The build's own checks are tested as well: each runs on a small tree made
# here, passes on a clean one and fails on each violation planted into it.
# A check that passes everything would otherwise go unnoticed.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT
fehler=0

# A tree with one unit per folder, each including the one below it.
sauber() {
  local t="$1"
  rm -rf "$t"
  mkdir -p "$t"/{core,Framework,model,import,online/Web,reports/Fenster,ui,app}
  printf '#pragma once\n' > "$t/core/Zeit.h"
  printf '#include "core/Zeit.h"\n' > "$t/core/Zeit.cpp"
  printf '#pragma once\n#include "core/Zeit.h"\n' > "$t/Framework/Form.h"
  printf '#pragma once\n#include "core/Zeit.h"\n' > "$t/model/Flug.h"
  printf '#include "model/Flug.h"\n#include "core/SqlQuery.h"\nTSqlQuery q;\n' > "$t/model/Flug.cpp"
  printf '#pragma once\n#include "model/Flug.h"\n' > "$t/import/Leser.h"
  printf '#pragma once\n#include "import/Leser.h"\n' > "$t/online/Portal.h"
  printf '#pragma once\n#include "online/Portal.h"\n' > "$t/online/Web/Seite.h"
  printf '#pragma once\n#include "online/Portal.h"\n' > "$t/reports/Bericht.h"
  printf '#pragma once\n#include "reports/Bericht.h"\n#include "Framework/Form.h"\n' > "$t/reports/Fenster/Fenster.h"
  printf '#pragma once\n#include "reports/Fenster/Fenster.h"\n#include "online/Web/Seite.h"\n' > "$t/ui/Haupt.h"
  printf '#include "ui/Haupt.h"\n#include <QString>\n#include "ui_Haupt.h"\n' > "$t/app/main.cpp"
}

erwarte() {   # erwarte <0|1> <check> <what> : runs the check on $tmp/t
  local soll="$1" pruefung="$2" was="$3" ist
  bash "$here/$pruefung" "$tmp/t" > "$tmp/ausgabe" 2>&1
  ist=$?
  if [ "$soll" -eq 0 ] && [ "$ist" -ne 0 ]; then
    echo "FAIL: $pruefung fails on $was:"; sed 's/^/  /' "$tmp/ausgabe"; fehler=1
  elif [ "$soll" -ne 0 ] && [ "$ist" -eq 0 ]; then
    echo "FAIL: $pruefung lets $was pass:"; sed 's/^/  /' "$tmp/ausgabe"; fehler=1
  else
    echo "ok: $pruefung on $was"
  fi
}

# ---- SQL only in core/ and model/
sauber "$tmp/t"
erwarte 0 ohne_sql_test.sh "a clean tree"
for f in import/Leser.h online/Portal.h online/Web/Seite.h reports/Bericht.h reports/Fenster/Fenster.h ui/Haupt.h \
         Framework/Form.h app/main.cpp; do
  for zeile in '#include "core/SqlQuery.h"' '#include "core/SqlTransaction.h"' '#include <QSqlQuery>' \
               'TSqlTransaction ta(db);' 'QSqlDatabase db = x->Connection();'; do
    sauber "$tmp/t"
    printf '%s\n' "$zeile" >> "$tmp/t/$f"
    erwarte 1 ohne_sql_test.sh "$zeile in $f"
  done
done

# ---- no include cycles, no upward includes
sauber "$tmp/t"
erwarte 0 schichten_test.sh "a clean tree"

sauber "$tmp/t"   # two headers include each other
printf '#pragma once\n#include "model/Flug.h"\n' > "$tmp/t/model/Dienst.h"
printf '#include "model/Dienst.h"\n' >> "$tmp/t/model/Flug.h"
erwarte 1 schichten_test.sh "two headers including each other"

sauber "$tmp/t"   # a source includes a unit whose header includes back
printf '#pragma once\n#include "model/Flug.h"\n' > "$tmp/t/model/Dienst.h"
printf '#include "model/Dienst.h"\n' >> "$tmp/t/model/Flug.cpp"
erwarte 1 schichten_test.sh "a source including a header that includes back"

sauber "$tmp/t"   # three units in a round, through sources only
for u in A B C; do printf '#pragma once\n' > "$tmp/t/core/$u.h"; done
printf '#include "core/A.h"\n#include "core/B.h"\n' > "$tmp/t/core/A.cpp"
printf '#include "core/B.h"\n#include "core/C.h"\n' > "$tmp/t/core/B.cpp"
printf '#include "core/C.h"\n  #  include "core/A.h"\n' > "$tmp/t/core/C.cpp"
erwarte 1 schichten_test.sh "three units in a round"

sauber "$tmp/t"   # the same round, broken: passes
for u in A B C; do printf '#pragma once\n' > "$tmp/t/core/$u.h"; done
printf '#include "core/A.h"\n#include "core/B.h"\n' > "$tmp/t/core/A.cpp"
printf '#include "core/B.h"\n#include "core/C.h"\n' > "$tmp/t/core/B.cpp"
printf '#include "core/C.h"\n// #include "core/A.h"\n' > "$tmp/t/core/C.cpp"
erwarte 0 schichten_test.sh "a chain of three units and an include in a comment"

for fall in "model/Flug.cpp:ui/Haupt.h" "core/Zeit.cpp:model/Flug.h" "import/Leser.h:online/Portal.h" \
            "online/Portal.h:reports/Bericht.h" "reports/Bericht.h:reports/Fenster/Fenster.h" \
            "online/Portal.h:online/Web/Seite.h" "model/Flug.h:Framework/Form.h" "Framework/Form.h:model/Flug.h" \
            "ui/Haupt.h:app/main.h" "online/Web/Seite.h:reports/Bericht.h"; do
  von="${fall%%:*}"; nach="${fall#*:}"
  sauber "$tmp/t"
  [ -f "$tmp/t/$nach" ] || printf '#pragma once\n' > "$tmp/t/$nach"
  printf '#include "%s"\n' "$nach" >> "$tmp/t/$von"
  erwarte 1 schichten_test.sh "an upward include $von -> $nach"
done

sauber "$tmp/t"   # a folder without a place in the order
mkdir -p "$tmp/t/model/Neu"
printf '#pragma once\n#include "model/Flug.h"\n' > "$tmp/t/model/Neu/Teil.h"
erwarte 1 schichten_test.sh "a folder without a place in the order"

exit $fehler
