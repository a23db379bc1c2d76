#!/bin/sh
# The replay suite: check.sh HOPPING WORK_DIR [--window] [NAME...]. Replays every recorded game kept beside
# this script (NAME.replay; or those named) and compares its battle-result lines with those stored beside it
# (NAME.result); prints the list of replays whose results changed and exits 1 when any did. With --window
# each is watched in a window (the offscreen video driver, at a high replay speed) instead of headless.
set -u
exe=$1 work=$2
shift 2
mode=
if [ "${1:-}" = --window ]; then
    mode=--window
    shift
fi
here=$(cd "$(dirname "$0")" && pwd)
replays=""
if [ $# -eq 0 ]; then
    replays=$(ls "$here"/*.replay)
else
    for name in "$@"; do replays="$replays $here/$name.replay"; done
fi
rm -rf "$work"
mkdir -p "$work"
for replay in $replays; do
    name=$(basename "$replay" .replay)
    (
        if [ "$mode" = --window ]; then
            SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$exe" --replay "$replay" --replay-window \
                --replay-speed 100 >"$work/$name.out" 2>"$work/$name.err"
        else
            "$exe" --replay "$replay" >"$work/$name.out" 2>"$work/$name.err"
        fi
        echo $? >"$work/$name.status"
    ) &
done
wait
changed=""
for replay in $replays; do
    name=$(basename "$replay" .replay)
    grep -a '^battle-result' "$work/$name.out" >"$work/$name.result"
    status=$(cat "$work/$name.status")
    if [ "$status" != 0 ]; then
        echo "$name: the replay exited with status $status: $(tail -n 1 "$work/$name.err")"
        changed="$changed $name"
    elif ! cmp -s "$here/$name.result" "$work/$name.result"; then
        echo "$name: the battle results changed"
        diff "$here/$name.result" "$work/$name.result" | sed 's/^/    /'
        changed="$changed $name"
    fi
done
if [ -n "$changed" ]; then
    echo "replays changed:$changed"
    echo "(a change meant to change battle results records them again with scripts/rerecord)"
    exit 1
fi
echo "replays ok: every recorded game plays to its stored results"
