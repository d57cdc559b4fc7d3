#!/usr/bin/env bash
# End to end: the built TEVIK and TEVIKL in tmux (80 x 25), TEVIK first against temperature-sim
# on a pseudo-terminal (the real serial code path), then both with --simulate. Each run passes
# the banner, the instrument initialisation and the cooling test, the parameter menu and the
# curve-file dialog, reaches the curve screen with its temperature and the graph's frame, opens
# F1's key bar and leaves with F10. TEVIK's idle curve screen is measured for CPU time.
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
# The graph is drawn in braille cells, which need a UTF-8 terminal.
export LC_ALL=C.UTF-8

# CPU seconds (user + system) the process has used.
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"
}

# run_case NAME COMMAND BANNER LOG MENU_ROW MENU_PROMPT CURVE_FILE MEASURE_CPU
run_case() {
  start_program "$1" "$2" PROGRAM-EXIT
  wait_for 10 "$3" 10
  wait_for 2 '^Temperature sensor test +Temp: +-?[0-9]+\.[0-9]' 60
  wait_for 2 '^.{49}\*\* COOLING IS OK' 30
  wait_for "$5" "$6" 30
  keys F5
  wait_for 1 '^Output path .*\?' 10
  keys Enter
  wait_text '^Enter file name .*\?' 10
  keys run1 Enter
  wait_text '^Do you measure free' 10
  keys f
  wait_for 2 '^ {34}Temp: +-?[0-9]+\.[0-9]' 10
  wait_for 25 '1Menu .*0 EXIT' 5
  # The graph's frame stands in braille cells below the two text rows.
  local screen
  screen=$(pane)
  sed -n '3,24p' <<<"$screen" | grep -P '[\x{2801}-\x{28FF}]' >/dev/null ||
    { echo "$1: no graph on the curve screen"; echo "$screen"; return 1; }
  head -c 68 "$work/$1/$7" | grep -q '^  TEMP    TSUSC' || { echo "$1: no curve header"; return 1; }
  if [ "$8" = yes ]; then
    local pid before after
    pid=$(pgrep -P "$(tmux -L "$socket" display -p -t "$session" '#{pane_pid}')" | head -1)
    before=$(cpu_seconds "$pid")
    sleep 10
    after=$(cpu_seconds "$pid")
    echo "$1: idle curve screen used $(awk -v a="$after" -v b="$before" 'BEGIN { print a - b }') s CPU in 10 s"
    awk -v a="$after" -v b="$before" 'BEGIN { exit !(a - b < 0.2) }' ||
      { echo "$1: idle CPU too high"; return 1; }
  fi
  keys F1
  wait_for 25 '^F1:temp  F2:susc' 10
  keys Escape
  sleep 0.5
  keys F5
  wait_for 25 '1Menu .*0 EXIT' 10
  keys F10
  wait_exit "$1" PROGRAM-EXIT 30
  [ -f "$work/$1/$4" ] || { echo "$1: no run log $4"; return 1; }
  tmux -L "$socket" kill-server
  echo "$1: passed"
}

start_simulator "$work/com1" "$temperature_sim" --unit furnace
run_case pty "COM1='$work/com1' '$tevik'" '^ {26}P R O G R A M     T E V I K' TEVIK.LOG \
  15 '^ Select Key F1\.\.\.F5' run1.cur no
run_case tevik "'$tevik' --simulate" '^ {26}P R O G R A M     T E V I K' TEVIK.LOG \
  15 '^ Select Key F1\.\.\.F5' run1.cur yes
run_case tevikl "'$tevikl' --simulate" '^ {24}P R O G R A M    T E V I K L' TEVIKL.LOG \
  13 '^ Select Key  F1 , F2  or  F5' run1.clw no
