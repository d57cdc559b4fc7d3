#!/usr/bin/env bash
# End to end: the graphics screen on a real terminal. console-demo --graphics in tmux at
# 80 x 25 and at 120 x 40: text rows 1-2 and the key-label row as text, the graph between them
# in braille cells (its frame, ticks and curve raise dots), and Ctrl+Q gives the terminal back.
#   graphics_e2e.sh CONSOLE_DEMO_EXECUTABLE FONT_FILE
# Exit status 77 (skipped) when tmux is not installed.
set -euo pipefail
demo=$(realpath "$1")
fonts=$(realpath "$2")

command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

# A server of its own for each case: a new session right after kill-server on the same socket
# can meet the old server on its way out.
socket=""
cleanup() { [ -z "$socket" ] || tmux -L "$socket" kill-server 2>/dev/null || true; }
trap cleanup EXIT
pane() { tmux -L "$socket" capture-pane -t demo -p; }

run_case() {
  local width=$1 height=$2
  socket="graphics-e2e-$$-$width"
  tmux -L "$socket" new-session -d -s demo -x "$width" -y "$height" \
    "'$demo' --graphics '$fonts'; echo DEMO-EXIT=\$?; sleep 60"
  local deadline=$((SECONDS + 20))
  until pane | sed -n "${height}p" | grep -q 'Key 10'; do
    if [ "$SECONDS" -ge "$deadline" ]; then echo "${width}x$height: no key labels"; pane; return 1; fi
    sleep 0.2
  done
  # One capture, searched as a whole (grep -q on a pipe would cut the pipe short).
  local screen
  screen=$(pane)
  sed -n 1p <<<"$screen" | grep 'CONSOLE DEMO' >/dev/null || { echo "row 1 is not text"; echo "$screen"; return 1; }
  # Rows 3 to height-1 are braille, as wide as the terminal, and the graph raises dots.
  local graph braille
  graph=$(sed -n "3,$((height - 1))p" <<<"$screen")
  braille=$(grep -cP "^[\x{2800}-\x{28FF}]{$width}$" <<<"$graph" || true)
  [ "$braille" -eq $((height - 3)) ] || { echo "${width}x$height: $braille braille rows"; echo "$screen"; return 1; }
  grep -P '[\x{2801}-\x{28FF}]' <<<"$graph" >/dev/null || { echo "no dots raised"; echo "$screen"; return 1; }
  tmux -L "$socket" send-keys -t demo C-q
  deadline=$((SECONDS + 10))
  until pane | grep -q 'DEMO-EXIT=0'; do
    if [ "$SECONDS" -ge "$deadline" ]; then echo "${width}x$height: did not end"; pane; return 1; fi
    sleep 0.2
  done
  tmux -L "$socket" kill-server
  echo "${width}x$height: passed"
}

export LC_ALL=C.UTF-8
run_case 80 25
run_case 120 40
