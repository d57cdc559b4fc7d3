#!/usr/bin/env bash
# End to end: whole runs of the built TEVIK and TEVIKL in tmux (80 x 25) with --simulate and a
# fast clock: a furnace run and a cryostat run from START to their normal end. Every line of
# the curve file each leaves must parse: the header, then nine numbers a line.
#   temperature_run_e2e.sh TEVIK_EXECUTABLE TEVIKL_EXECUTABLE EXAMPLES_DIR [SPEED]
# Exit status 77 (skipped) when tmux is not installed.
set -euo pipefail
tevik=$(realpath "$1")
tevikl=$(realpath "$2")
examples=$(realpath "$3")
session=run
# shellcheck source=tests/e2e/tmux_helpers.sh
source "$(dirname "$0")/tmux_helpers.sh"
e2e_setup temperature-run-e2e

# The simulated clock runs this many times faster than real time.
speed=${4:-1000}

# check_curve_file NAME FILE: the header line, then lines of nine numbers, all ended by CR LF.
check_curve_file() {
  local file=$2
  [ -s "$file" ] || { echo "$1: no curve file $file"; return 1; }
  head -n 1 "$file" | grep -q '^  TEMP    TSUSC     CSUSC NSUSC       BULKS    FERRT    FERRB   TIME' ||
    { echo "$1: no curve header"; return 1; }
  awk -v name="$1" '
    { if (substr($0, length($0), 1) != "\r") { print name ": line " NR " has no CR LF"; bad = 1 } }
    NR > 1 {
      sub(/\r$/, "")
      if (NF != 9) { print name ": line " NR " has " NF " fields: " $0; bad = 1 }
      for (i = 1; i <= NF; i++)
        if ($i !~ /^-?[0-9]+(\.[0-9]+)?$/) { print name ": line " NR " field " i ": " $i; bad = 1 }
      points++
    }
    END { if (points < 50) { print name ": only " points " points"; bad = 1 }; exit bad }
  ' "$file"
  echo "$1: $(($(wc -l <"$file") - 1)) points in $(basename "$file")"
}

# run_case NAME COMMAND MENU_PROMPT CURVE_FILE
run_case() {
  local lab="$work/$1"
  start_program "$1" "$2 --simulate --speed $speed" RUN-EXIT
  wait_text "$3" 60
  keys F5
  wait_text '^Output path .*\?' 10
  keys Enter
  wait_text '^Enter file name .*\?' 10
  keys run1 Enter
  wait_text '^Do you measure free' 10
  keys s
  wait_text '^Enter name of free .*\?' 10
  keys Enter
  # The furnace offers START at once, the cryostat once it is cold enough.
  wait_text '5START ' 120
  keys F5
  wait_text '5 STOP ' 10
  # (tmux drops the prompt's trailing blank)
  wait_text '^ Press any key to continue' 240
  check_curve_file "$1" "$lab/$4"
  keys Enter
  wait_text '^Enter file name .*\?' 10
  keys C-q
  wait_exit "$1" RUN-EXIT 30
  tmux -L "$socket" kill-server
  echo "$1: passed"
}

run_case tevik "'$tevik'" '^ Select Key F1\.\.\.F5' run1.cur
run_case tevikl "'$tevikl'" '^ Select Key  F1 , F2  or  F5' run1.clw
