#!/usr/bin/env bash
# gleanor's project window in a real pseudo-terminal: tmux runs the program, send-keys types
# and capture-pane reads the screen. Usage: gleanor_term_test.sh BUILD_DIR SOURCE_DIR CASE
# Exit 77 (skipped) when tmux is missing.
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
case=$3
gleanor=$build/bin/gleanor

work_prefix=formloom-term ended_what=gleanor
. "$(dirname "${BASH_SOURCE[0]}")/../tmux_session.sh"

fail() {
    echo "FAIL: $case: $*"
    echo "---- screen:"
    tmx capture-pane -p 2>/dev/null
    echo "---- files:"
    ls -la "$work"
    exit 1
}

# Starts gleanor in a terminal of the given size; its exit status goes to $work/status.
start() {
    local cols=$1 rows=$2
    shift 2
    cat >"$work/run.sh" <<SCRIPT
cd "$work"
echo \$\$ > "$work/pid"
env FORMLOOM_RAM="$work/ram" FORMLOOM_AUTHOR="Env Author" FORMLOOM_EMAIL= "$gleanor" "\$@"
echo \$? > "$work/status"
sleep 60
SCRIPT
    tmx -f /dev/null new-session -d -x "$cols" -y "$rows" bash "$work/run.sh" "$@" \
        || fail "tmux could not start"
    tmx set-option -g window-size manual >/dev/null 2>&1
}

keys() { tmx send-keys "$@"; }

# The description a batch run writes with the same values, for comparison.
batch_twin() {
    env FORMLOOM_RAM="$work/ram" FORMLOOM_AUTHOR="Env Author" FORMLOOM_EMAIL= \
        "$gleanor" --batch "$@" </dev/null >/dev/null 2>&1
}

example=$source/examples/dialog.gui

case $case in
author_done)
    start 80 24 "$example" "$work/demo.ini"
    wait_for "Select which options you want:"
    wait_for "Project Author: Env Author"
    keys Enter C-u "Ann Example" Enter
    wait_for "Project Author: Ann Example"
    keys d
    # The scanner's closing message is a requester answered with the keyboard.
    wait_for "User INFORMATION:"
    keys Enter
    [ "$(wait_status)" = 0 ] || fail "exit status $(cat "$work/status")"
    grep -qx "ProjectAuthorName = Ann Example" "$work/demo.ini" || fail "author not written"
    batch_twin --author "Ann Example" "$example" "$work/batch.ini"
    sed 's#^ProjectFileName = .*##' "$work/demo.ini" >"$work/a"
    sed 's#^ProjectFileName = .*##' "$work/batch.ini" >"$work/b"
    cmp -s "$work/a" "$work/b" || { diff "$work/a" "$work/b"; fail "differs from the batch run"; }
    ;;
options_and_boxes)
    start 200 60 --asl --project-version 2.5 "$example" "$work/demo.ini"
    wait_for "[x]  ASL Support generation"
    wait_for "Project Version: 2.5"
    # To the e-mail field, then the icon and pragmas boxes, then the Done button.
    keys Tab "me@example.org" Tab Tab Tab Space Tab Tab Tab Tab Space Tab Enter
    wait_for "User INFORMATION:"
    keys Enter
    [ "$(wait_status)" = 0 ] || fail "exit status $(cat "$work/status")"
    batch_twin --asl --icon --pragmas --project-version 2.5 --email me@example.org "$example" "$work/batch.ini"
    sed 's#^ProjectFileName = .*##' "$work/demo.ini" >"$work/a"
    sed 's#^ProjectFileName = .*##' "$work/batch.ini" >"$work/b"
    cmp -s "$work/a" "$work/b" || { diff "$work/a" "$work/b"; fail "differs from the batch run"; }
    ;;
escape_and_key_at_once)
    # Escape and a key arriving together (typed fast, pasted, or Alt with the key) are two
    # keys: Escape leaves the check box, d confirms.
    start 80 24 "$example" "$work/demo.ini"
    wait_for "Select which options you want:"
    keys Tab Tab Tab
    sleep 0.3
    keys Escape d
    wait_for "User INFORMATION:"
    keys Enter
    [ "$(wait_status)" = 0 ] || fail "exit status $(cat "$work/status")"
    grep -qx "ProjectAuthorName = Env Author" "$work/demo.ini" || fail "not confirmed"
    ;;
