#!/bin/sh
# End-to-end checks of the executable's command line and run: cli.sh CASE HOPPING WORK_DIR [STOP_SECONDS].
# Each case prints what went wrong and exits 1, or exits 0.
set -u
case_name=$1 exe=$2 work=$3 stop=${4:-1}
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "$case_name: $*"
    exit 1
}
# Run in the background (so exec makes the job's pid the game's own). Background jobs of a shell script start
# with SIGINT ignored; the game gets the default back, as it has when started from a terminal.
nodisplay() {
    exec env --default-signal=INT -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$@"
}

case "$case_name" in
help)
    out=$("$exe" --help) || fail "--help exited with $?"
    echo "$out" | grep -q "^usage: hopping .*--help" || fail "no usage line: $out"
    ;;
screenshot-unwritable)
    "$exe" --headless --frames 2 --data-dir "$work/data" --screenshot "$work/a/b/shot.png" 2>"$work/err" &&
        fail "exited 0 although the screenshot could not be written"
    grep -q "cannot write \"$work/a/b/shot.png\"" "$work/err" || fail "no clear error: $(cat "$work/err")"
    [ -e "$work/a" ] && fail "made the folders above the screenshot's own"
    "$exe" --headless --frames 2 --data-dir "$work/data" --screenshot "$work/new/shot.png" >/dev/null 2>&1 ||
        fail "a screenshot into a new folder of an existing one failed"
    [ -s "$work/new/shot.png" ] || fail "no screenshot in the new folder"
    ;;
resources)
    "$exe" --headless --frames 1 --resources "$work/none" 2>"$work/err"
    [ $? -eq 2 ] || fail "a missing resource folder did not exit 2"
    grep -q "resource folder \"$work/none\" does not exist" "$work/err" || fail "not named: $(cat "$work/err")"
    mkdir "$work/empty"
    "$exe" --headless --frames 1 --resources "$work/empty" 2>"$work/err"
    [ $? -eq 2 ] || fail "an empty resource folder did not exit 2"
    grep -q "resource folder \"$work/empty\" is empty" "$work/err" || fail "not named: $(cat "$work/err")"
    ;;
seed)
    # Windowed runs (an offscreen window) seed from the clock; headless runs and --seed do not.
    a=$(SDL_VIDEODRIVER=offscreen "$exe" --frames 1 --data-dir "$work/d1" | grep "^Random seed")
    b=$(SDL_VIDEODRIVER=offscreen "$exe" --frames 1 --data-dir "$work/d2" | grep "^Random seed")
    [ -n "$a" ] && [ -n "$b" ] || fail "a windowed run did not seed from the clock"
    [ "$a" != "$b" ] || fail "two windowed runs had the same seed: $a"
    "$exe" --headless --frames 1 --data-dir "$work/d3" | grep -q "^Random seed" && fail "a headless run seeded from the clock"
    SDL_VIDEODRIVER=offscreen "$exe" --frames 1 --seed 5 --data-dir "$work/d4" | grep -q "^Random seed" &&
        fail "--seed was not kept"
    ;;
signals)
    # Without a display and without --headless the game goes headless; it still stops within a second of
    # SIGTERM or SIGINT (STOP_SECONDS in a sanitized build), with and without the automatic player.
    for sig in TERM INT; do
        for bot in "" --bot; do
            nodisplay "$exe" --data-dir "$work/data" $bot >"$work/out" 2>&1 &
            pid=$!
            i=0
            until grep -qs "running headless" "$work/out"; do
                i=$((i + 1))
                [ $i -gt 100 ] && { kill -KILL $pid; fail "did not go headless: $(cat "$work/out")"; }
                sleep 0.05
            done
            sleep 0.3
            kill -$sig $pid
            i=0
            while kill -0 $pid 2>/dev/null; do
                i=$((i + 1))
                [ $i -gt $((stop * 20)) ] && { kill -KILL $pid; fail "still running $stop s after SIG$sig ${bot:-(no bot)}"; }
                sleep 0.05
            done
            wait $pid
        done
    done
    ;;
