#!/usr/bin/env bash
# From a fresh clone: installs what the build needs, builds ARVIK (only what it needs), copies
# the example laboratory (examples/) into scratch/lab and starts ARVIK there against its
# simulated bridge. Needs a terminal of at least 80 x 25. Ctrl+Q ends the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
# A configured tree reconfigures itself when the build files change.
[ -f build/build.ninja ] || cmake --preset default >/dev/null
cmake --build --preset default --target app_arvik

lab=scratch/lab
mkdir -p "$lab"
# A fresh laboratory each time: settings, PAFA.SAV and the help text (results kept).
find examples -maxdepth 1 -type f -exec cp -f {} "$lab"/ \;

cd "$lab"
exec ../../build/apps/arvik --simulate
