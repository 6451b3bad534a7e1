#!/bin/bash
# The front-end window in a real terminal (tmux on a private socket), used as a person would:
# type a source and an output name and press C; press P on a bundled example and confirm the
# scanner's project window with D; press E with EDITOR set to a script that records its
# arguments; choose a file in the requester by mouse; leave with X. Exits 77 (skipped) without
# tmux.
#
#   frontend_pty_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
work_prefix=formloom-frontend
. "$(dirname "${BASH_SOURCE[0]}")/tmux_session.sh"

fail() {
    echo "FAIL: $*"
    echo "---- screen:"
    screen
    exit 1
}

target=fe                               # the session the helpers below work on
keys() { tmx send-keys -t "$target" "$@"; }
type_text() { tmx send-keys -t "$target" -l -- "$1"; }

mkdir -p "$work/config" "$work/ram" "$work/run" "$work/cli"
cp "$source_dir/tests/golden/pipeline/dialog/dialog.ini" "$work/run/"
cp "$source_dir/tests/golden/pipeline/dialog/dialog.ini" "$work/cli/"
printf '#!/bin/sh\nfor a in "$@"; do printf "[%%s]" "$a"; done > "%s/editor-args"\n' "$work" > "$work/editor"
chmod +x "$work/editor"

# An empty settings folder: the settings installed beside the program apply.
tmx -f /dev/null new-session -d -s fe -x 100 -y 30 \
    "cd '$work/run' && env XDG_CONFIG_HOME='$work/config' FORMLOOM_RAM='$work/ram' \
     SOURCE_DATE_EPOCH=1700000000 FORMLOOM_AUTHOR='Pty Tester' VISUAL= EDITOR='$work/editor' \
     TERM=xterm '$build/bin/morphane'; echo \"EXIT=\$?\" > '$work/exit'; sleep 30"

wait_for "Program ToolTypes"
wait_for "GENERATORPROGRAM=Dravik:C/Gleanor"

# Output C Source from a description already made. Tab goes in reading order: each field's
# ASL button stands right of it.
keys Tab
type_text "dialog.gui"
keys Tab Tab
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
keys Tab Tab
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

# The terminal resized, then hung up, while the editor has it. The editor records the front
# end's process id (its parent) and waits for a marker file, at most 10 s.
printf '#!/bin/sh\nprintf "%%s" "$PPID" > "%s/front-pid"\ni=0\nwhile [ ! -e "%s/go" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done\n' \
    "$work" "$work" > "$work/slow-editor"
chmod +x "$work/slow-editor"

# Starts the front end in its own session and folder with the slow editor, and fills in the
# output name so that E has something to edit.
start_front() {
    target=$1
    mkdir -p "$work/$1"
    cp "$source_dir/tests/golden/pipeline/dialog/dialog.ini" "$work/$1/"
    tmx -f /dev/null new-session -d -s "$1" -x "$2" -y "$3" \
        "cd '$work/$1' && env XDG_CONFIG_HOME='$work/config' FORMLOOM_RAM='$work/ram-$1' \
         VISUAL= EDITOR='$work/slow-editor' TERM=xterm '$build/bin/morphane'; sleep 30"
    wait_for "GENERATORPROGRAM=Dravik:C/Gleanor"
    keys Tab
    type_text "dialog.gui"
    keys Tab Tab
    type_text "dialog.ini"
    keys Enter
}
wait_editor() {
    for ((i = 0; i < 100; i++)); do [ -s "$work/front-pid" ] && return 0; sleep 0.1; done
    fail "the editor did not start"
}

# The screen without blank lines and the blanks before each line: a window that a resize moves
# to the middle may land a cell away from where the first drawing puts it, its size in pixels
# being rounded to cells differently. Where it lands is checked apart: the column of its title.
screen_text() { tmx capture-pane -p -t "$1" | sed 's/^ *//; /^$/d'; }
title_column() {
    tmx capture-pane -p -t "$1" | grep -m1 'Morphane: GadToolsBox' | sed 's/[^ ].*//' | wc -c
}

# What the screen shows once it has stopped changing (the typed names drawn), at most 5 s.
settled_text() {
    local now last="" i
    for ((i = 0; i < 50; i++)); do
        now=$(screen_text "$1")
        [ "$now" = "$last" ] && grep -qF "dialog.ini" <<<"$now" && break
        last=$now
        sleep 0.1
    done
    printf '%s\n' "$now"
}

# The reference: the window as it is drawn in a terminal of the larger size from the start.
start_front reference 120 40
expected=$(settled_text reference)
expected_column=$(title_column reference)
tmx kill-session -t reference

start_front resized 100 30
keys e
wait_editor
tmx resize-window -t resized -x 120 -y 40 || fail "tmux could not resize the window"
sleep 0.3
touch "$work/go"
wait_for "Program ToolTypes"
drawn=""
for ((i = 0; i < 50; i++)); do
    drawn=$(screen_text resized)
    [ "$drawn" = "$expected" ] && break
    sleep 0.1
