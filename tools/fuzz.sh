#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz/ and runs each of them, side by side, for the given seconds (default 60):
#   tools/fuzz.sh 600                 every target for ten minutes
#   tools/fuzz.sh 60 take_number_fuzz one target
# Corpora start from fuzz/seeds and fuzz/regressions and live in a temporary directory
# (CORPUS_DIR keeps them instead). FUZZ_RUNS=N runs each target for N inputs from a fixed
# seed instead of for a time, so that a run repeats exactly (CI's smoke run). A crash, a failed check or a run longer than 5 s (a hang)
# leaves its input in build-fuzz/findings/<target>/ and makes the script fail; copy it to
# fuzz/regressions/<target>/ once fixed, so the normal test suite replays it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
shift || true
build_dir=${BUILD_DIR:-"$root/build-fuzz"}
"$root/tools/ensure-packages.sh" test

CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVERMATIK_FUZZ=ON -DVERMATIK_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target fuzzers

targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in "$root"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

parent=/tmp
[[ -w /dev/shm ]] && parent=/dev/shm
scratch=$(mktemp -d "$parent/vermatik-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
corpora=${CORPUS_DIR:-"$scratch/corpus"}
findings="$build_dir/findings"

run_one() {
  local target=$1
  local corpus="$corpora/$target"
  local found="$findings/$target"
  mkdir -p "$corpus" "$found" "$scratch/tmp-$target"
  local seeds=()
  for folder in seeds regressions; do
    [[ -d "$root/fuzz/$folder/$target" ]] && seeds+=("$root/fuzz/$folder/$target")
  done
  local limit=(-max_total_time="$seconds")
  [[ -n "${FUZZ_RUNS:-}" ]] && limit=(-runs="$FUZZ_RUNS" -seed=1)
  local status=0
  VERMATIK_FUZZ_TMP="$scratch/tmp-$target" "$build_dir/fuzz/$target" \
    "${limit[@]}" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$found/" "$corpus" "${seeds[@]}" >"$found/log.txt" 2>&1 || status=$?
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$found/log.txt")
  if ((status == 0)); then
    echo "$target: ${runs:-?} runs, nothing found"
  else
    echo "$target: FOUND a fault after ${runs:-?} runs, see $found/"
    grep -m 3 -E 'check failed|ERROR:|runtime error' "$found/log.txt" || true
  fi
  return "$status"
}

failed=0
pids=()
for target in "${targets[@]}"; do
  run_one "$target" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit "$failed"
