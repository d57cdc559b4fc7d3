#!/usr/bin/env bash
# End to end: the built ARVIK in tmux (80 x 25), first against bridge-sim on a pseudo-terminal
# (the real serial code path), then with --simulate. Each run must reach the MAIN screen,
# measure axis 1 and end with Ctrl+Q.
#   arvik_e2e.sh ARVIK_EXECUTABLE BRIDGE_SIM_EXECUTABLE EXAMPLES_DIR
# Exit status 77 (skipped) when tmux is not installed.
set -euo pipefail
arvik=$(realpath "$1")
bridge_sim=$(realpath "$2")
examples=$(realpath "$3")

command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

work=$(mktemp -d)
socket="arvik-e2e-$$"
sim_pid=""
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  exec 3>&- 2>/dev/null || true
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

session=arvik
# shellcheck source=tests/e2e/tmux_helpers.sh
source "$(dirname "$0")/tmux_helpers.sh"

# run_case NAME COMMAND
run_case() {
  local lab="$work/$1"
  mkdir -p "$lab"
  find "$examples" -maxdepth 1 -type f -exec cp {} "$lab"/ \;
  tmux -L "$socket" new-session -d -s arvik -x 80 -y 25 \
    "cd '$lab' && $2; echo ARVIK-EXIT=\$?; sleep 120"
  # Banner, greeting, firmware date, initialisation: the MAIN title in the status line.
  wait_for 1 '^ {30}MAIN ' 90
  tmux -L "$socket" send-keys -t arvik F1
  # Axis 1: its row with the range and the cosine term in engineering format.
  wait_for 5 '^   1        [1-4]  +[ -][0-9.]+E[+-][0-9]{2}  +[ -][0-9.]+E[+-][0-9]{2}' 60
  wait_for 25 '\*Ax1' 20
  tmux -L "$socket" send-keys -t arvik C-q
  local deadline=$((SECONDS + 20))
  until pane | grep -q 'ARVIK-EXIT='; do
    if [ "$SECONDS" -ge "$deadline" ]; then echo "$1: ARVIK did not end"; pane; return 1; fi
    sleep 0.3
  done
  pane | grep -q 'ARVIK-EXIT=0' || { echo "$1: ARVIK ended badly"; pane; return 1; }
  tmux -L "$socket" kill-server
  echo "$1: passed"
}

# The simulator on a pseudo-terminal; its bench commands come from a pipe kept open here.
mkfifo "$work/bench"
"$bridge_sim" --model bxm5s --link "$work/bridge" <"$work/bench" >"$work/bridge-sim.log" 2>&1 &
sim_pid=$!
exec 3>"$work/bench"
for _ in $(seq 50); do [ -e "$work/bridge" ] && break; sleep 0.1; done
[ -e "$work/bridge" ] || { echo "bridge-sim made no link"; cat "$work/bridge-sim.log"; exit 1; }

run_case pty "COM1='$work/bridge' '$arvik'"
run_case simulate "'$arvik' --simulate"