battles-unplayable)
    # A damaged level template: a run that counts battles stops there with status 1 and one line saying why,
    # and a run that ends (here by its frame limit) short of the battles asked for fails too.
    mkdir "$work/res"
    cp -r "$(cd "$(dirname "$0")/../../assets/Resources" && pwd)/." "$work/res"
    rm "$work/res/B_Battle/Battle/Maps/场景2.prefab"
    echo "{broken" >"$work/res/B_Battle/Battle/Maps/场景2.prefab"
    for run in "--bot --levels 3" "--level 2 --bot --exit-on-result"; do
        "$exe" --headless $run --seed 1 --data-dir "$work/d$$" --resources "$work/res" >"$work/out" 2>"$work/err"
        [ $? -eq 1 ] || fail "$run: did not exit 1 at the damaged level"
        [ "$(grep -c '^hopping: ' "$work/err")" -eq 1 ] || fail "$run: not one line: $(cat "$work/err")"
        grep -q '^hopping: the battles asked for cannot be played .*level 2: cannot load the level template B_Battle/Battle/Maps/场景2.prefab$' \
            "$work/err" || fail "$run: no reason: $(cat "$work/err")"
        rm -rf "$work/d$$"
    done
    "$exe" --headless --bot --levels 2 --frames 120 --data-dir "$work/short" >/dev/null 2>"$work/err"
    [ $? -eq 1 ] || fail "a run that reached its frame limit before its battles exited $?"
    grep -q '^hopping: the run ended after 0 of the 2 battles asked for$' "$work/err" || fail "no reason: $(cat "$work/err")"
    ;;
dump-unwritable)
    # A scene dump that cannot be written fails the run with one line, and leaves no file of its own.
    : >"$work/file"
    "$exe" --headless --frames 2 --data-dir "$work/data" --dump-scene "$work/file/tree.json" 2>"$work/err" >/dev/null &&
        fail "exited 0 although the dump could not be written"
    grep -q "^.*--dump-scene: cannot write $work/file/tree.json: " "$work/err" || fail "no clear error: $(cat "$work/err")"
    # Writes that fail part-way (a file size limit) leave neither an empty dump nor its temporary file.
    err=$(sh -c 'trap "" XFSZ; ulimit -f 0; exec "$0" --headless --frames 2 --data-dir "$1" --dump-scene "$2" 2>&1 >/dev/null' \
        "$exe" "$work/data2" "$work/tree.json"; echo "status $?")
    echo "$err" | grep -q "^status 1$" || fail "a dump cut short did not fail the run: $err"
    echo "$err" | grep -q -- "--dump-scene: cannot write $work/tree.json: " || fail "no clear error: $err"
    ls "$work" | grep -q tree.json && fail "a dump cut short left a file: $(ls "$work")"
    "$exe" --headless --frames 2 --data-dir "$work/data" --dump-scene "$work/ok.json" >/dev/null 2>&1 || fail "a good dump failed"
    grep -q DisplayControllerRoot "$work/ok.json" || fail "the dump lacks the root stack"
    ;;
write-limits)
    # Under a file-size limit (512 bytes) the writes fail and say so; the game is not killed by SIGXFSZ, the
    # previous prefs.json stays whole with no temporary beside it, and the screenshot fails the run.
    mkdir -p "$work/d"
    printf '{"pad": "%s"}\n' "$(head -c 1024 /dev/zero | tr '\0' x)" >"$work/d/prefs.json"
    cp "$work/d/prefs.json" "$work/before"
    (ulimit -f 1 && exec "$exe" --headless --frames 30 --data-dir "$work/d" --screenshot "$work/shot.png") \
        >"$work/out" 2>"$work/err"
    code=$?
    [ $code -eq 1 ] || fail "exited with $code under a file-size limit, 1 expected: $(cat "$work/err")"
    grep -q "preferences: cannot save .*File too large" "$work/err" || fail "no line for the failed save: $(cat "$work/err")"
    cmp -s "$work/d/prefs.json" "$work/before" || fail "the previous prefs.json was not kept whole"
    [ -e "$work/d/prefs.json.tmp" ] && fail "a failed save left prefs.json.tmp"
    grep -q "Screenshot: cannot write \"$work/shot.png\"" "$work/err" || fail "no line for the failed screenshot"
    grep -q "written" "$work/out" && fail "a failed screenshot was reported as written: $(cat "$work/out")"
    [ -e "$work/shot.png" ] && fail "a failed screenshot left a file"
    ;;
