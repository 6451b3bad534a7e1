#!/bin/bash
# formloom-amiga on one GUI file: every window must become an AmigaOS executable that the hunk
# reader (hunkcheck) reads back whole, with its code hunk first.
#   build_gui.sh BIN_DIR WORK_DIR INPUT.gui
# Exit 77 (a skip) without the 68k compiler or the AROS headers, except under CI.
set -u
bin=$1
work=$2
gui=$3
m68k=${FORMLOOM_M68K_CC:-m68k-linux-gnu-gcc-12}
missing=
command -v "$m68k" > /dev/null 2>&1 || missing="$m68k is not installed (Debian package gcc-12-m68k-linux-gnu)"
[ -f "$bin/../share/formloom/amiga/aros-include/exec/types.h" ] || missing="no AROS m68k headers (../shared/aros)"
if [ -n "$missing" ]; then
    if [ "${CI:-}" = true ]; then
        echo "FAIL: $missing"
        exit 1
    fi
    echo "SKIP: $missing"
    exit 77
fi
rm -rf "$work" && mkdir -p "$work/out" || exit 1
"$bin/formloom-amiga" "$gui" -o "$work/out" > "$work/log" 2>&1
status=$?
cat "$work/log"
if [ $status -ne 0 ]; then
    echo "FAIL: formloom-amiga $gui exited with $status"
    exit 1
fi
windows=$(cd "$work" && "$bin/gleanor" --list-outputs "$gui" probe.ini | wc -l)
built=$(grep -c '^wrote ' "$work/log")
if [ "$built" -ne "$windows" ] || [ "$built" -eq 0 ]; then
    echo "FAIL: $gui has $windows windows, but $built executables were written"
    exit 1
fi
failed=0
for exe in $(sed -n 's/^wrote //p' "$work/log"); do
    if ! "$bin/hunkcheck" "$exe"; then
        failed=1
        echo "FAIL: $exe is not a sound load file"
    fi
done
[ $failed -eq 0 ] && echo "OK: $built executables from $gui"
exit $failed
