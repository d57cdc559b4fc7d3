# Helpers of the end-to-end scripts: a work folder, a tmux server and a simulator on a
# pseudo-terminal, all removed when the script ends, and waits on the screen of the program.
# Sourced after the script sets $session (the tmux window the program runs in) and $examples.

# e2e_setup NAME: skips the test (77) without tmux; makes $work and the server $socket.
e2e_setup() {
  command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }
  work=$(mktemp -d)
  socket="$1-$$"
  sim_pid=""
  trap e2e_cleanup EXIT
}
e2e_cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  exec 3>&- 2>/dev/null || true
  if [ -n "$sim_pid" ]; then kill "$sim_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}

# start_simulator LINK SIMULATOR [OPTIONS...]: the simulator serving a pseudo-terminal linked
# at LINK; its bench commands come from a pipe kept open on descriptor 3.
start_simulator() {
  local link=$1
  shift
  mkfifo "$work/bench"
  "$@" --link "$link" <"$work/bench" >"$work/simulator.log" 2>&1 &
  sim_pid=$!
  exec 3>"$work/bench"
  for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
  [ -e "$link" ] || { echo "$1 made no link"; cat "$work/simulator.log"; exit 1; }
}

# start_program NAME COMMAND MARK: COMMAND in a copy of the example laboratory in an 80 x 25
# window; MARK=<status> is printed when it ends.
start_program() {
  local lab="$work/$1"
  mkdir -p "$lab"
  find "$examples" -maxdepth 1 -type f -exec cp {} "$lab"/ \;
  tmux -L "$socket" new-session -d -s "$session" -x 80 -y 25 \
    "cd '$lab' && $2; echo $3=\$?; sleep 120"
}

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
# wait_exit NAME MARK SECONDS: until the program has ended; it must have ended with status 0.
wait_exit() {
  local deadline=$((SECONDS + $3))
  until pane | grep -q "$2="; do
    if [ "$SECONDS" -ge "$deadline" ]; then echo "$1: did not end"; pane; return 1; fi
    sleep 0.3
  done
  pane | grep -q "$2=0" || { echo "$1: ended badly"; pane; return 1; }
}
# keys KEY...: keys sent to the program's window as tmux names them.
keys() { tmux -L "$socket" send-keys -t "$session" "$@"; }
# wait_any REGEX SECONDS: until some row of the pane matches REGEX.
wait_any() {
  local deadline=$((SECONDS + $2))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if pane | grep -Eq -- "$1"; then return 0; fi
    sleep 0.2
  done
  echo "timed out waiting for: $1"
  pane
  return 1
}
