#!/bin/sh
# Windowed play keeps its GL objects flat: the automatic player plays 2 levels and, at the same time, 10
# levels in a window (the offscreen video driver draws through the software renderer), and at exit the live
# GL textures and buffers the renderer counts must not have grown with the levels played. Both runs end on
# the same level (the short one starts at level 8), so that they end on the same screens with the same art.
# Play runs on the real clock, so a screen being built or deleted at the last frame can differ between the
# runs by an object or two; a leak of even one object a level grows by 8 or more over the 8 extra levels.
# usage: GlSoak.sh HOPPING DATA_DIR
set -eu
exe=$1
data=$2
rm -rf "$data"
mkdir -p "$data"
fail() { echo "FAIL: $*"; exit 1; }

play() { # LEVELS FIRST
    "$exe" --bot --seed 1 --level "$2" --levels "$1" --gl-stats --data-dir "$data/d$1" >"$data/out$1" 2>&1
}
play 2 8 &
short=$!
play 10 0 &
long=$!
wait "$short" || fail "the 2-level run failed: $(tail -5 "$data/out2")"
wait "$long" || fail "the 10-level run failed: $(tail -5 "$data/out10")"

count() { # RUN KIND
    sed -n "s/^gl-objects .*$2=\([0-9]*\).*/\1/p" "$data/out$1"
}
for run in 2 10; do
    [ "$(grep -c '^battle-result' "$data/out$run")" -eq "$run" ] || fail "$run battles expected"
    [ -n "$(count "$run" textures)" ] || fail "no GL counts printed after $run levels"
    [ "$(count "$run" textures)" -gt 1 ] || fail "nothing was drawn after $run levels (no window?)"
done
echo "after 2 levels: textures=$(count 2 textures) buffers=$(count 2 buffers)"
echo "after 10 levels: textures=$(count 10 textures) buffers=$(count 10 buffers)"
for kind in textures buffers; do
    [ $(($(count 10 $kind) - $(count 2 $kind))) -lt 8 ] || fail "live GL $kind grew with the levels played"
done
echo "gl soak ok"
