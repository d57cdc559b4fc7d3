#!/usr/bin/env bash
# End to end: the built TEVIK and TEVIKL in tmux (80 x 25) with --simulate. Each run passes the
# banner, the instrument initialisation and the cooling test, the parameter menu and the
# curve-file dialog, reaches the curve screen with its temperature, opens F1's key bar and
# leaves with F10. TEVIK's idle curve screen is measured for CPU time.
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
keys() { tmux -L "$socket" send-keys -t run "$@"; }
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

# CPU seconds (user + system) the process has used.
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"
}

# run_case NAME COMMAND BANNER LOG MENU_PROMPT CURVE_FILE MEASURE_CPU
run_case() {
  local lab="$work/$1"
  mkdir -p "$lab"
  find "$examples" -maxdepth 1 -type f -exec cp {} "$lab"/ \;
  tmux -L "$socket" new-session -d -s run -x 80 -y 25 \
    "cd '$lab' && $2; echo PROGRAM-EXIT=\$?; sleep 120"
  wait_for "$3" 10
  wait_for 'Temperature sensor test +Temp: +[0-9]+\.[0-9]' 60
  wait_for '^.{49}\*\* COOLING IS OK' 30
  wait_for "$5" 30
  keys F5
  wait_for '^Output path .*\?' 10
  keys Enter
  wait_for '^Enter file name .*\?' 10
  keys run1 Enter
  wait_for '^Do you measure free' 10
  keys f
  wait_for '^ {34}Temp: +-?[0-9]+\.[0-9]' 10
  pane | tail -1 | grep -q '1Menu .*0 EXIT' || { echo "$1: no curve screen keys"; pane; return 1; }
  head -c 68 "$lab/$6" | grep -q '^  TEMP    TSUSC' || { echo "$1: no curve header"; return 1; }
  if [ "$7" = yes ]; then
    local pid
    pid=$(pgrep -P "$(tmux -L "$socket" display -p -t run '#{pane_pid}')" -f -- --simulate)
    local before after
    before=$(cpu_seconds "$pid")
    sleep 10
    after=$(cpu_seconds "$pid")
    echo "$1: idle curve screen used $(awk -v a="$after" -v b="$before" 'BEGIN { print a - b }') s CPU in 10 s"
    awk -v a="$after" -v b="$before" 'BEGIN { exit !(a - b < 0.2) }' ||
      { echo "$1: idle CPU too high"; return 1; }
  fi
  keys F1
  wait_for '^F1:temp  F2:susc' 10
  keys Escape
  sleep 0.5
  keys F5
  wait_for '1Menu .*0 EXIT' 10
  keys F10
  wait_for 'PROGRAM-EXIT=' 30
  pane | grep -q 'PROGRAM-EXIT=0' || { echo "$1: ended badly"; pane; return 1; }
  [ -f "$lab/$4" ] || { echo "$1: no run log $4"; return 1; }
  tmux -L "$socket" kill-server
  echo "$1: passed"
}

run_case tevik "$tevik --simulate" 'P R O G R A M     T E V I K' TEVIK.LOG \
  '^ Select Key F1\.\.\.F5' run1.cur yes
run_case tevikl "$tevikl --simulate" 'P R O G R A M    T E V I K L' TEVIKL.LOG \
  '^ Select Key  F1 , F2  or  F5' run1.clw no
