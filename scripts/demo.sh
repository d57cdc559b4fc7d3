#!/usr/bin/env bash
# From a fresh clone: installs what the build needs, builds, copies the example laboratory
# (examples/) into scratch/lab and starts ARVIK there against its simulated bridge.
# Needs a terminal of at least 80 x 25. Ctrl+Q ends the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

lab=scratch/lab
mkdir -p "$lab"
# A fresh laboratory each time: settings, PAFA.SAV and the help text (results kept).
find examples -maxdepth 1 -type f -exec cp -f {} "$lab"/ \;

cd "$lab"
exec ../../build/apps/arvik --simulate
