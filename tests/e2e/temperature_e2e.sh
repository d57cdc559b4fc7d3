#!/usr/bin/env bash
# End to end: the built TEVIK and TEVIKL in tmux (80 x 25), TEVIK first against temperature-sim
# on a pseudo-terminal (the real serial code path), then both with --simulate. Each run must
# pass the banner, the instrument initialisation and the cooling test and reach the menu stage.
#   temperature_e2e.sh TEVIK_EXECUTABLE TEVIKL_EXECUTABLE TEMPERATURE_SIM_EXECUTABLE EXAMPLES_DIR
# Exit status 77 (skipped) when tmux is not installed.
set -euo pipefail
tevik=$(realpath "$1")
tevikl=$(realpath "$2")
temperature_sim=$(realpath "$3")
examples=$(realpath "$4")
session=run
# shellcheck source=tests/e2e/tmux_helpers.sh
source "$(dirname "$0")/tmux_helpers.sh"
e2e_setup temperature-e2e

# run_case NAME COMMAND BANNER LOG
run_case() {
  start_program "$1" "$2" PROGRAM-EXIT
  wait_for 10 "$3" 10
  wait_for 2 '^Temperature sensor test +Temp: +-?[0-9]+\.[0-9]' 60
  wait_for 2 '^.{49}\*\* COOLING IS OK' 30
  # The menu stage ends the program for now: it must end normally, with its run log.
  wait_exit "$1" PROGRAM-EXIT 30
  [ -f "$work/$1/$4" ] || { echo "$1: no run log $4"; return 1; }
  tmux -L "$socket" kill-server
  echo "$1: passed"
}

start_simulator "$work/com1" "$temperature_sim" --unit furnace
run_case pty "COM1='$work/com1' '$tevik'" '^ {26}P R O G R A M     T E V I K' TEVIK.LOG
run_case tevik "'$tevik' --simulate" '^ {26}P R O G R A M     T E V I K' TEVIK.LOG
run_case tevikl "'$tevikl' --simulate" '^ {24}P R O G R A M    T E V I K L' TEVIKL.LOG
