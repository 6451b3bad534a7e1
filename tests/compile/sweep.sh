#!/bin/bash
# The compile sweep: sweepgen writes .gui files (random GUIs and real corpus files with awkward
# texts), and each goes through the whole pipeline, gleanor (with its program's options) and
# then compile_check.sh for every description it wrote: morphane --generate --make --locale and
# the compilers. Every program must compile. A failure names the seed and program and keeps its
# work folder.
#
#   sweep.sh --build BUILD_DIR [--seed N] [--count M] [--first I] [--jobs J] [--work DIR]
#            [--no-compile] [--cc CC]
#
# By hand, for longer runs: tests/compile/sweep.sh --build build --seed 7 --count 2000 --jobs 8
# (FORMLOOM_AROS defaults to BUILD_DIR/aros, where the build unpacks the AROS trees).
# --no-compile runs the pipeline only (for the sanitizer build, where the compilers add nothing).

set -u

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
build=""
seed=1
count=25
first=0
jobs=1
work=""
compile=1
cc=cc
while [ $# -gt 0 ]; do
    case $1 in
        --build) build=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --count) count=$2; shift 2 ;;
        --first) first=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --work) work=$2; shift 2 ;;
        --cc) cc=$2; shift 2 ;;
        --no-compile) compile=0; shift ;;
        *) echo "usage: sweep.sh --build BUILD_DIR [--seed N] [--count M] [--first I] [--jobs J] [--work DIR] [--no-compile] [--cc CC]" >&2
           exit 2 ;;
    esac
done
if [ -z "$build" ]; then
    echo "sweep.sh: --build BUILD_DIR is required" >&2
    exit 2
fi
build=$(cd "$build" && pwd)
[ -n "$work" ] || work=$build/tests/compile/sweep_$seed
export FORMLOOM_AROS=${FORMLOOM_AROS-$build/aros}
export SOURCE_DATE_EPOCH=0
export FORMLOOM_RAM=$work/ram

corpus_args=()
[ -d "$source_dir/../shared/corpus/gui" ] && corpus_args=(--corpus "$source_dir/../shared/corpus/gui")

rm -rf "$work"
mkdir -p "$work/inputs" "$FORMLOOM_RAM" || exit 1
"$build/bin/sweepgen" --seed "$seed" --count "$count" --first "$first" --out "$work/inputs" \
    "${corpus_args[@]}" || { echo "FAIL: sweepgen --seed $seed"; exit 1; }

# One program: gleanor in its own folder (relative output names), then each description.
one() {
    local gui=$1 name dir opts=() line status ini
    name=$(basename "$gui" .gui)
    dir=$work/$name
    mkdir -p "$dir"
    while IFS= read -r line; do opts+=("$line"); done < "${gui%.gui}.opts"
    (cd "$dir" && "$build/bin/gleanor" --batch "${opts[@]}" "$gui" "$name.ini" > gleanor.log 2>&1)
    status=$?
    if [ $status -ne 0 ]; then
        cat "$dir/gleanor.log"
        echo "FAIL: seed $seed program $name ($(cat "${gui%.gui}.from")): gleanor exited with $status"
        return 1
    fi
    for ini in "$dir"/*.ini; do
        [ -f "$ini" ] || continue
        if [ $compile -eq 1 ]; then
            bash "$here/compile_check.sh" "$build/bin/morphane" "$source_dir" "$dir/c" "$ini" "$cc" \
                > "$ini.check.log" 2>&1
        else
            local c=$dir/c/$(basename "$ini" .ini)
            mkdir -p "$c" && cp "$ini" "$c/" &&
            (cd "$c" && "$build/bin/morphane" --generate "$(basename "$ini")" \
                 --template "$source_dir/templates/GenC.template" --make --locale) \
                > "$ini.check.log" 2>&1 || echo "FAIL: morphane exited with $?" >> "$ini.check.log"
        fi
        grep -m1 '^SKIP:' "$ini.check.log"
        if grep -q '^FAIL:' "$ini.check.log"; then
            grep -E 'error|FAIL:' "$ini.check.log" | head -20
            echo "FAIL: seed $seed program $name ($(cat "${gui%.gui}.from")): $(basename "$ini") (see $ini.check.log)"
            return 1
        fi
    done
    rm -rf "$dir"
    return 0
}
export -f one
export work seed build here source_dir compile cc

ls "$work"/inputs/*.gui | xargs -P "$jobs" -I{} bash -c 'one "$@"' _ {} > "$work/sweep.log" 2>&1
failures=$(grep -c '^FAIL: seed' "$work/sweep.log")
grep -E 'FAIL:|error' "$work/sweep.log" | head -40
if [ "$failures" -ne 0 ]; then
    echo "FAIL: $failures of $count programs of seed $seed did not go through (work: $work)"
    exit 1
fi
# A compile that could not run (no AROS trees, no 68k compiler) makes the sweep skipped (77 for
# ctest), never passed.
if grep -q '^SKIP:' "$work/sweep.log"; then
    grep '^SKIP:' "$work/sweep.log" | sort -u
    echo "OK: $count programs of seed $seed generated and compiled, with the compiles above skipped"
    rm -rf "$work"
    exit 77
fi
if [ $compile -eq 1 ]; then
    echo "OK: $count programs of seed $seed generated and compiled"
else
    echo "OK: $count programs of seed $seed generated (no compiles)"
fi
rm -rf "$work"
exit 0
