#!/usr/bin/env bash
# The project configures with only the [run] part of packages.txt (GoogleTest and Google
# Benchmark hidden from CMake): the program's target is there, no test and no benchmark is.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cmake_command=${1:-cmake}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$cmake_command" -S "$root" -B "$scratch" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$scratch/configure.log" 2>&1 ||
  { cat "$scratch/configure.log" >&2; echo "FAIL: configure" >&2; exit 1; }
cd "$scratch"
ninja -n vermatik >/dev/null || { echo "FAIL: no target vermatik" >&2; exit 1; }
targets=$(ninja -t targets all)
for target in startup_test geodesy_bench convert_number_fuzz; do
  grep -q "^$target:" <<<"$targets" && { echo "FAIL: $target is built" >&2; exit 1; }
done
exit 0
