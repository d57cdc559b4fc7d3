#!/usr/bin/env bash
# Sets up, builds and runs every test. With SANITIZE=1 the build uses AddressSanitizer and
# UndefinedBehaviorSanitizer in a build folder of its own (CMakePresets.json: default, sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

preset=default
[ "${SANITIZE:-0}" = 1 ] && preset=sanitize

cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
