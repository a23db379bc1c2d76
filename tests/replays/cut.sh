#!/bin/sh
# A recording cut short still plays up to where it was cut: cut.sh CASE HOPPING WORK_DIR.
#   cut   the two-battle recording of the suite, cut inside a line, plays exactly as the whole recording
#         stopped at its last whole frame line
#   kill  a recording whose run is killed (SIGKILL) in its third battle plays the battles of the same
#         run stopped at the last recorded frame
# Each case prints what went wrong and exits 1, or exits 0.
set -u
case_name=$1 exe=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "$case_name: $*"
    exit 1
}
# The frame number of the last whole line with one.
last_frame() {
    grep -o '^{"f":[0-9]*' "$1" | tail -n 1 | cut -d: -f2
}
results() {
    grep -a '^battle-result' "$1"
}

case "$case_name" in
cut)
    full=$here/two-in-a-row.replay
    lines=$(wc -l <"$full")
    keep=$((lines * 3 / 4))
    head -n "$keep" "$full" >"$work/cut.replay"
    sed -n "$((keep + 1))p" "$full" | head -c 12 >>"$work/cut.replay"
    frame=$(last_frame "$work/cut.replay")
    [ -n "$frame" ] || fail "no frame line kept"
    "$exe" --replay "$work/cut.replay" >"$work/cut.out" 2>"$work/cut.err" ||
        fail "the cut recording did not play (status $?): $(tail -n 1 "$work/cut.err")"
    "$exe" --replay "$full" --frames "$frame" >"$work/whole.out" 2>&1 || fail "the whole recording did not play"
    results "$work/cut.out" >"$work/cut.result"
    results "$work/whole.out" >"$work/whole.result"
    [ -s "$work/cut.result" ] || fail "the cut recording played no battle to its end (cut at frame $frame)"
    cmp -s "$work/cut.result" "$work/whole.result" ||
        fail "cut at frame $frame it played $(cat "$work/cut.result"), the whole one to that frame $(cat "$work/whole.result")"
    ;;
kill)
    run="--headless --bot --level 3 --levels 50 --seed 4"
    "$exe" $run --data-dir "$work/rec" --record "$work/killed.replay" >/dev/null 2>&1 &
    pid=$!
    # Killed once it has recorded the input of two battles and more (a battle takes twelve lines or so).
    i=0
    until [ -f "$work/killed.replay" ] && [ "$(wc -l <"$work/killed.replay")" -ge 30 ]; do
        i=$((i + 1))
        [ $i -lt 600 ] || fail "the recording did not grow to 30 lines in 30 s"
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || fail "the recording run ended before it was killed"
    wait "$pid" 2>/dev/null
    grep -q '"end"' "$work/killed.replay" && fail "a killed recording has an end line"
    frame=$(last_frame "$work/killed.replay")
    [ -n "$frame" ] || fail "the killed recording kept no frame"
    "$exe" --replay "$work/killed.replay" >"$work/replay.out" 2>"$work/replay.err" ||
        fail "the killed recording did not play (status $?): $(tail -n 1 "$work/replay.err")"
    # The same run, stopped at that frame (it exits 1: its battles were not all played).
    "$exe" $run --data-dir "$work/again" --frames "$frame" >"$work/again.out" 2>&1
    results "$work/replay.out" >"$work/replay.result"
    results "$work/again.out" >"$work/again.result"
    [ -s "$work/again.result" ] || fail "the killed run had played no battle by frame $frame"
    cmp -s "$work/replay.result" "$work/again.result" ||
        fail "replayed to frame $frame: $(cat "$work/replay.result"); the run itself: $(cat "$work/again.result")"
    ;;
*)
    fail "no such case"
    ;;
esac
