#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the programs need, and any
# further packages named on the command line (scripts/fuzz.sh adds what fuzzing needs); only
# those missing are installed.
#   scripts/setup.sh [PACKAGE...]
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libncurses-dev libgtest-dev libfreetype-dev libpng-dev libbenchmark-dev
  tmux
  fonts-wine xfonts-75dpi xfonts-terminus
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "setup: installing ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
