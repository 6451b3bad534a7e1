#!/bin/bash
# Puts a text capture of the front-end window, as it opens in an 80 x 24 terminal with the
# settings installed beside the program, into README.md between the frontend-capture markers.
#
#   tools/capture_frontend.sh [BUILD_DIR]      (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }
work=$(mktemp -d)
socket=$work/tmux.sock
trap 'tmux -S "$socket" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/ram"

tmux -S "$socket" -f /dev/null new-session -d -s cap -x 80 -y 24 \
    "cd '$work' && env XDG_CONFIG_HOME='$work/config' FORMLOOM_RAM='$work/ram' TERM=screen LC_ALL=C.UTF-8 NCURSES_NO_UTF8_ACS=1 \
     '$build/bin/morphane'; sleep 30"
for _ in $(seq 100); do
    tmux -S "$socket" capture-pane -p -t cap | grep -qF "GENERATORPROGRAM" && break
    sleep 0.1
done
sleep 0.3
tmux -S "$socket" capture-pane -p -t cap | sed 's/[[:space:]]*$//' > "$work/screen.txt"
tmux -S "$socket" send-keys -t cap x

python3 - "$work/screen.txt" <<'PY'
import re, sys
screen = open(sys.argv[1]).read().rstrip("\n")
readme = open("README.md").read()
block = "<!-- frontend-capture: made by tools/capture_frontend.sh -->\n```\n" + screen + "\n```\n<!-- /frontend-capture -->"
readme = re.sub(r"<!-- frontend-capture: made by tools/capture_frontend.sh -->.*?<!-- /frontend-capture -->",
                lambda m: block, readme, flags=re.S)
open("README.md", "w").write(readme)
PY
echo "README.md: front-end capture updated"
