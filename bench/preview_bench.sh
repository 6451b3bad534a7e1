#!/bin/bash
# How long formloom-preview takes to start a 50-gadget GUI: scan, generate, compile, link and
# open the window (the script closes it at once). Prints the median of RUNS runs.
#
#   bench/preview_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

{
    sed -n '/^screen/,/^window/p' "$(dirname "$0")/../examples/dialog.txt" | sed '$d'
    printf 'window\n  name Fifty\n  title "Fifty gadgets"\n  idcmp 0x0020027C\n  flags 0x0000100E\n'
    printf '  left 0 top 0 width 620 height 420\n'
    kinds=(button checkbox integer string cycle slider)
    for i in $(seq 0 49); do
        kind=${kinds[$((i % 6))]}
        printf 'gadget\n  kind %s\n  left %d top %d width 90 height 14 id %d flags 0x0001\n' \
            "$kind" $(( 80 + (i % 5) * 110 )) $(( 10 + (i / 5) * 20 )) "$i"
        printf '  label "G%d" srclabel Gadget%d\n' "$i" "$i"
    done
} > "$work/fifty.txt"
"$build/bin/guiwriter" "$work/fifty.txt" "$work/fifty.gui"
printf 'close\n' > "$work/close.txt"

times=()
for _ in $(seq 1 "$runs"); do
    start=$(date +%s.%N)
    "$build/bin/formloom-preview" "$work/fifty.gui" --script "$work/close.txt" > "$work/screen.txt"
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
done
grep -c '\[' "$work/screen.txt" > /dev/null || { echo "the window did not show"; exit 1; }
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
echo "50-gadget preview start (scan, generate, compile, open): median ${median} s of $runs runs"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
