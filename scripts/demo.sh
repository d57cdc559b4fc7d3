#!/usr/bin/env bash
# From a fresh clone: installs what the build needs, builds one program (only what it needs),
# copies the example laboratory (examples/) into scratch/lab and starts the program there
# against its simulated instruments. Needs a terminal of at least 80 x 25. Ctrl+Q ends it.
#   scripts/demo.sh [PROGRAM [OPTIONS...]]
# PROGRAM is arvik (the default), manvi, tevik, tevikl, tevik45l, tevik44l, tevik44 or tevik45;
# the options go to the program after --simulate, for example "scripts/demo.sh tevik --speed 60"
# for a furnace run in minutes.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-arvik}
[ $# -gt 0 ] && shift
case "$program" in
  arvik | manvi | tevik | tevikl | tevik45l | tevik44l | tevik44 | tevik45) ;;
  *)
    echo "demo.sh: no program \"$program\" (arvik, manvi, tevik, tevikl, tevik45l, tevik44l," \
      "tevik44 or tevik45)" >&2
    exit 2
    ;;
esac

scripts/setup.sh
# A configured tree reconfigures itself when the build files change.
[ -f build/build.ninja ] || cmake --preset default >/dev/null
targets=("app_$program")
# The temperature programs label their graph with the fonts of tmsre.fon, made by the build.
case "$program" in tevik*) targets+=(tmsre_fon) ;; esac
cmake --build --preset default --target "${targets[@]}"

lab=scratch/lab
mkdir -p "$lab"
# A fresh laboratory each time: settings, PAFA.SAV, help texts and the font (results kept).
find examples -maxdepth 1 -type f -exec cp -f {} "$lab"/ \;

cd "$lab"
exec "../../build/apps/$program" --simulate "$@"
