#!/usr/bin/env bash
# End to end: the README's routes typed as written into an interactive shell in tmux (80 x 25),
# in a copy of the repository's top level whose build/apps is the built tree: ARVIK against
# bridge-sim in two terminals and in one, MANVI with its simulated bridge and without a bridge.
# Each program must reach its MAIN screen and end with Ctrl+Q. Also: a program started outside
# a laboratory names the directory it looked in, and a terminal too small for the screen runs
# no key but Ctrl+Q.
#   readme_routes.sh SOURCE_DIR APPS_DIR
# Exit status 77 (skipped) when tmux is not installed.
set -euo pipefail
source_dir=$(realpath "$1")
apps=$(realpath "$2")

command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

root=$(mktemp -d)
socket="readme-routes-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT

cp "$source_dir/README.md" "$root/"
cp -r "$source_dir/examples" "$root/"
mkdir -p "$root/build"
ln -s "$apps" "$root/build/apps"

# The indented lines after "<!-- route: NAME -->" in the README.
route() {
  awk -v marker="<!-- route: $1 -->" '
    $0 == marker { on = 1; next }
    on && /^    / { print substr($0, 5); next }
    on { exit }' "$root/README.md"
}

tmx() { tmux -L "$socket" "$@"; }
pane() { tmx capture-pane -t "$1" -p; }
# A terminal: an interactive shell at the top of the copy.
terminal() {
  if tmx has-session -t routes 2>/dev/null; then
    tmx new-window -t routes -n "$1" -c "$root" "env PS1='$ ' bash --norc --noprofile -i"
  else
    tmx new-session -d -s routes -n "$1" -x 80 -y 25 -c "$root" \
      "env PS1='$ ' bash --norc --noprofile -i"
  fi
}
# type_route WINDOW NAME [FIRST [LAST]]: types the route's lines (all, or FIRST to LAST), one
# after the other, as an operator would.
type_route() {
  local window=$1 name=$2 first=${3:-1} last=${4:-1000} line n=0 found=0
  while IFS= read -r line; do
    n=$((n + 1))
    [ "$n" -ge "$first" ] && [ "$n" -le "$last" ] || continue
    found=1
    tmx send-keys -t "routes:$window" -l -- "$line"
    tmx send-keys -t "routes:$window" Enter
    sleep 0.5
  done < <(route "$name")
  [ "$found" = 1 ] || { echo "README has no route $name (lines $first-$last)"; exit 1; }
}
# wait_for WINDOW ROW REGEX SECONDS: until screen row ROW matches REGEX (ROW 0: any row).
wait_for() {
  local deadline=$((SECONDS + $4))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if [ "$2" = 0 ]; then
      pane "routes:$1" | grep -Eq -- "$3" && return 0
    else
      pane "routes:$1" | sed -n "${2}p" | grep -Eq -- "$3" && return 0
    fi
    sleep 0.3
  done
  echo "timed out in $1 waiting for row $2 to match: $3"
  pane "routes:$1"
  exit 1
}
# Ends the program at MAIN with Ctrl+Q and checks that the shell reports exit status 0.
quit_program() {
  tmx send-keys -t "routes:$1" C-q
  sleep 0.5
  tmx send-keys -t "routes:$1" -l 'echo "EXIT=$?"'
  tmx send-keys -t "routes:$1" Enter
  wait_for "$1" 0 '^EXIT=0' 20
}

# bridge-sim, stopped, removes its link.
link_gone() {
  for _ in $(seq 50); do [ -L "$root/scratch/com1" ] || return 0; sleep 0.2; done
  echo "bridge-sim left its link behind"
  exit 1
}

# Two terminals: the simulator in the first, ARVIK in the second.
terminal sim
type_route sim bridge-sim
wait_for sim 0 'linked at scratch/com1' 20
terminal arvik
type_route arvik arvik-on-bridge-sim
wait_for arvik 1 '^ {30}MAIN ' 90
quit_program arvik
tmx send-keys -t routes:sim C-c
link_gone
echo "two terminals: passed"

# One terminal. While the terminal is too small, F1 does nothing; Ctrl+Q still ends ARVIK.
terminal one
type_route one one-terminal 1 2
wait_for one 1 '^ {30}MAIN ' 90
tmx resize-window -t routes:one -x 70 -y 20
wait_for one 0 'need at least 80 x 25' 10
tmx send-keys -t routes:one F1
sleep 1
tmx resize-window -t routes:one -x 80 -y 25
wait_for one 1 '^ {30}MAIN ' 10
sleep 1
# A measurement would be running now, with F8 " Stop " on offer.
if pane routes:one | sed -n 25p | grep -q 'Stop'; then
  echo "F1 ran while the terminal was too small"
  pane routes:one
  exit 1
fi
tmx resize-window -t routes:one -x 70 -y 20
wait_for one 0 'need at least 80 x 25' 10
quit_program one
tmx resize-window -t routes:one -x 80 -y 25
type_route one one-terminal 3
link_gone
echo "one terminal: passed"

# MANVI with its simulated bridge, and without a bridge.
terminal manvi
type_route manvi lab
wait_for manvi 1 '^ {30}MAIN ' 60
quit_program manvi
terminal nobridge
type_route nobridge nobridge
wait_for nobridge 25 '15dir' 30
quit_program nobridge
echo "MANVI: passed"

# Outside a laboratory: the screen says which file is missing, standard error where it looked.
terminal outside
tmx send-keys -t routes:outside -l 'build/apps/arvik 2>arvik.err; echo "EXIT=$?"'
tmx send-keys -t routes:outside Enter
wait_for outside 0 'MISSING FILE  PAFA.SAV' 20
wait_for outside 0 'Press any key to abort program' 20
tmx send-keys -t routes:outside Enter
wait_for outside 0 '^EXIT=1' 20
grep -Fq "arvik: PAFA.SAV not found in $root " "$root/arvik.err" ||
  { echo "standard error:"; cat "$root/arvik.err"; exit 1; }
echo "outside a laboratory: passed"
