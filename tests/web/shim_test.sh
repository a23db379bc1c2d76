#!/usr/bin/env bash
# The web build's shim headers behave as the desktop's standard library: tests/web/shim_check.cc built
# natively and built with emscripten (with the shims) prints the same. Skipped (77) without emscripten.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
command -v em++ >/dev/null || { echo "shim test: skipped, no em++ (scripts/web installs it)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
g++ -std=c++20 "$root/tests/web/shim_check.cc" -o "$work/native"
em++ -std=c++20 -isystem "$root/engine/platform/web/shim" -sENVIRONMENT=node -sSINGLE_FILE=1 \
    "$root/tests/web/shim_check.cc" -o "$work/web.js"
"$work/native" >"$work/native.txt"
node "$work/web.js" >"$work/web.txt"
diff -u "$work/native.txt" "$work/web.txt"
echo "shim test: $(wc -l <"$work/native.txt") lines alike"
