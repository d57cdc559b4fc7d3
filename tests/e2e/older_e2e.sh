#!/usr/bin/env bash
# End to end: the built TEVIK45L, TEVIK44L, TEVIK44 and TEVIK45 with --simulate in tmux
# (80 x 25). Each must pass its banner, the interface unit's set-up and the unit's
# initialisation, leave the parameter menu with F5, name a curve file for the empty unit,
# reach the curve screen with its temperature and leave with F10.
#   older_e2e.sh TEVIK45L TEVIK44L TEVIK44 TEVIK45 EXAMPLES_DIR
# Exit status 77 (skipped) when tmux is not installed.
set -euo pipefail
programs=("$(realpath "$1")" "$(realpath "$2")" "$(realpath "$3")" "$(realpath "$4")")
examples=$(realpath "$5")
session=run
# shellcheck source=tests/e2e/tmux_helpers.sh
source "$(dirname "$0")/tmux_helpers.sh"
e2e_setup older-e2e

keys() { tmux -L "$socket" send-keys -t "$session" "$@"; }
# wait_any REGEX SECONDS: until some row of the pane matches REGEX.
wait_any() {
  local deadline=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if pane | grep -Eq -- "$1"; then return 0; fi
    sleep 0.3
  done
  echo "timed out waiting for: $1"
  pane
  return 1
}

# run_case NAME EXECUTABLE BANNER MENU_TITLE
run_case() {
  start_program "$1" "$2 --simulate" PROGRAM-EXIT
  wait_for 10 "$3" 10
  wait_for 1 "$4" 60
  keys F5
  wait_any '^Output path .*\?' 10
  keys Enter
  wait_any '^Enter file name .*\?' 10
  keys run1 Enter
  wait_any '^Do you measure free' 10
  keys f
  wait_for 2 'Temp: +-?[0-9]+\.[0-9]' 20
  wait_for 25 '0 EXIT' 10
  keys F10
  wait_exit "$1" PROGRAM-EXIT 30
  tmux -L "$socket" kill-session -t "$session"
  echo "$1: reached the curve screen and ended normally"
}

run_case tevik45l "${programs[0]}" '^ {22}P R O G R A M   T E V I K  4 5 L' '^ \*\*\* Program  TEVIK45L'
run_case tevik44l "${programs[1]}" '^ {22}P R O G R A M   T E V I K  4 4 L' '^ \*\*\* Program  TEVIK44L'
run_case tevik44 "${programs[2]}" '^ {23}P R O G R A M   T E V I K  4 4' '^ \*\*\* Program  TEVIK44 '
run_case tevik45 "${programs[3]}" '^ {23}P R O G R A M   T E V I K  4 5' '^ \*\*\* Program  TEVIK45 '
