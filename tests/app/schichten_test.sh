#!/usr/bin/env bash
# The folders depend on each other one way, and no units include each
# other. A unit is a header/source pair ("model/UmlObj"); unit A depends on
# unit B when A's header or source includes "B.h". Fails on
#   - a cycle of units (A.h includes B.h and B.h or B.cpp includes A.h, or
#     longer rounds): such units can only be understood and changed together;
#   - an include that points upward, against the order below;
#   - a folder that has no place in the order yet.
#
# The order (each folder may include itself and the folders named for it):
#   core <- model <- import <- online <- reports <- ui <- app
#   core <- Framework (the window base classes, no model)
#   online/Web sits on online, reports/Fenster on reports and Framework;
#   ui and app may include every folder below them.
# tests/, bench/ and data/ are not scanned: they may include any folder.
set -u
root="${1:?source folder}"
cd "$root" || exit 2

erlaubt='
core:
Framework:       core
model:           core
import:          core model
online:          core model import
online/Web:      core model import online
reports:         core model import online
reports/Fenster: core Framework model import online reports
ui:              core Framework model import online online/Web reports reports/Fenster
app:             core Framework model import online online/Web reports reports/Fenster ui
'

tmp=$(mktemp -d) || exit 2
trap 'rm -rf "$tmp"' EXIT
folders=()
for f in core Framework model import online reports ui app; do
  [ -d "$f" ] && folders+=("$f")
done
[ ${#folders[@]} -gt 0 ] || { echo "no source folders below $root"; exit 2; }
find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort > "$tmp/files"
printf '%s\n' "$erlaubt" > "$tmp/order"

# Pass 1: the order; pass 2: the units; pass 3: every file's includes.
awk -v FILES="$tmp/files" -v ORDER="$tmp/order" '
function folder(u) { sub(/\/[^\/]*$/, "", u); return u }
function unit(p) { sub(/\.(h|cpp)$/, "", p); return p }
function strong(v,    i, w, members, count) {
  index_[v] = low[v] = ++counter
  stack[++sp] = v; onstack[v] = 1
  for (i = 1; i <= nadj[v]; i++) {
    w = adj[v, i]
    if (!(w in index_)) {
      strong(w)
      if (low[w] < low[v]) low[v] = low[w]
    } else if (onstack[w] && index_[w] < low[v])
      low[v] = index_[w]
  }
  if (low[v] == index_[v]) {
    members = ""; count = 0
    do {
      w = stack[sp--]; onstack[w] = 0
      members = members " " w; group[w] = v; count++
    } while (w != v)
    if (count > 1) {
      print "units that include each other:" members
      cyclic[v] = 1
      bad = 1
    }
  }
}
BEGIN {
  while ((getline line < ORDER) > 0) {
    if (line !~ /:/) continue
    f = line; sub(/:.*/, "", f)
    rest = line; sub(/^[^:]*:/, "", rest)
    known[f] = 1
    n = split(rest, list, /[ \t]+/)
    for (i = 1; i <= n; i++) if (list[i] != "") may[f, list[i]] = 1
    may[f, f] = 1
  }
  while ((getline p < FILES) > 0) {
    units[unit(p)] = 1
    paths[++npaths] = p
  }
  for (k = 1; k <= npaths; k++) {
    p = paths[k]; u = unit(p); nr = 0
    fu = folder(u)
    if (!(fu in known) && !(fu in warned)) {
      print fu "/ has no place in the order of folders (tests/app/schichten_test.sh)"
      warned[fu] = 1; bad = 1
    }
    while ((getline line < p) > 0) {
      nr++
      if (line !~ /^[ \t]*#[ \t]*include[ \t]*"[^"]+\.h"/) continue
      t = line; sub(/^[^"]*"/, "", t); sub(/\.h".*$/, "", t)
      if (!(t in units) || t == u) continue
      ft = folder(t)
      if ((fu in known) && !((fu, ft) in may)) {
        print p ":" nr ": " fu "/ may not include " ft "/ (" t ".h)"
        bad = 1
      }
      if (!((u, t) in edge)) {
        edge[u, t] = p ":" nr
        adj[u, ++nadj[u]] = t
      }
    }
    close(p)
  }
  for (u in units) if (!(u in index_)) strong(u)
  for (key in edge) {
    split(key, ab, SUBSEP)
    if (group[ab[1]] == group[ab[2]] && (group[ab[1]] in cyclic))
      print "  " edge[key] ": " ab[1] " -> " ab[2]
  }
  exit bad ? 1 : 0
}' /dev/null
rc=$?
if [ $rc -ne 0 ]; then
  echo "the include order is broken (see above)"
  exit 1
fi
echo "no include cycles, no upward includes"
