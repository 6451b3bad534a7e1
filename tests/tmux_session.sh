# Sourced by the tests that drive a program in a real pseudo-terminal. Each test gets a folder
# of its own ($work) with a private tmux server in it, so tests running at once, and a person's
# own tmux, never see each other's sessions; both go when the test ends. Without tmux the test
# is skipped (exit 77).
#
# Before sourcing, the test may set: work_prefix (the folder's name), wait_seconds (how long
# wait_for waits by default, 10) and ended_what (who did not end, for wait_status). It defines
# fail MESSAGE itself; the helpers call it. A test with several sessions names the one the
# helpers look at in $target.

command -v tmux >/dev/null 2>&1 || { echo "SKIP: tmux is not installed"; exit 77; }

work=$(mktemp -d "/tmp/${work_prefix:-formloom-tmux}-XXXXXX")
tmx() { tmux -S "$work/tmux.sock" "$@"; }
trap 'tmx kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT

# The screen of the session the helpers look at.
screen() {
    if [ -n "${target:-}" ]; then tmx capture-pane -p -t "$target" 2>/dev/null
    else tmx capture-pane -p 2>/dev/null; fi
}

# Waits until the screen shows the text (a fixed string), at most SECONDS.
wait_for() {   # TEXT [SECONDS]
    local text=$1 limit=${2:-${wait_seconds:-10}} i
    for ((i = 0; i < limit * 10; i++)); do
        screen | grep -qF -- "$text" && return 0
        sleep 0.1
    done
    fail "the screen never showed \"$text\""
}

# Waits until the screen no longer shows the text, at most 10 seconds.
wait_gone() {   # TEXT
    local i
    for ((i = 0; i < 100; i++)); do
        screen | grep -qF -- "$1" || return 0
        sleep 0.1
    done
    fail "the screen still shows \"$1\""
}

# The exit status the program's run script wrote to $work/status, once it is there (at most
# SECONDS, 10 by default).
wait_status() {   # [SECONDS]
    local limit=${1:-10} i
    for ((i = 0; i < limit * 10; i++)); do
        [ -s "$work/status" ] && { cat "$work/status"; return 0; }
        sleep 0.1
    done
    fail "${ended_what:-the program} did not end"
}
