#!/bin/sh
# The battle results of the automatic player: check.sh HOPPING WORK_DIR [--save]. Plays levels 1 to 10 with
# seeds 1 to 5 headless (each in a data folder of its own, four at a time) and compares the battle-result
# lines with those stored beside this script (bot-results.txt); prints the games whose results changed and
# exits 1 when any did. --save stores the results played instead, for a change meant to change them.
set -u
exe=$1 work=$2
save=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
games=""
for level in 1 2 3 4 5 6 7 8 9 10; do
    for seed in 1 2 3 4 5; do games="$games $level:$seed"; done
done
for game in $games; do echo "$game"; done | xargs -P 4 -I{} sh -c '
    level=${1%%:*} seed=${1##*:}
    "$2" --headless --bot --level "$level" --seed "$seed" --exit-on-result --data-dir "$3/data-$level-$seed" \
        >"$3/$level-$seed.out" 2>"$3/$level-$seed.err"
    echo $? >"$3/$level-$seed.status"' sh {} "$exe" "$work"
: >"$work/bot-results.txt"
failed=""
for game in $games; do
    level=${game%%:*} seed=${game##*:}
    line=$(grep -a '^battle-result' "$work/$level-$seed.out" | head -n 1)
    if [ "$(cat "$work/$level-$seed.status")" != 0 ] || [ -z "$line" ]; then
        echo "level $level seed $seed: no battle result (status $(cat "$work/$level-$seed.status"))"
        failed="$failed $level:$seed"
    fi
    echo "level $level seed $seed: $line" >>"$work/bot-results.txt"
done
if [ -n "$failed" ]; then
    exit 1
fi
if [ "$save" = --save ]; then
    cp "$work/bot-results.txt" "$here/bot-results.txt"
    echo "bot results saved: $here/bot-results.txt"
    exit 0
fi
if ! cmp -s "$here/bot-results.txt" "$work/bot-results.txt"; then
    echo "the automatic player's battle results changed:"
    diff "$here/bot-results.txt" "$work/bot-results.txt" | sed 's/^/    /'
    echo "(a change meant to change battle results stores them again with tests/results/check.sh HOPPING DIR --save)"
    exit 1
fi
echo "bot results ok: 50 games play to their stored results"
