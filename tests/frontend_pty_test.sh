#!/bin/bash
# The front-end window in a real terminal (tmux on a private socket), used as a person would:
# type a source and an output name and press C; press P on a bundled example and confirm the
# scanner's project window with D; press E with EDITOR set to a script that records its
# arguments; leave with X. Exits 77 (skipped) without tmux.
#
#   frontend_pty_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
command -v tmux >/dev/null 2>&1 || { echo "SKIP: tmux is not installed"; exit 77; }

work=$(mktemp -d)
socket=$work/tmux.sock
cleanup() {
    tmux -S "$socket" kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "---- screen:"
    tmux -S "$socket" capture-pane -p -t fe 2>/dev/null
    exit 1
}

# Waits until the screen shows the text (fixed string), at most $2 seconds (default 10).
wait_for() {
    local text=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 10; i++)); do
        tmux -S "$socket" capture-pane -p -t fe 2>/dev/null | grep -qF -- "$text" && return 0
        sleep 0.1
    done
    fail "the screen did not show \"$text\" within $limit s"
}
keys() { tmux -S "$socket" send-keys -t fe "$@"; }
type_text() { tmux -S "$socket" send-keys -t fe -l -- "$1"; }

mkdir -p "$work/config" "$work/ram" "$work/run" "$work/cli"
cp "$source_dir/tests/golden/pipeline/dialog/dialog.ini" "$work/run/"
cp "$source_dir/tests/golden/pipeline/dialog/dialog.ini" "$work/cli/"
printf '#!/bin/sh\nfor a in "$@"; do printf "[%%s]" "$a"; done > "%s/editor-args"\n' "$work" > "$work/editor"
chmod +x "$work/editor"

# An empty settings folder: the settings installed beside the program apply.
tmux -S "$socket" -f /dev/null new-session -d -s fe -x 100 -y 30 \
    "cd '$work/run' && env XDG_CONFIG_HOME='$work/config' FORMLOOM_RAM='$work/ram' \
     SOURCE_DATE_EPOCH=1700000000 FORMLOOM_AUTHOR='Pty Tester' VISUAL= EDITOR='$work/editor' \
     TERM=xterm '$build/bin/morphane'; echo \"EXIT=\$?\" > '$work/exit'; sleep 30"

wait_for "Program ToolTypes"
wait_for "GENERATORPROGRAM=Dravik:C/Gleanor"

# Output C Source from a description already made.
keys Tab
type_text "dialog.gui"
keys Tab
type_text "dialog.ini"
keys Enter
keys c
wait_for "Done translating, oh Great One!"
keys Enter
for f in dialog.c dialog.smake dialog.cd; do
    [ -s "$work/run/$f" ] || fail "$f was not written"
done
(cd "$work/cli" && SOURCE_DATE_EPOCH=1700000000 FORMLOOM_RAM="$work/ram" \
    "$build/bin/morphane" --generate dialog.ini --make --locale >/dev/null 2>&1) || fail "morphane --generate failed"
for f in dialog.c dialog.smake dialog.cd; do
    cmp -s "$work/run/$f" "$work/cli/$f" || fail "$f differs from the one morphane --generate writes"
done

# Make Project on a bundled example: the scanner's project window takes the terminal.
keys Escape
keys Tab
for _ in $(seq 12); do keys BSpace; done
type_text "$source_dir/examples/menus.gui"
keys Tab
for _ in $(seq 12); do keys BSpace; done
type_text "menus.ini"
keys Enter
keys p
wait_for "Pty Tester"
keys d
wait_for "User INFORMATION:"
keys Enter
wait_for "Program ToolTypes"
[ -s "$work/run/menus.ini" ] || fail "Make Project wrote no menus.ini"
grep -q '^\[ProjectDataTags\]' "$work/run/menus.ini" || fail "menus.ini has no project group"
grep -q 'Pty Tester' "$work/run/menus.ini" || fail "menus.ini lacks the author of the project window"

# Edit Output: the person's editor gets the output name as one argument.
keys e
for ((i = 0; i < 100; i++)); do [ -s "$work/editor-args" ] && break; sleep 0.1; done
[ "$(cat "$work/editor-args" 2>/dev/null)" = "[menus.ini]" ] \
    || fail "the editor got \"$(cat "$work/editor-args" 2>/dev/null)\", not [menus.ini]"
wait_for "Program ToolTypes"

keys x
for ((i = 0; i < 100; i++)); do [ -s "$work/exit" ] && break; sleep 0.1; done
[ "$(cat "$work/exit" 2>/dev/null)" = "EXIT=0" ] || fail "morphane ended with $(cat "$work/exit" 2>/dev/null)"
echo "OK: the front end in a terminal"
