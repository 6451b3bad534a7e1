#!/usr/bin/env bash
# formloom-preview's terminal mode in a real pseudo-terminal: tmux runs a bundled example,
# send-keys types (and writes mouse reports), capture-pane reads the screen, and the trace
# tells which handlers ran. Usage: terminal_test.sh BUILD_DIR SOURCE_DIR CASE
# Exit 77 (skipped) when tmux is missing.
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
case=$3
preview=$build/bin/formloom-preview

# The preview compiles the program before its window shows: wait_for waits up to 30 seconds.
work_prefix=formloom-preview-term wait_seconds=30 ended_what="the preview"
. "$(dirname "${BASH_SOURCE[0]}")/../tmux_session.sh"

fail() {
    echo "FAIL: $case: $*"
    echo "---- screen:"
    tmx capture-pane -p 2>/dev/null
    echo "---- trace:"
    cat "$work/trace.txt" 2>/dev/null
    exit 1
}

# Runs the preview on a description in a terminal of the given size, keeping the program in
# $work/kept; its exit status and the terminal's settings afterwards go to files.
start() {
    local cols=$1 rows=$2
    shift 2
    cat >"$work/run.sh" <<SCRIPT
cd "$work"
export LANG=C.UTF-8 FORMLOOM_RAM="$work/ram"
"$preview" "\$@" --keep kept --trace 2>trace.txt
echo \$? > status
stty -a > stty.txt
echo "exit status \$(cat status)"
sleep 60
SCRIPT
    tmx -f /dev/null new-session -d -x "$cols" -y "$rows" bash "$work/run.sh" "$@" || fail "tmux could not start"
    tmx set-option -g window-size manual >/dev/null 2>&1
}

traced() { grep -qF -- "$1" "$work/trace.txt" || fail "the trace lacks \"$1\""; }
keys() { tmx send-keys "$@"; sleep 0.3; }
# A mouse report as an xterm sends it: button (0 select, 2 menu), screen column and row.
click() {
    local code=$(( 32 + $1 )) x=$(( 33 + $2 )) y=$(( 33 + $3 ))
    tmx send-keys -l "$(printf "\033[M\\$(printf %o $code)\\$(printf %o $x)\\$(printf %o $y)")"
    tmx send-keys -l "$(printf "\033[M#\\$(printf %o $x)\\$(printf %o $y)")"
    sleep 0.3
}
terminal_restored() {
    grep -q -- " icanon" "$work/stty.txt" && grep -q -- " echo " "$work/stty.txt" ||
        fail "the terminal was left in raw mode: $(cat "$work/stty.txt")"
    tmx capture-pane -p | grep -qF "exit status" || fail "the main screen is not back"
}

case $case in
menus_and_requesters)
    # The menus example with the file requester on; a compiler wrapper makes Open... ask for a
    # file and Save ask a question, as a person filling in the handlers would.
    "$build/bin/gleanor" --batch --asl "$source/examples/menus.gui" "$work/menus.ini" </dev/null >/dev/null 2>&1 ||
        fail "gleanor could not scan the example"
    mkdir -p "$work/data/drawer"
    touch "$work/data/alpha.txt" "$work/data/beta.txt"
    cat >"$work/cc.sh" <<'CC'
#!/bin/sh
for a; do case $a in *.c) src=$a;; esac; done
sed -i -e 's|   // Action for Open:|   { int n = AskForFileName(); fprintf(stderr, "[test] file request %d \\"%s\\"\\n", n, FileName); }|' \
       -e 's|   // Action for Save:|   { int n = GetUserResponse("Save %s now?", "User INFORMATION:", (long) "notes"); fprintf(stderr, "[test] answer %d\\n", n); }|' "$src"
exec cc "$@"
CC
    chmod +x "$work/cc.sh"
    start 100 40 "$work/menus.ini" --cc "$work/cc.sh"
    wait_for "Notes - untitled"
    tmx capture-pane -p | grep -qE -- "(┌|\+)(─|-)\[x\] Notes - untitled" || fail "no frame around the window"
    # F10, down to Recent, into its sub-menu, and its second entry.
    keys F10
    wait_for "Open...     Alt-O"
    keys Down Down Right
    wait_for "todo.txt"
    keys Down Enter
    # Open... shows the terminal file requester in front of the window; a typed path is the file.
    keys F10 Down Enter
    wait_for "Enter a File Name..."
    wait_for "CANCEL!"
    keys Tab Tab "$work/data/alpha.txt" Enter
    # Again, walking the list to the drawer's second file, then once more, cancelled.
    keys F10 Down Enter
    wait_for "Enter a File Name..."
    keys Tab C-u "$work/data" Enter Tab Tab Tab Tab
    wait_for "beta.txt"
    keys Down Down Down Enter
    keys F10 Down Enter
    wait_for "Enter a File Name..."
    keys Escape
    # The menu button opens the bar at the title under the pointer; a click picks Save, whose
    # question is an easy requester answered with the keyboard.
    click 2 3 0
    wait_for "Save as...  Alt-A"
    row=$(tmx capture-pane -p | grep -n "│ Save        Alt-S" | head -1 | cut -d: -f1)
    [ -n "$row" ] || fail "no Save entry"
    click 0 4 $(( row - 1 ))
    wait_for "Save notes now?"
    keys Enter
    keys M-q
    keys Escape
    [ "$(wait_status)" = 0 ] || fail "exit status $(cat "$work/status")"
    terminal_restored
    traced 'MENUPICK code 2112 "Project > Recent > todo.txt"'
    traced "call Recent2"
    traced "[test] file request $(( ${#work} + 15 )) \"$work/data/alpha.txt\""
    traced "[test] file request $(( ${#work} + 14 )) \"$work/data/beta.txt\""
    traced "[test] file request 0"
    traced "[test] answer 1"
    traced "call Quit"
    traced "call EditorCloseWindow"
    ;;