empty_author)
    start 80 24 "$example" "$work/demo.ini"
    wait_for "Select which options you want:"
    keys Enter C-u Enter d
    wait_for "You have to at least enter the Author's name!"
    keys Enter
    wait_gone "You have to at least enter"
    [ -e "$work/demo.ini" ] && fail "written without an author"
    keys Enter "Bob" Enter D
    wait_for "User INFORMATION:"
    keys Enter
    [ "$(wait_status)" = 0 ] || fail "exit status $(cat "$work/status")"
    grep -qx "ProjectAuthorName = Bob" "$work/demo.ini" || fail "author not written"
    ;;
ctrl_c)
    start 80 24 "$example" "$work/demo.ini"
    wait_for "Select which options you want:"
    keys Enter "half typed" C-c
    [ "$(wait_status)" = 130 ] || fail "exit status $(cat "$work/status")"
    wait_for "interrupted in the project window"
    [ -e "$work/demo.ini" ] && fail "an output was left"
    ;;
hangup)
    start 80 24 "$example" "$work/demo.ini"
    wait_for "Select which options you want:"
    keys Enter "half"
    pid=$(cat "$work/pid")
    tmx kill-server
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "gleanor kept running after the hang-up"; }
    [ -e "$work/demo.ini" ] && fail "an output was left"
    ;;
small_terminal)
    start 40 12 "$example" "$work/demo.ini"
    wait_for "please make it"
    wait_for "77 x 17"
    keys "x"
    tmx resize-window -x 80 -y 24
    wait_for "Select which options you want:"
    wait_for "Project Author: Env Author"
    keys d
    wait_for "User INFORMATION:"
    tmx resize-window -x 60 -y 20
    wait_for "User INFORMATION:"
    keys Enter
    [ "$(wait_status)" = 0 ] || fail "exit status $(cat "$work/status")"
    ;;
resize_with_requester)
    start 80 24 "$example" "$work/demo.ini"
    wait_for "Select which options you want:"
    keys Enter C-u Enter d
    wait_for "You have to at least enter the Author's name!"
    tmx resize-window -x 120 -y 40
    sleep 0.3
    wait_for "You have to at least enter the Author's name!"
    keys Enter
    wait_gone "You have to at least enter"
    wait_for "Select which options you want:"
    keys C-c
    [ "$(wait_status)" = 130 ] || fail "exit status $(cat "$work/status")"
    ;;
two_windows)
    start 80 24 "$source/examples/twowindows.gui" "$work/two.ini"
    wait_for "Select which options you want:"
    first=$(tmx capture-pane -p | grep -o 'Project Name: [A-Za-z0-9_]*')
    keys Enter C-u "First" Enter d
    wait_for "Project Author: Env Author"
    second=$(tmx capture-pane -p | grep -o 'Project Name: [A-Za-z0-9_]*')
    [ "$first" != "$second" ] || fail "the second window's dialog did not come"
    keys d
    wait_for "User INFORMATION:"
    keys Enter
    [ "$(wait_status)" = 0 ] || fail "exit status $(cat "$work/status")"
    # Each dialog starts from the presets: the second window has the default author.
    [ "$(grep -l 'ProjectAuthorName = First' "$work"/*.ini | wc -l)" = 1 ] || fail "first window"
    [ "$(grep -l 'ProjectAuthorName = Env Author' "$work"/*.ini | wc -l)" = 1 ] || fail "second window"
    [ "$(ls "$work"/*.ini | wc -l)" = 2 ] || fail "two descriptions expected"
    ;;
break_in_second_window)
    # Ending the run in the second window leaves no description at all, not even the first's.
    start 80 24 "$source/examples/twowindows.gui" "$work/two.ini"
    wait_for "Select which options you want:"
    keys d
    wait_for "Project Name: About"
    keys C-c
    [ "$(wait_status)" = 130 ] || fail "exit status $(cat "$work/status")"
    tmx capture-pane -p -J -S - > "$work/screen.txt"
    grep -q 'the description of "About" was not written' "$work/screen.txt" || fail "the window ended in is not named"
    grep -q 'made before it were not written either: ".*two' "$work/screen.txt" || fail "the first window's description is not named"
    [ -z "$(ls "$work"/*.ini "$work"/.*ini* 2>/dev/null)" ] || fail "an output was left: $(ls -a "$work")"
    ;;
