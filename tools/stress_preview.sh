#!/usr/bin/env bash
# Runs random GUIs (tools/random_gui.py) through the whole chain: each is scanned, generated,
# compiled and run under a script that clicks every gadget, picks every menu entry and closes
# the window, and once more drawn to a picture. Both runs must end with status 0; with a
# sanitizer build (BUILD_DIR build-asan) a sanitizer report fails the seed too.
#
#   tools/stress_preview.sh [-b BUILD_DIR] FIRST_SEED LAST_SEED
#
# Prints one line per failing seed and keeps its folder (the GUI, the generated sources, the
# trace) under /tmp/formloom-stress-SEED; the others are removed. Exit status 1 when any failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [ "${1:-}" = -b ]; then build=$(cd "$2" && pwd); shift 2; fi
[ $# -eq 2 ] || { echo "usage: $0 [-b BUILD_DIR] FIRST_SEED LAST_SEED" >&2; exit 2; }
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/term/lsan.supp}

one() {
    local seed=$1 dir=/tmp/formloom-stress-$1
    rm -rf "$dir" && mkdir -p "$dir" && cd "$dir" || return 1
    python3 "$root/tools/random_gui.py" "$seed" >gui.txt &&
        "$build/bin/guiwriter" gui.txt gui.gui 2>guiwriter.txt || { echo "$seed: guiwriter failed"; return 1; }
    printf 'click *\nmenu *\nclose\n' >all.txt
    export FORMLOOM_RAM=$dir/ram
    "$build/bin/formloom-preview" gui.gui --keep kept --script all.txt --trace --timeout 60 >script.out 2>script.err
    local script=$?
    "$build/bin/formloom-preview" gui.gui --png shot.png --timeout 60 >png.out 2>png.err
    local png=$?
    local reports
    reports=$(cat script.err png.err | grep -c "ERROR: \|runtime error")
    if [ $script -ne 0 ] || [ $png -ne 0 ] || [ "$reports" -ne 0 ]; then
        echo "$seed: script $script, picture $png, sanitizer reports $reports ($dir)"
        return 1
    fi
    cd / && rm -rf "$dir"
}
export -f one
export root build
failed=$(seq "$1" "$2" | xargs -P "$(nproc)" -I{} bash -c 'one {}' | sort -n)
[ -z "$failed" ] || { echo "$failed"; exit 1; }
echo "seeds $1 to $2: all passed"
