#!/bin/sh
# scripts/difficulty --check on made-up results: a curve that holds passes, and each way of breaking it
# fails with its own message.
# usage: DifficultyCheck.sh DIFFICULTY_SCRIPT WORK_DIR
set -eu
script=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

# Results of ten seeds for a map and skill of which `wins` were won.
cell() {
    i=1
    while [ "$i" -le 10 ]; do
        if [ "$i" -le "$4" ]; then
            echo "$1 $2 $i battle-result level=$1 win=true score=10 star=3 time=$3"
        else
            echo "$1 $2 $i battle-result level=$1 win=false score=1 star=0 time=4.00"
        fi
        i=$((i + 1))
    done
}
# A curve: the wins of maps 1 and 10 at 100 ms and of map 10 at 30 ms; maps 1 at 30 ms wins all.
curve() {
    { cell 1 30 12.00 10; cell 10 30 30.00 "$3"; cell 1 100 12.00 "$1"; cell 10 100 30.00 "$2"; } >"$work/r"
    "$script" --results "$work/r" --check >"$work/out" 2>&1
}

curve 8 5 9 || fail "a curve that holds was refused: $(cat "$work/out")"
grep -q '| 10 |  90 % 3★ 30.0 s |  50 % 1.5★ 30.0 s |' "$work/out" || fail "the table: $(cat "$work/out")"

# Each broken curve (map 1 at 100 ms, map 10 at 100 ms, map 10 at 30 ms) and the message it must give.
while read -r one ten steady message; do
    if curve "$one" "$ten" "$steady"; then
        fail "a broken curve ($one $ten $steady) passed"
    fi
    grep -q "curve broken: $message" "$work/out" || fail "no '$message' in: $(cat "$work/out")"
done <<CASES
5 2 9 map 1 wins 50 % at 100 ms, under 60 %
8 6 9 map 10 wins 60 % at 100 ms, not 25 points under map 1's 80 %
8 5 7 map 10 wins 70 % at 30 ms, under 80 %
CASES
echo "difficulty check ok"
