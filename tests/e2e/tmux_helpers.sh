# Helpers of the end-to-end scripts, sourced after they set $socket (the tmux server) and
# $session (the window the program runs in).

pane() { tmux -L "$socket" capture-pane -t "$session" -p; }
row() { pane | sed -n "${1}p"; }
# wait_for ROW REGEX SECONDS: until screen row ROW matches REGEX.
wait_for() {
  local deadline=$((SECONDS + $3))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if row "$1" | grep -Eq -- "$2"; then return 0; fi
    sleep 0.3
  done
  echo "timed out waiting for row $1 to match: $2"
  pane
  return 1
}
