#!/bin/bash
# formloom-preview in a real pseudo-terminal: the window shows, Tab moves the focus, Enter
# clicks, F10 opens the menu list, Esc closes the window and the terminal is given back; the
# windows of a two-window GUI open one after the other.
#
#   tmux_check.sh FORMLOOM_PREVIEW EXAMPLE.gui
set -u
preview=$1
gui=$2
work_prefix=formloom-preview-tmux
. "$(dirname "${BASH_SOURCE[0]}")/../tmux_session.sh"

fail() {
    echo "FAIL: $*; the pane shows:"
    screen
    echo "---- trace:"
    cat "$work/trace.txt" 2>/dev/null
    exit 1
}
keys() { tmx send-keys -t "$target" "$@"; }
traced() { grep -q -- "$1" "$work/trace.txt" || fail "$2"; }

# Runs the preview on a GUI in a new terminal of 100 x 40, then ends the one before (in that
# order: a server left without sessions exits, and a new one could meet it on its way out).
runs=0
run() {   # GUI
    local before=${target:-}
    rm -f "$work/trace.txt"
    runs=$((runs + 1))
    target=run$runs
    tmx -f /dev/null new-session -d -s "$target" -x 100 -y 40 \
        "cd '$work' && '$preview' '$1' --trace 2>trace.txt; echo \"exit status \$?\"; sleep 30" ||
        fail "tmux could not start"
    [ -z "$before" ] || tmx kill-session -t "$before"
}

run "$gui"
wait_for "Player Preferences" 20
wait_for "Tab next" 5
keys Tab           # from the first gadget to Save
keys Enter
sleep 0.3
keys Escape
wait_for "exit status 0" 10
traced 'call SaveClicked' "Save was not clicked"
traced 'call DialogCloseWindow' "the window was not closed"
# The terminal is back in its normal mode: the shell's output is visible on the main screen.
screen | grep -q "exit status 0" || fail "terminal not restored"
# Menus: F10 opens the list, Down moves to the second entry, Enter picks it; Alt-key is a
# command key.
menus=$(dirname "$gui")/menus.gui
if [ -f "$menus" ]; then
    run "$menus"
    wait_for "Notes - untitled" 20
    keys F10
    wait_for "Open...     Alt-O" 5
    keys Down Enter
    sleep 0.3
    keys M-s
    sleep 0.3
    keys Escape
    wait_for "exit status 0" 10
    traced 'MENUPICK code [0-9]* "Project > Open..."' "F10 did not pick Open..."
    traced 'call Save$' "Alt-s did not pick Save"
fi
# A GUI of two windows: the second opens when the first is closed, and each frame says which
# window of how many it is.
two=$(dirname "$gui")/twowindows.gui
if [ -f "$two" ]; then
    run "$two"
    wait_for "window 1 of 2: Main " 20
    keys Escape
    wait_for "window 2 of 2: About " 10
    keys Tab Enter
    sleep 0.3
    keys Escape
    wait_for "exit status 0" 10
    traced 'call MainCloseWindow' "the second window did not run after the first"
    traced 'call OkClicked' "the second window did not run after the first"
fi
echo "OK: the preview ran in a pseudo-terminal"