second-copy)
    # A second copy on the data folder of a running one says so in one line and exits 2, touching nothing;
    # once the first is killed the folder is free again.
    "$exe" --headless --frames 1000000000 --data-dir "$work/d" >/dev/null 2>&1 &
    pid=$!
    i=0
    until [ -s "$work/d/prefs.json" ]; do
        i=$((i + 1))
        [ $i -gt 200 ] && { kill -KILL $pid; fail "the first copy did not start"; }
        sleep 0.05
    done
    cp "$work/d/prefs.json" "$work/before"
    "$exe" --headless --frames 5 --data-dir "$work/d" >"$work/out" 2>"$work/err"
    code=$?
    kill -KILL $pid
    wait $pid
    [ $code -eq 2 ] || fail "a second copy exited with $code, 2 expected"
    [ "$(cat "$work/err" "$work/out" | wc -l)" -eq 1 ] || fail "not one line: $(cat "$work/err" "$work/out")"
    grep -q "data folder \"$work/d\" is in use by another running copy" "$work/err" || fail "unclear: $(cat "$work/err")"
    cmp -s "$work/d/prefs.json" "$work/before" || fail "the second copy changed prefs.json"
    "$exe" --headless --frames 5 --data-dir "$work/d" >/dev/null 2>&1 || fail "the folder stayed locked after a kill"
    ;;
event-log-pipe)
    # A named pipe in place of the event log is refused at once, not waited on for ever.
    mkdir -p "$work/d"
    mkfifo "$work/d/events.jsonl"
    timeout 60 "$exe" --headless --frames 600 --data-dir "$work/d" >"$work/out" 2>"$work/err"
    code=$?
    [ $code -eq 0 ] || fail "exited with $code with a pipe as the event log"
    grep -q "EventLog: cannot append to \"$work/d/events.jsonl\": is not a regular file" "$work/err" ||
        fail "no line for the refused event log: $(cat "$work/err")"
    ;;
replays-refused)
    # A replay that cannot be played (another version, a damaged line, a link, the automatic player asked for
    # as well) and a recording that cannot be made each exit 2 with one line, never a crash.
    good=$(cd "$(dirname "$0")/../replays" && pwd)/bot-map01.replay
    sed 's/"version":"[^"]*"/"version":"0.0.1 build 1"/' "$good" >"$work/other.replay"
    sed '2s/.*/{"f":oops}/' "$good" >"$work/damaged.replay"
    ln -s "$good" "$work/link.replay"
    for c in "other.replay|was recorded by version \"0.0.1 build 1\"; this is version" \
        "damaged.replay|is damaged at line 2: not a JSON object" "link.replay|is a symbolic link" \
        "none.replay|does not exist"; do
        file=${c%%|*} why=${c#*|}
        "$exe" --replay "$work/$file" >"$work/out" 2>"$work/err"
        [ $? -eq 2 ] || fail "$file: did not exit 2"
        [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$file: not one line: $(cat "$work/err")"
        grep -qF "hopping: the replay \"$work/$file\" $why" "$work/err" || fail "$file: no reason: $(cat "$work/err")"
    done
    "$exe" --replay "$good" --bot >/dev/null 2>"$work/err"
    [ $? -eq 2 ] || fail "--replay with --bot did not exit 2"
    grep -q "^hopping: --replay plays the recorded input" "$work/err" || fail "no reason: $(cat "$work/err")"
    "$exe" --headless --frames 2 --data-dir "$work/d" --record "$work/none/r.replay" >/dev/null 2>"$work/err"
    [ $? -eq 2 ] || fail "a recording that cannot be made did not exit 2"
    grep -q "^hopping: the recording \"$work/none/r.replay\" cannot be made" "$work/err" ||
        fail "no reason: $(cat "$work/err")"
    ;;
*)
    fail "unknown case"
    ;;
esac
exit 0
