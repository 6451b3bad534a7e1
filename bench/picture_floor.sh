#!/bin/bash
# Holds the preview's pictures to a floor of identical pixels against the emulated Amiga's
# pictures of the same windows, which the amiga_run tests leave in PICTURE_DIR/<gui>/<window>.png:
# every window that has a reference must reach FLOOR percent. Skips (77) when there are none.
#   bench/picture_floor.sh BUILD_DIR PICTURE_DIR FLOOR [GUI...]
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1 pictures=$2 floor=$3
shift 3
refs=$(mktemp -d "${TMPDIR:-/tmp}/picture-floor.XXXXXX") || exit 1
trap 'rm -rf "$refs"' EXIT
found=0
for reference in "$pictures"/*/*.png; do
    [ -e "$reference" ] || continue
    cp "$reference" "$refs/" && found=1
done
if [ "$found" = 0 ]; then
    echo "SKIP: no emulator pictures in $pictures (made by ctest -L amiga)"
    exit 77
fi
report=$("$here/bench/picture_report.sh" "$build" "$refs" "$@") || exit 1
echo "$report"
# Rows of windows with a reference end in a share: "| name | size | 96.5% |".
echo "$report" | awk -F'|' -v floor="$floor" '
    $4 ~ /%/ { share = $4; gsub(/[ %]/, "", share); checked++
               if (share + 0 < floor) { print "FAIL: " $2 "at " share "%, under " floor "%"; failed = 1 } }
    END { if (!checked) { print "FAIL: no window was compared"; exit 1 } exit failed }'