resize)
    start 100 40 "$source/examples/dialog.gui"
    wait_for "Player Preferences"
    tmx resize-window -x 50 -y 12
    wait_for "PageUp/PageDown scroll"
    keys Tab Tab Tab Tab Tab Tab Tab
    keys PageUp PageUp
    wait_for "Player Preferences"
    tmx resize-window -x 15 -y 4
    wait_for "make it"
    tmx resize-window -x 100 -y 40
    wait_for "Tab next  Enter click"
    tmx capture-pane -p | grep -qF "PageUp/PageDown" && fail "the whole window fits again"
    # Ctrl-C ends the input: the program is asked to close its window, as on a hang-up.
    keys C-c
    [ "$(wait_status)" = 0 ] || fail "exit status $(cat "$work/status")"
    terminal_restored
    traced "input ended"
    traced "call DialogCloseWindow"
    ;;
timeout)
    # A handler that never returns: the time limit stops the program and the terminal is
    # given back all the same. The limit counts from the program's start, so it leaves room
    # for a slow start on a busy machine (a sanitizer build, many tests at once): the window
    # must be up before the limit ends it.
    cat >"$work/cc.sh" <<'CC'
#!/bin/sh
for a; do case $a in *.c) src=$a;; esac; done
sed -i -e 's|   // Action for Save:|   for (;;) {}|' "$src"
exec cc "$@"
CC
    chmod +x "$work/cc.sh"
    start 100 40 "$source/examples/dialog.gui" --cc "$work/cc.sh" --timeout 15
    wait_for "Player Preferences"
    keys Tab Enter
    [ "$(wait_status 30)" = 124 ] || fail "exit status $(cat "$work/status")"
    terminal_restored
    traced "call SaveClicked"
    ;;
crash)
    # A handler that crashes: the program gives the terminal back as it dies.
    cat >"$work/cc.sh" <<'CC'
#!/bin/sh
for a; do case $a in *.c) src=$a;; esac; done
sed -i -e 's|   // Action for Save:|   raise(SIGSEGV);|' -e '1i #include <signal.h>' "$src"
exec cc "$@"
CC
    chmod +x "$work/cc.sh"
    start 100 40 "$source/examples/dialog.gui" --cc "$work/cc.sh"
    wait_for "Player Preferences"
    keys Tab Enter
    [ "$(wait_status)" != 0 ] || fail "the crash gave status 0"
    terminal_restored
    ;;
release)
    # A mouse button acts when it is let go: the press alone on the window's [x] closes
    # nothing, the release does, and no part of the report is left for the shell.
    start 100 40 "$source/examples/dialog.gui"
    wait_for "Player Preferences"
    line=$(tmx capture-pane -p | grep -n -F "[x] Player" | head -n1)
    [ -n "$line" ] || fail "no close gadget on the title row"
    row=$(( ${line%%:*} - 1 )) line=${line#*:}
    prefix=${line%%"[x]"*}
    col=$(printf %s "$prefix" | LC_ALL=C.UTF-8 wc -m)
    x=$(( 33 + col + 1 )) y=$(( 33 + row ))
    tmx send-keys -l "$(printf "\033[M \\$(printf %o $x)\\$(printf %o $y)")"
    sleep 1
    [ -s "$work/status" ] && fail "the press alone ended the program"
    grep -qF "CLOSEWINDOW" "$work/trace.txt" && fail "the press alone sent the close message"
    tmx send-keys -l "$(printf "\033[M#\\$(printf %o $x)\\$(printf %o $y)")"
    [ "$(wait_status)" = 0 ] || fail "exit status $(cat "$work/status")"
    traced "message CLOSEWINDOW"
    terminal_restored
    ;;
hangup)
    start 100 40 "$source/examples/dialog.gui"
    wait_for "Player Preferences"
    program=$work/kept/dialog
    [ -x "$program" ] || fail "no program kept"
    tmx kill-server
    for _ in $(seq 1 50); do
        pgrep -f -- "$program" >/dev/null || break
        sleep 0.1
    done
    pgrep -f -- "$program" >/dev/null && fail "the program still runs after the hang-up"
    traced "input ended"
    traced "close window"
    ;;
*)
    echo "unknown case $case"
    exit 2
    ;;
esac
echo "OK: $case"
