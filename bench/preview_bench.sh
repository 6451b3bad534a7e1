#!/bin/bash
# How long formloom-preview takes to start: a 50-gadget GUI (scan, generate, compile, link and
# open the window; the script closes it at once), and a GUI of three such windows, timed to the
# moment its first window opens (all three programs are compiled before it does), each built
# anew (--no-cache); then the 50-gadget GUI again with its program from the build cache (a
# cache of the benchmark's own), beside the scan and generation alone. Prints the medians of
# RUNS runs.
#
#   bench/preview_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache

window() {   # name
    printf 'window\n  name %s\n  title "Fifty gadgets"\n  idcmp 0x0020027C\n  flags 0x0000100E\n' "$1"
    printf '  left 0 top 0 width 620 height 420\n'
    kinds=(button checkbox integer string cycle slider)
    for i in $(seq 0 49); do
        kind=${kinds[$((i % 6))]}
        printf 'gadget\n  kind %s\n  left %d top %d width 90 height 14 id %d flags 0x0001\n' \
            "$kind" $(( 80 + (i % 5) * 110 )) $(( 10 + (i / 5) * 20 )) "$i"
        printf '  label "G%d" srclabel Gadget%d\n' "$i" "$i"
    done
}
screen=$(sed -n '/^screen/,/^window/p' "$(dirname "$0")/../examples/dialog.txt" | sed '$d')
{ echo "$screen"; window Fifty; } > "$work/fifty.txt"
{ echo "$screen"; window Fifty; window Second; window Third; } > "$work/three.txt"
"$build/bin/guiwriter" "$work/fifty.txt" "$work/fifty.gui"
"$build/bin/guiwriter" "$work/three.txt" "$work/three.gui"
printf 'close\n' > "$work/close.txt"

median() { sort -n | sed -n "$(( (runs + 1) / 2 ))p"; }

times=()
for _ in $(seq 1 "$runs"); do
    start=$(date +%s.%N)
    "$build/bin/formloom-preview" "$work/fifty.gui" --script "$work/close.txt" --no-cache > "$work/screen.txt"
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
done
grep -c '\[' "$work/screen.txt" > /dev/null || { echo "the window did not show"; exit 1; }

first=() all=()
for _ in $(seq 1 "$runs"); do
    start=$(date +%s.%N)
    opened=$("$build/bin/formloom-preview" "$work/three.gui" --script "$work/close.txt" --trace --no-cache 2>&1 >/dev/null |
             awk '/^\[trace\] open window/ && !seen { seen = 1; system("date +%s.%N") }')
    end=$(date +%s.%N)
    [ -n "$opened" ] || { echo "the first of three windows did not open"; exit 1; }
    first+=("$(echo "$opened - $start" | bc)")
    all+=("$(echo "$end - $start" | bc)")
done

# The repeat: the first run below fills the cache, the others take the program from it.
"$build/bin/formloom-preview" "$work/fifty.gui" --script "$work/close.txt" > /dev/null
cached=() generated=()
for _ in $(seq 1 "$runs"); do
    start=$(date +%s.%N)
    "$build/bin/formloom-preview" "$work/fifty.gui" --script "$work/close.txt" > /dev/null
    end=$(date +%s.%N)
    cached+=("$(echo "$end - $start" | bc)")
    rm -rf "$work/gen" && mkdir "$work/gen"
    start=$(date +%s.%N)
    (cd "$work/gen" && "$build/bin/gleanor" --batch "$work/fifty.gui" fifty.ini > /dev/null &&
     "$build/bin/morphane" --generate fifty.ini --template "$build/share/formloom/dravik/Formloom/GenC.template" \
         --locale --output-dir "$work/gen" > /dev/null)
    end=$(date +%s.%N)
    generated+=("$(echo "$end - $start" | bc)")
done

echo "50-gadget preview start (scan, generate, compile, open): median $(printf '%s\n' "${times[@]}" | median) s of $runs runs"
echo "3 windows of 50 gadgets, to the first window open: median $(printf '%s\n' "${first[@]}" | median) s" \
     "(all three opened and closed: $(printf '%s\n' "${all[@]}" | median) s)"
echo "50-gadget preview again, its program from the build cache: median $(printf '%s\n' "${cached[@]}" | median) s" \
     "(the scan and generation alone: $(printf '%s\n' "${generated[@]}" | median) s)"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
