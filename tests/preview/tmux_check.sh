#!/bin/bash
# formloom-preview in a real pseudo-terminal: the window shows, Tab moves the focus, Enter
# clicks, F10 opens the menu list, Esc closes the window and the terminal is given back; the
# windows of a two-window GUI open one after the other.
#
#   tmux_check.sh FORMLOOM_PREVIEW EXAMPLE.gui
set -u
preview=$1
gui=$2
work=$(mktemp -d)
session=formloom-preview-$$
trap 'tmux kill-session -t "$session" 2>/dev/null; rm -rf "$work"' EXIT

tmux new-session -d -s "$session" -x 100 -y 40 \
    "cd '$work' && '$preview' '$gui' --trace 2>trace.txt; echo \"exit status \$?\"; sleep 30"

wait_for() {   # text, seconds
    for _ in $(seq 1 $(( $2 * 10 ))); do
        tmux capture-pane -p -t "$session" | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    echo "FAIL: \"$1\" did not appear; the pane shows:"
    tmux capture-pane -p -t "$session"
    exit 1
}

wait_for "Player Preferences" 20
wait_for "Tab next" 5
tmux send-keys -t "$session" Tab           # from the first gadget to Save
tmux send-keys -t "$session" Enter
sleep 0.3
tmux send-keys -t "$session" Escape
wait_for "exit status 0" 10
grep -q 'call SaveClicked' "$work/trace.txt" || { echo "FAIL: Save was not clicked"; cat "$work/trace.txt"; exit 1; }
grep -q 'call DialogCloseWindow' "$work/trace.txt" || { echo "FAIL: the window was not closed"; exit 1; }
# The terminal is back in its normal mode: the shell's output is visible on the main screen.
tmux capture-pane -p -t "$session" | grep -q "exit status 0" || { echo "FAIL: terminal not restored"; exit 1; }
# Menus: F10 opens the list, Down moves to the second entry, Enter picks it; Alt-key is a
# command key.
menus=$(dirname "$gui")/menus.gui
if [ -f "$menus" ]; then
    tmux kill-session -t "$session" 2>/dev/null
    rm -f "$work/trace.txt"
    tmux new-session -d -s "$session" -x 100 -y 40 \
        "cd '$work' && '$preview' '$menus' --trace 2>trace.txt; echo \"exit status \$?\"; sleep 30"
    wait_for "Notes - untitled" 20
    tmux send-keys -t "$session" F10
    wait_for "Open...     Alt-O" 5
    tmux send-keys -t "$session" Down Enter
    sleep 0.3
    tmux send-keys -t "$session" M-s
    sleep 0.3
    tmux send-keys -t "$session" Escape
    wait_for "exit status 0" 10
    grep -q 'MENUPICK code [0-9]* "Project > Open..."' "$work/trace.txt" ||
        { echo "FAIL: F10 did not pick Open..."; cat "$work/trace.txt"; exit 1; }
    grep -q 'call Save$' "$work/trace.txt" ||
        { echo "FAIL: Alt-s did not pick Save"; cat "$work/trace.txt"; exit 1; }
fi
# A GUI of two windows: the second opens when the first is closed, and each frame says which
# window of how many it is.
two=$(dirname "$gui")/twowindows.gui
if [ -f "$two" ]; then
    tmux kill-session -t "$session" 2>/dev/null
    rm -f "$work/trace.txt"
    tmux new-session -d -s "$session" -x 100 -y 40 \
        "cd '$work' && '$preview' '$two' --trace 2>trace.txt; echo \"exit status \$?\"; sleep 30"
    wait_for "window 1 of 2: Main " 20
    tmux send-keys -t "$session" Escape
    wait_for "window 2 of 2: About " 10
    tmux send-keys -t "$session" Tab Enter
    sleep 0.3
    tmux send-keys -t "$session" Escape
    wait_for "exit status 0" 10
    grep -q 'call MainCloseWindow' "$work/trace.txt" && grep -q 'call OkClicked' "$work/trace.txt" ||
        { echo "FAIL: the second window did not run after the first"; cat "$work/trace.txt"; exit 1; }
fi
echo "OK: the preview ran in a pseudo-terminal"
