#!/bin/bash
# How close the preview's pictures come to the emulated Amiga's: for every window of the
# examples (and of the GUIs given), the share of pixels of the same pen in the preview's
# picture (formloom-preview --png) and the reference picture of the same window. A report, not
# a test: it prints a Markdown table and always exits 0 once the pictures could be made.
#
#   bench/picture_report.sh [BUILD_DIR] [REFERENCE_DIR] [GUI...]
#
# REFERENCE_DIR holds <name>.png, <name>-2.png ... for <name>.gui, as formloom-amiga --png
# writes them; without it, and with FORMLOOM_AMIGA naming formloom-amiga, the references are
# made on the emulator into a temporary folder. A window without a reference is listed as such.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
refs=${2:-}
shift $(( $# < 2 ? $# : 2 ))
guis=("$here"/examples/*.gui "$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$refs" ] && [ -n "${FORMLOOM_AMIGA:-}" ]; then
    refs=$work/reference
    mkdir -p "$refs"
fi

echo "| window | size | identical pixels |"
echo "|---|---|---|"
for gui in "${guis[@]}"; do
    name=$(basename "$gui" .gui)
    mkdir -p "$work/preview"
    if ! "$build/bin/formloom-preview" "$gui" --png "$work/preview/$name.png" >/dev/null 2>"$work/err"; then
        echo "| $name | - | preview failed: $(head -n1 "$work/err") |"
        continue
    fi
    if [ -n "${FORMLOOM_AMIGA:-}" ] && [ "$refs" = "$work/reference" ]; then
        # The emulator's executables go to the private folder, not where the report runs.
        mkdir -p "$work/amiga"
        "$FORMLOOM_AMIGA" "$gui" -o "$work/amiga" --png "$refs/$name.png" >/dev/null 2>&1 || true
    fi
    for picture in "$work/preview/$name.png" "$work/preview/$name"-[0-9]*.png; do
        [ -e "$picture" ] || continue
        window=$(basename "$picture" .png)
        if [ -z "$refs" ] || [ ! -e "$refs/$window.png" ]; then
            echo "| $window | - | no reference picture |"
            continue
        fi
        result=$("$build/bin/picture_compare" "$picture" "$refs/$window.png")
        echo "| $window | ${result%%:*} | ${result##*, } |"
    done
done
