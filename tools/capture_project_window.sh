#!/usr/bin/env bash
# Runs gleanor on examples/dialog.gui in an 80 x 24 terminal (tmux), captures the project window
# as the terminal shows it, and puts the capture into README.md between its markers.
# Usage: tools/capture_project_window.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${1:-build}" && pwd)
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }

work=$(mktemp -d /tmp/formloom-capture-XXXXXX)
socket=$work/tmux.sock
trap 'tmux -S "$socket" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT

tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 24 -c "$work" \
    env FORMLOOM_RAM="$work/ram" FORMLOOM_AUTHOR="Ann Example" FORMLOOM_EMAIL="ann@example.org" \
    "$build/bin/gleanor" "$root/examples/dialog.gui" dialog.ini
for _ in $(seq 1 100); do
    tmux -S "$socket" capture-pane -p | grep -q "Select which options" && break
    sleep 0.1
done
# Trailing blanks and empty lines dropped.
tmux -S "$socket" capture-pane -p | sed 's/[[:space:]]*$//' |
    awk '{ lines[NR] = $0 } $0 != "" { last = NR } END { for (i = 1; i <= last; i++) print lines[i] }' >"$work/screen.txt"
tmux -S "$socket" send-keys C-c

awk -v capture="$work/screen.txt" '
    /<!-- project-window:begin -->/ { print; print "```"; while ((getline line < capture) > 0) print line; print "```"; skip = 1; next }
    /<!-- project-window:end -->/ { skip = 0 }
    !skip { print }
' README.md >"$work/README.md"
cp "$work/README.md" README.md
cat "$work/screen.txt"
