#!/usr/bin/env bash
# The built program in tmux (80 x 25) without a bridge: fifteen typed readings, the fit, the
# evaluation road, and the report and result files on disk.
#   e2e_no_bridge.sh <manvi executable> <examples directory>
set -euo pipefail
app=$1
examples=$2
lab=$(mktemp -d)
session=manvi-e2e-$$
cleanup() {
  tmux kill-session -t "$session" 2>/dev/null || true
  rm -rf "$lab"
}
trap cleanup EXIT

cp "$examples/PAFA.SAV" "$examples/MANVI.HLP" "$lab/"
cp "$examples/nobridge/MANVI.SAV" "$lab/"

fail() {
  echo "FAIL: $*" >&2
  cat "$lab/stderr.txt" >&2 2>/dev/null || true
  tmux capture-pane -t "$session" -p >&2 || true
  exit 1
}
# Waits until the pane shows `text` (up to 10 s).
wait_for() {
  for _ in $(seq 1 100); do
    if tmux capture-pane -t "$session" -p 2>/dev/null | grep -F -- "$1" >/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  fail "no \"$1\" on the screen"
}

tmux new-session -d -s "$session" -x 80 -y 25 \
  "cd '$lab' && '$app' 2>'$lab/stderr.txt'; echo \"exit=\$?\" > '$lab/exit.txt'; sleep 5"
wait_for "15dir"
tmux send-keys -t "$session" F1
readings=(3.22e-4 3.25e-4 3.31e-4 3.21e-4 3.26e-4 2.95e-4 2.99e-4 2.92e-4 2.96e-4 2.98e-4
  3.02e-4 2.97e-4 2.62e-4 3.03e-4 2.98e-4)
for i in "${!readings[@]}"; do
  wait_for "$(printf 'Position %2d' $((i + 1)))"
  tmux send-keys -t "$session" "${readings[$i]}" Enter
done
wait_for "Std. error :"
wait_for "Confidence angles :"
tmux send-keys -t "$session" F5
wait_for "Path ?"
tmux send-keys -t "$session" Enter
wait_for "Name of file ?"
tmux send-keys -t "$session" "lab1" Enter
wait_for "Specimen name"
tmux send-keys -t "$session" "spec1" Enter
wait_for "Non-oriented specimen"
tmux send-keys -t "$session" 3
wait_for "ANISOTROPY OF SUSCEPTIBILITY"
tmux send-keys -t "$session" Escape
wait_for "Output to file"
tmux send-keys -t "$session" y
wait_for "Output to printer"
tmux send-keys -t "$session" n
wait_for "15dir"
tmux send-keys -t "$session" C-q
for _ in $(seq 1 50); do [ -f "$lab/exit.txt" ] && break; sleep 0.1; done

[ "$(cat "$lab/exit.txt" 2>/dev/null)" = "exit=0" ] || fail "the program did not end normally"
grep -q "Program MANVI ver.4.0" "$lab/MANVI.TMP" || fail "report head"
grep -q "E12        E23        E13" "$lab/MANVI.TMP" || fail "confidence heads"
[ "$(stat -c %s "$lab/LAB1.RAN")" = 128 ] || fail "LAB1.RAN is not one header and one record"
[ "$(tail -c 3 "$lab/LAB1.ASC" | od -An -tx1 | tr -d ' \n')" = "0c0d0a" ] ||
  fail "LAB1.ASC does not end in a form feed and CR LF"
echo "ok"
