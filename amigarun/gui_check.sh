#!/bin/sh
# Builds every window of a GUI into an Amiga executable and runs them on the emulated Amiga:
# each window must open and be pictured, and each program must end with 0 after its close.
#   gui_check.sh BIN_DIR GUI PICTURE_DIR [NAME GLEANOR-OPTION...]
# With NAME and options, the GUI's first window is scanned by gleanor with those options (as
# --image) and that description is built, its pictures named after NAME. The pictures stay in
# PICTURE_DIR/NAME (NAME.png, NAME-2.png ...). Skips (77) without formloom-amiga or fs-uae.
set -u
bin=$1 gui=$2 pictures=$3
shift 3
name=$(basename "$gui" .gui)
if [ $# -gt 0 ]; then
    name=$1
    shift
fi
if [ ! -x "$bin/formloom-amiga" ]; then
    echo "SKIP: $bin/formloom-amiga is not built"
    exit 77
fi
if ! command -v fs-uae > /dev/null 2>&1; then
    echo "SKIP: fs-uae is not installed (Debian package fs-uae)"
    exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/amiga-gui-check.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
rm -rf "$pictures/$name"
mkdir -p "$pictures/$name"
input=$gui
if [ $# -gt 0 ]; then
    input=$work/$name.ini
    case $gui in /*) ;; *) gui=$(pwd)/$gui ;; esac
    (cd "$work" && "$bin/gleanor" --batch --author gui_check --email - "$@" "$gui" "$name.ini") \
        > "$work/scan.log" 2>&1 || { cat "$work/scan.log"; echo "FAIL: gleanor $* could not scan $gui"; exit 1; }
fi
# A run takes 10 to 20 s on an idle machine; the emulator slows down a great deal when ctest runs
# several of them beside the compile sweeps, and a run cut short there says nothing of the program.
"$bin/formloom-amiga" "$input" -o "$work" --png "$pictures/$name/$name.png" --timeout 180 > "$work/log" 2>&1
status=$?
cat "$work/log"
built=$(grep -c '^wrote ' "$work/log")
pictured=$(ls "$pictures/$name" | grep -c '\.png$')
# formloom-amiga-run's line per program: "PATH: status N, window WxH at X,Y (FILE), S s"; a
# window without a close gadget cannot be closed by its user either, and is ended after its
# picture ("PATH: no close gadget, ended after the picture, window ...").
good=$(grep -Ec ': (status 0|no close gadget, ended after the picture), window [0-9]+x[0-9]+ at .*\.png\), [0-9.]+ s$' "$work/log")
echo "$name: $built built, $good ended with 0 after the close (or had no close gadget), $pictured pictures"
if [ "$status" -ne 0 ] || [ "$built" -eq 0 ] || [ "$good" -ne "$built" ] || [ "$pictured" -ne "$built" ]; then
    echo "FAIL: $gui on the emulated Amiga (formloom-amiga status $status)"
    exit 1
fi
for p in "$pictures/$name"/*.png; do
    if [ "$(head -c 8 "$p" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
        echo "FAIL: $p is not a PNG picture"
        exit 1
    fi
done
