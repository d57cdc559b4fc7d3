#!/usr/bin/env bash
# End to end: the built TEVIK45L, TEVIK44L, TEVIK44 and TEVIK45 with --simulate in tmux
# (80 x 25). Each must pass its banner, the interface unit's set-up and the unit's
# initialisation, leave the parameter menu with F5, name a curve file for the empty unit,
# reach the curve screen with its temperature and leave with F10. TEVIK45 then runs a whole
# furnace run under a fast clock to its normal end.
#   older_e2e.sh TEVIK45L TEVIK44L TEVIK44 TEVIK45 EXAMPLES_DIR
# Exit status 77 (skipped) when tmux is not installed.
set -euo pipefail
programs=("$(realpath "$1")" "$(realpath "$2")" "$(realpath "$3")" "$(realpath "$4")")
examples=$(realpath "$5")
session=run
# shellcheck source=tests/e2e/tmux_helpers.sh
source "$(dirname "$0")/tmux_helpers.sh"
e2e_setup older-e2e

# answer_dialog: the menu left with F5, the current directory, "run1", the empty unit.
answer_dialog() {
  keys F5
  wait_text '^Output path .*\?' 10
  keys Enter
  wait_text '^Enter file name .*\?' 10
  keys run1 Enter
  wait_text '^Do you measure free' 10
  keys f
}

# run_case NAME EXECUTABLE BANNER MENU_TITLE
run_case() {
  start_program "$1" "$2 --simulate" PROGRAM-EXIT
  wait_for 10 "$3" 10
  wait_for 1 "$4" 60
  answer_dialog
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

# A whole furnace run of TEVIK45 at 1000 times the speed of the clock.
start_program tevik45-run "${programs[3]} --simulate --speed 1000" RUN-EXIT
wait_text '^ \*\*\* Program  TEVIK45 ' 60
answer_dialog
wait_text '5START ' 30
keys F5
wait_text '5 STOP ' 10
wait_text '^ Press any key to continue' 240
file="$work/tevik45-run/run1.cur"
points=$(($(wc -l <"$file") - 1))
[ "$points" -gt 50 ] || { echo "tevik45: only $points points"; exit 1; }
awk 'NR > 1 { sub(/\r$/, ""); if (NF != 9) { print "bad line " NR ": " $0; exit 1 } }' "$file"
keys Enter
wait_text '0 EXIT' 10
keys F10
wait_exit tevik45-run RUN-EXIT 30
echo "tevik45: a whole furnace run of $points points under the fast clock"
