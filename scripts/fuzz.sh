#!/usr/bin/env bash
# Builds the libFuzzer executables with clang and runs each target for a bounded time,
# several at once. The stored inputs under tests/data/fuzz/<target>/ are the seeds; new
# corpus entries stay in the output folder, findings are kept there as crash-*, leak-* or
# timeout-* files and make the script fail.
#
#   scripts/fuzz.sh [--seconds N] [--jobs N] [--build DIR] [--out DIR] [TARGET...]
#
#   --seconds N  time per target (default 60)
#   --jobs N     targets run at once (default: half the cores)
#   --build DIR  build folder (default build-fuzz)
#   --out DIR    corpus, logs and findings (default DIR/fuzz-out of the build folder)
#   TARGET...    only these targets (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
jobs=$(( $(nproc) / 2 ))
[ "$jobs" -ge 1 ] || jobs=1
build=build-fuzz
out=""
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ -n "$out" ] || out="$build/fuzz-out"
# Absolute paths: the whole-program targets change their working directory.
mkdir -p "$out"
out="$(cd "$out" && pwd)"
seeds="$(pwd)/tests/data/fuzz"

# Only fuzzing needs clang and its libFuzzer runtime (the Debian default version).
scripts/setup.sh clang libclang-rt-dev
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DROCKMAG_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" >/dev/null
cmake --build "$build" --target fuzz_all -j "$(nproc)"

if [ ${#targets[@]} -eq 0 ]; then
  for dir in tests/data/fuzz/*/; do targets+=("$(basename "$dir")"); done
fi

# Inputs the whole-program targets need are larger: several replies with sample blocks.
max_len_of() {
  case "$1" in
    arvik_link|manvi_link|tevikl_link|tevik_link|older_link|raster_fonts) echo 16384 ;;
    *) echo 4096 ;;
  esac
}
# The whole-program targets run a few dozen inputs a second: left to grow its length limit at
# the usual pace, the fuzzer would try only inputs too short for more than a reply or two.
len_control_of() {
  case "$1" in
    arvik_link|manvi_link|tevikl_link|tevik_link|older_link) echo 10 ;;
    *) echo 100 ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The entries' scratch files live in memory where it can be had: the programs flush and sync
# every line they write, which costs far more on a disk than the runs themselves.
scratch="$out/work"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then scratch="$(mktemp -d /dev/shm/rockmag-fuzz-XXXXXX)"; fi
trap 'case "$scratch" in /dev/shm/*) rm -rf "$scratch" ;; esac' EXIT
run_one() {
  local name="$1"
  local corpus="$out/corpus/$name" work="$scratch/$name"
  mkdir -p "$corpus" "$work" "$out/findings"
  rm -f "$out/findings/$name"-*
  TMPDIR="$work" "$build/fuzz/fuzz_$name" "$corpus" "$seeds/$name" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len="$(max_len_of "$name")" \
    -len_control="$(len_control_of "$name")" \
    -artifact_prefix="$out/findings/$name-" -print_final_stats=1 >"$out/$name.log" 2>&1 || true
}

running=0
for name in "${targets[@]}"; do
  [ -x "$build/fuzz/fuzz_$name" ] || { echo "fuzz.sh: no target $name" >&2; exit 2; }
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
printf '%-18s %12s %8s %8s  %s\n' target executions "exec/s" corpus result
for name in "${targets[@]}"; do
  log="$out/$name.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  units=$(find "$out/corpus/$name" -type f | wc -l)
  result=ok
  if compgen -G "$out/findings/$name-*" >/dev/null; then
    result="FINDING: $(ls "$out/findings/$name"-* | head -1)"
    status=1
  elif [ -z "$runs" ]; then
    result="did not run (see $log)"
    status=1
  fi
  printf '%-18s %12s %8s %8s  %s\n' "$name" "${runs:-0}" "${speed:-0}" "$units" "$result"
done
exit $status
