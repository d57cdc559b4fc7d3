#!/usr/bin/env bash
# End to end: the command line of the six built temperature programs. --help names the files
# the laboratory directory must hold and the COM1/COM2 variables; a wrong option, --speed
# without --simulate or out of range and a missing terminal end with status 2 and a message.
# Started in an empty directory (tmux, 80 x 25) each ends on "MISSING FILE" with status 1 and
# says on standard error where it looked.
#   temperature_cli.sh EXECUTABLE...
# Exit status 77 (skipped) when tmux is not installed.
set -euo pipefail
programs=()
for p in "$@"; do programs+=("$(realpath "$p")"); done
session=cli
examples=/nonexistent  # no laboratory is copied
# shellcheck source=tests/e2e/tmux_helpers.sh
source "$(dirname "$0")/tmux_helpers.sh"
e2e_setup temperature-cli

fail() {
  echo "$*"
  exit 1
}

# expect_status NAME STATUS TEXT COMMAND...: COMMAND ends with STATUS and prints TEXT.
expect_status() {
  local name=$1 status=$2 text=$3
  shift 3
  local out code=0
  out=$("$@" 2>&1 </dev/null) || code=$?
  [ "$code" = "$status" ] || fail "$name: $* ended with $code, not $status: $out"
  grep -Fq -- "$text" <<<"$out" || fail "$name: $* did not say \"$text\": $out"
}

for program in "${programs[@]}"; do
  name=$(basename "$program")
  settings=TEVIK.SAV
  [[ "$name" == *l ]] && settings=TEVIKL.SAV
  expect_status "$name" 0 "must hold $settings and tmsre.fon" "$program" --help
  expect_status "$name" 0 "COM1 and COM2" "$program" --help
  expect_status "$name" 2 "unknown option --bogus" "$program" --bogus
  expect_status "$name" 2 "--speed goes with --simulate" "$program" --speed 5
  expect_status "$name" 2 "--speed takes a factor from 1 to 1000" "$program" --simulate --speed 0
  expect_status "$name" 2 "--speed takes a factor from 1 to 1000" "$program" --simulate --speed 1001
  expect_status "$name" 2 "no terminal" "$program"

  empty="$work/$name"
  mkdir -p "$empty"
  tmux -L "$socket" new-session -d -s "$session" -x 80 -y 25 \
    "cd '$empty' && '$program' 2>err; echo CLI-EXIT=\$?; sleep 120"
  wait_for 1 "^####  MISSING FILE  $settings .*< CR > abort program" 20
  keys Enter
  wait_text 'CLI-EXIT=' 10
  pane | grep -q 'CLI-EXIT=1' || fail "$name: did not end with status 1: $(pane)"
  grep -Fxq "$name: $settings not found in $empty (${name^^} runs in a laboratory directory holding $settings and tmsre.fon)" \
    "$empty/err" || fail "$name: standard error said: $(cat "$empty/err")"
  tmux -L "$socket" kill-session -t "$session"
done
echo "temperature_cli: ${#programs[@]} programs checked"
