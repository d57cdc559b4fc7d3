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

session=run
# shellcheck source=tests/e2e/tmux_helpers.sh
source "$(dirname "$0")/tmux_helpers.sh"

# run_case NAME COMMAND BANNER
run_case() {
  local lab="$work/$1"
  mkdir -p "$lab"
  find "$examples" -maxdepth 1 -type f -exec cp {} "$lab"/ \;
  tmux -L "$socket" new-session -d -s run -x 80 -y 25 \
    "cd '$lab' && $2; echo PROGRAM-EXIT=\$?; sleep 120"
  wait_for 10 "$3" 10
  wait_for 2 '^Temperature sensor test +Temp: +-?[0-9]+\.[0-9]' 60
  wait_for 2 '^.{49}\*\* COOLING IS OK' 30
  # The menu stage ends the program for now: it must end normally.
  local deadline=$((SECONDS + 30))
  until pane | grep -q 'PROGRAM-EXIT='; do
    if [ "$SECONDS" -ge "$deadline" ]; then echo "$1: did not end"; pane; return 1; fi
    sleep 0.2
  done
  pane | grep -q 'PROGRAM-EXIT=0' || { echo "$1: ended badly"; pane; return 1; }
  [ -f "$lab/$4" ] || { echo "$1: no run log $4"; return 1; }
  tmux -L "$socket" kill-server
  echo "$1: passed"
}

run_case tevik "'$tevik' --simulate" '^ {26}P R O G R A M     T E V I K' TEVIK.LOG
run_case tevikl "'$tevikl' --simulate" '^ {24}P R O G R A M    T E V I K L' TEVIKL.LOG