cleared_fields)
    # A field confirmed and then cleared writes empty: what the window shows when D is pressed.
    # The window opens with the focus on the author field, which Enter edits.
    start 80 24 "$example" "$work/demo.ini"
    wait_for "Select which options you want:"
    keys Enter C-u "Ann" Enter Tab "me@example.org" Enter
    wait_for "Project Author EMail: me@example.org"
    keys Enter C-u Enter
    wait_gone "me@example.org"
    keys Tab C-u Enter Tab Space
    wait_for "[x]  ASL Support generation"
    keys d
    wait_for "User INFORMATION:"
    keys Enter
    [ "$(wait_status)" = 0 ] || fail "exit status $(cat "$work/status")"
    for line in "ProjectAuthorName = Ann" "ProjectAuthorEMail = " "ProjectVersion = " \
                "ProjectGenerateASLSupport = 1"; do
        grep -qx "$line" "$work/demo.ini" || { cat "$work/demo.ini"; fail "no line \"$line\""; }
    done
    ;;
fields_per_window)
    # Every field and box changed in the first window; the second window, confirmed as it
    # opens, writes its own presets, exactly as a batch run does.
    start 80 24 "$source/examples/twowindows.gui" "$work/two.ini"
    wait_for "Select which options you want:"
    keys Enter C-u "One" Tab C-u "one@example.org" Tab C-u "9.9" Tab
    keys Space Tab Space Tab Space Tab Space Tab Space Tab Space
    wait_for "[x]  Include #pragmas"
    keys d
    wait_for "Project Name: About"
    wait_for "Project Author: Env Author"
    keys d
    wait_for "User INFORMATION:"
    keys Enter
    [ "$(wait_status)" = 0 ] || fail "exit status $(cat "$work/status")"
    first=$(grep -l "ProjectName = Main" "$work"/*.ini)
    second=$(grep -l "ProjectName = About" "$work"/*.ini)
    for line in "ProjectAuthorName = One" "ProjectAuthorEMail = one@example.org" "ProjectVersion = 9.9" \
                "ProjectGenerateASLSupport = 1" "ProjectGenerateIconSupport = 1" \
                "ProjectGenerateActiveScreenCode = 0" "ProjectGenerateUnrolledGadgetLoop = 1" \
                "ProjectGenerateImageCode = 1" "ProjectGeneratePragmas = 1"; do
        grep -qx "$line" "$first" || { cat "$first"; fail "first window: no line \"$line\""; }
    done
    mkdir "$work/batch"
    batch_twin "$source/examples/twowindows.gui" "$work/batch/two.ini"
    twin=$(grep -l "ProjectName = About" "$work"/batch/*.ini)
    sed 's#^ProjectFileName = .*##' "$second" >"$work/a"
    sed 's#^ProjectFileName = .*##' "$twin" >"$work/b"
    cmp -s "$work/a" "$work/b" || { diff "$work/a" "$work/b"; fail "the second window differs from the batch run"; }
    ;;
no_term)
    # TERM unknown: a message, then the presets confirmed as in a batch run.
    cat >"$work/run.sh" <<SCRIPT
env TERM=no-such-terminal FORMLOOM_RAM="$work/ram" FORMLOOM_AUTHOR="Env Author" "$gleanor" "$example" "$work/demo.ini" 2>"$work/err"
echo \$? > "$work/status"
sleep 60
SCRIPT
    tmx -f /dev/null new-session -d -x 80 -y 24 bash "$work/run.sh"
    [ "$(wait_status)" = 0 ] || fail "exit status $(cat "$work/status")"
    grep -q 'the terminal type "no-such-terminal" is unknown' "$work/err" || { cat "$work/err"; fail "no message"; }
    grep -qx "ProjectAuthorName = Env Author" "$work/demo.ini" || fail "not confirmed"
    ;;
*)
    echo "unknown case $case"
    exit 2
    ;;
esac
echo "PASS: $case"
