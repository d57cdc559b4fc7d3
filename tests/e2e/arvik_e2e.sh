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
session=arvik
# shellcheck source=tests/e2e/tmux_helpers.sh
source "$(dirname "$0")/tmux_helpers.sh"
e2e_setup arvik-e2e

# run_case NAME COMMAND
run_case() {
  start_program "$1" "$2" ARVIK-EXIT
  # Banner, greeting, firmware date, initialisation: the MAIN title in the status line.
  wait_for 1 '^ {30}MAIN ' 90
  tmux -L "$socket" send-keys -t arvik F1
  # Axis 1: its row with the range and the cosine term in engineering format.
  wait_for 5 '^   1        [1-4]  +[ -][0-9.]+E[+-][0-9]{2}  +[ -][0-9.]+E[+-][0-9]{2}' 60
  wait_for 25 '\*Ax1' 20
  tmux -L "$socket" send-keys -t arvik C-q
  wait_exit "$1" ARVIK-EXIT 20
  tmux -L "$socket" kill-server
  echo "$1: passed"
}

start_simulator "$work/bridge" "$bridge_sim" --model bxm5s
run_case pty "COM1='$work/bridge' '$arvik'"
run_case simulate "'$arvik' --simulate"