done
[ "$drawn" = "$expected" ] || {
    echo "---- difference from the window drawn at 120x40 from the start:"
    diff <(echo "$expected") <(echo "$drawn")
    fail "after a resize during the editor the window is not drawn whole at the new size"
}
column=$(title_column resized)
((column >= expected_column - 1 && column <= expected_column + 1)) \
    || fail "after the resize the window starts in column $column, not in the middle ($expected_column)"
tmx kill-session -t resized
rm -f "$work/go" "$work/front-pid"

start_front hangup 100 30
before=$(ls -A "$work/hangup"; ls -A "$work/ram-hangup" 2>/dev/null)
keys e
wait_editor
front=$(cat "$work/front-pid")
tmx kill-session -t hangup
for ((i = 0; i < 50; i++)); do kill -0 "$front" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$front" 2>/dev/null; then
    state=$(ps -o stat=,time= -p "$front")
    kill -KILL "$front" 2>/dev/null
    fail "the front end still runs ($state) 5 s after the terminal hung up during the editor"
fi
after=$(ls -A "$work/hangup"; ls -A "$work/ram-hangup" 2>/dev/null)
[ "$before" = "$after" ] || fail "the hang-up left files behind: $(diff <(echo "$before") <(echo "$after"))"

# The file requester by mouse, on a terminal type whose mouse reports the terminal library
# reads in the classic form (one byte a coordinate, misread for row 27, the rest of the report
# then arriving as typed keys). The front end asks for the extended form, which tmux then sends
# (ESC [ < button ; column ; row, M pressed and m let go, counted from 1): a click on the
# source field's ASL button, a name typed into the File field, a click on OK on that row; the
# typed name is taken. First the list and buttons as they look, and the list's arrow keys.
target=mouse
tmx -f /dev/null new-session -d -s mouse -x 100 -y 30 \
    "cd '$work/run' && env XDG_CONFIG_HOME='$work/config' FORMLOOM_RAM='$work/ram-mouse' TERM=screen \
     '$build/bin/morphane'; sleep 30"
wait_for "GENERATORPROGRAM=Dravik:C/Gleanor"
[ "$(tmx display -p -t mouse '#{mouse_sgr_flag}')" = 1 ] || fail "the front end did not ask for extended mouse reports"
click() {   # COLUMN ROW, counted from 0
    tmx send-keys -t mouse -l "$(printf '\033[<0;%d;%dM' $(($1 + 1)) $(($2 + 1)))"
    tmx send-keys -t mouse -l "$(printf '\033[<0;%d;%dm' $(($1 + 1)) $(($2 + 1)))"
}
place_of() {   # TEXT: the column and row of the first place the screen shows it (in characters)
    local LC_ALL=C.UTF-8 line before n=0
    while IFS= read -r line; do
        if [[ $line == *"$1"* ]]; then
            before=${line%%"$1"*}
            echo "${#before} $n"
            return
        fi
        n=$((n + 1))
    done < <(screen)
}

# What a person sees: the tool types' list framed on all four sides, its first row below the
# top side; the buttons of one column alike, their captions starting in one column.
read -r list_col list_row < <(place_of "CTEMPLATEFILE=")
[ -n "${list_row:-}" ] || fail "no tool types shown"
framed() {   # ROW COLUMN TEXT: the screen shows TEXT at that place
    local LC_ALL=C.UTF-8 line
    line=$(screen | sed -n "$(($1 + 1))p")
    [ "${line:$2:${#3}}" = "$3" ]
}
framed "$((list_row - 1))" "$((list_col - 1))" "┌──" || fail "the tool types' list has no top side"
framed "$list_row" "$((list_col - 1))" "│CTEMPLATEFILE=" || fail "the tool types' list has no left side"
framed "$((list_row + 7))" "$((list_col - 1))" "└──" || fail "the tool types' list has no bottom side"
screen | grep -qF "TEXTVIEWER=" && fail "the list shows all nine tool types in seven rows"
for caption in "[ Make Project ]" "[ Edit Output  ]" "[ View Output  ]"; do
    read -r col row < <(place_of "$caption")
    [ -n "${row:-}" ] || fail "no $caption"
    [ "$col" = "$(place_of "[ Make Project ]" | cut -d' ' -f1)" ] || fail "$caption is not in the column of Make Project"
done
# Its arrow keys scroll it: Tab to it (two fields, two ASL buttons, the list), then Down twice.
keys Tab Tab Tab Tab Tab Down Down
for ((i = 0; i < 50; i++)); do framed "$list_row" "$((list_col - 1))" "│GENERATORPROGRAM=" && break; sleep 0.1; done
framed "$list_row" "$((list_col - 1))" "│GENERATORPROGRAM=" || fail "Down twice did not scroll the list by two"
wait_for "TEXTVIEWER="
keys Escape

read -r col row < <(place_of "ASL")
[ -n "${row:-}" ] || fail "no ASL button"
click "$col" "$row"
wait_for "Enter a File Name..."
keys Tab Tab Tab
type_text "picked.gui"
read -r col row < <(place_of "OKAY!")
[ "$row" = 26 ] || fail "OK is on row $row, not on row 26"
click "$col" "$row"
wait_gone "Enter a File Name..."
screen | grep -F "Source File:" | grep -qF "picked.gui" || fail "the name typed in the requester is not the source"
tmx kill-session -t mouse

echo "OK: the front end in a terminal"
