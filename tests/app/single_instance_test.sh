#!/usr/bin/env bash
# Starts the program on a fresh program folder, checks the folders it lays
# out, then starts it a second time: the second start must hand over to the
# first (which logs it) and end at once without touching any file.
set -u
exe="$1"
home="$(mktemp -d)"
first_pid=""
cleanup() {
  [ -n "$first_pid" ] && kill "$first_pid" 2>/dev/null && wait "$first_pid" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$home/first.log" ] && cat "$home/first.log"; exit 1; }

mkdir -p "$home/Data" "$home/temp"
echo stale > "$home/temp/left-over.txt"
printf '[Main]\r\nNormPos=10,20,810,620\r\nShowCmd=2\r\n' > "$home/quarn2.ini"

export QUARNLOG_HOME="$home"
export QT_LOGGING_RULES="quarn.start.info=true"
"$exe" >"$home/first.log" 2>&1 &
first_pid=$!

for _ in $(seq 1 200); do
  grep -q "Hauptfenster gezeigt" "$home/first.log" 2>/dev/null && break
  kill -0 "$first_pid" 2>/dev/null || fail "first instance ended early"
  sleep 0.1
done
grep -q "Hauptfenster gezeigt" "$home/first.log" || fail "main window never shown"

for d in temp Zodavi bdfl Layover LLEG Crew Delay Buchung LOA Backup MyDocuments; do
  [ -d "$home/$d" ] || fail "folder $d missing"
done
[ -e "$home/temp/left-over.txt" ] && fail "temp folder not emptied"
grep -q '^ShowCmd=1' "$home/quarn2.ini" || fail "ShowCmd=2 not rewritten"
[ -s "$home/Data/quarncomm.s3db" ] || fail "shipped common database not copied into the data folder"

before="$(cd "$home" && find . -path ./first.log -prune -o -printf '%p %s %T@\n' | sort)"
start=$(date +%s)
QUARNLOG_HOME="$home" timeout 30 "$exe" >/dev/null 2>&1
rc=$?
took=$(( $(date +%s) - start ))
[ "$rc" -eq 0 ] || fail "second start ended with $rc"
[ "$took" -le 10 ] || fail "second start took ${took}s"
kill -0 "$first_pid" 2>/dev/null || fail "first instance gone after the second start"

for _ in $(seq 1 50); do
  grep -q "Zweiter Start" "$home/first.log" && break
  sleep 0.1
done
grep -q "Zweiter Start" "$home/first.log" || fail "first instance was not asked to come forward"
after="$(cd "$home" && find . -path ./first.log -prune -o -printf '%p %s %T@\n' | sort)"
[ "$before" = "$after" ] || fail "the second start touched files: $(diff <(echo "$before") <(echo "$after"))"

echo "1 passed, 0 failed"
