#!/bin/sh
# The app's level loop end to end: from a fresh data folder the automatic player plays levels 0 to 3 through
# the result screen's next button; the store then holds level 4, the coins of those battles and the stars of
# levels 1 to 3; a second launch goes on from level 4. A hold far too long loses, again replays the same
# level, and that level's stars stay 0.
# usage: LevelLoop.sh HOPPING DATA_DIR
set -eu
exe=$1
data=$2
rm -rf "$data"
fail() { echo "FAIL: $*"; exit 1; }

out=$("$exe" --headless --bot --levels 4 --seed 1 --data-dir "$data/win" | grep '^battle-result')
echo "$out"
[ "$(echo "$out" | wc -l)" -eq 4 ] || fail "four battles expected"
for l in 0 1 2 3; do
    echo "$out" | grep -q "^battle-result level=$l win=true" || fail "level $l was not won in order"
done
coins=$(echo "$out" | sed 's/.*score=\([0-9]*\).*/\1/' | awk '{s += $1} END {print s}')
record=$(cat "$data/win/prefs.json")
echo "$record" | grep -q '\\"level\\":4,' || fail "the store should hold level 4"
echo "$record" | grep -q "\\\\\"coin\\\\\":$coins," || fail "the store should hold $coins coins"
echo "$record" | grep -q '\\"levelStars\\":\[3,3,3,0,' || fail "levels 1-3 should have 3 stars"

again=$("$exe" --headless --bot --levels 1 --seed 1 --data-dir "$data/win" | grep '^battle-result')
echo "$again" | grep -q "^battle-result level=4 " || fail "a second launch should go on from level 4"

lose=$("$exe" --headless --level 2 --bot-hold 10 --levels 2 --seed 1 --data-dir "$data/lose" | grep '^battle-result')
echo "$lose"
[ "$(echo "$lose" | grep -c '^battle-result level=2 win=false score=[0-9]* star=0')" -eq 2 ] ||
    fail "level 2 should be lost, then replayed and lost again"
grep -q '\\"level\\":2,' "$data/lose/prefs.json" || fail "a loss keeps the level"
grep -q '\\"levelStars\\":\[0,0,' "$data/lose/prefs.json" || fail "a loss records no stars"
grep -q '"event":"gameFinished","completed":false' "$data/lose/events.jsonl" || fail "a loss is reported not completed"
grep -q '"event":"gameFinished","completed":true' "$data/win/events.jsonl" || fail "a win is reported completed"
echo "level loop ok"
