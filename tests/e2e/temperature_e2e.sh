#!/usr/bin/env bash
# End to end: the built TEVIK and TEVIKL in tmux (80 x 25) with --simulate. Each run must pass
# the banner, the instrument initialisation and the cooling test and reach the menu stage.
#   temperature_e2e.sh TEVIK_EXECUTABLE TEVIKL_EXECUTABLE EXAMPLES_DIR
# Exit status 77 (skipped) when tmux is not installed.
set -euo pipefail
tevik=$(realpath "$1")
tevikl=$(realpath "$2")
examples=$(realpath "$3")

command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

work=$(mktemp -d)
socket="temperature-e2e-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

pane() { tmux -L "$socket" capture-pane -t run -p; }
# wait_for REGEX SECONDS: until some row of the pane matches REGEX.
wait_for() {
  local deadline=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if pane | grep -Eq -- "$1"; then return 0; fi
    sleep 0.2
  done
  echo "timed out waiting for: $1"
  pane
  return 1
}

# run_case NAME COMMAND BANNER
run_case() {
  local lab="$work/$1"
  mkdir -p "$lab"
  find "$examples" -maxdepth 1 -type f -exec cp {} "$lab"/ \;
  tmux -L "$socket" new-session -d -s run -x 80 -y 25 \
    "cd '$lab' && $2; echo PROGRAM-EXIT=\$?; sleep 120"
  wait_for "$3" 10
  wait_for 'Temperature sensor test +Temp: +[0-9]+\.[0-9]' 60
  wait_for '^.{49}\*\* COOLING IS OK' 30
  # The menu stage ends the program for now: it must end normally.
  wait_for 'PROGRAM-EXIT=' 30
  pane | grep -q 'PROGRAM-EXIT=0' || { echo "$1: ended badly"; pane; return 1; }
  [ -f "$lab/$4" ] || { echo "$1: no run log $4"; return 1; }
  tmux -L "$socket" kill-server
  echo "$1: passed"
}

run_case tevik "$tevik --simulate" 'P R O G R A M     T E V I K' TEVIK.LOG
run_case tevikl "$tevikl --simulate" 'P R O G R A M    T E V I K L' TEVIKL.LOG
