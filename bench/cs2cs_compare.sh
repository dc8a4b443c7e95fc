#!/usr/bin/env bash
# Our batch run beside PROJ's cs2cs on the same file of random positions inside Germany, with
# the same projection: transverse Mercator on the Bessel ellipsoid, scale 1, input as latitude
# then longitude (-r). cs2cs takes one fixed strip (central meridian 9 E) for every point,
# ours the nearest strip per point; the work per point is the same. Both run as whole
# processes on a file in the page cache and write their output to a file; the figure is wall
# time, best of three.
#   bench/cs2cs_compare.sh [build dir (default build)] [lines (default 1000000)]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$root/build"}
lines=${2:-1000000}
bench="$build/bench/batch_bench"
[[ -x "$bench" ]] || { echo "no $bench: build first (Release)" >&2; exit 1; }
command -v cs2cs >/dev/null || { echo "cs2cs missing (Debian package proj-bin)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bench" --lines="$lines" --generate="$tmp/Geo.dat"
cat "$tmp/Geo.dat" >/dev/null

# Best wall time of three runs of the command, in seconds.
best_of_three() {
  local best="" start end t
  for _ in 1 2 3; do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    t=$(( end - start ))
    [[ -z "$best" || $t -lt $best ]] && best=$t
  done
  awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }'
}

run_cs2cs() {
  cs2cs -r -f %.4f +proj=longlat +ellps=bessel +to \
    +proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=bessel \
    "$tmp/Geo.dat" >"$tmp/cs2cs.out"
}

ours=$(best_of_three "$bench" --input="$tmp/Geo.dat")
theirs=$(best_of_three run_cs2cs)
awk -v n="$lines" -v a="$ours" -v b="$theirs" 'BEGIN {
  printf "Vermatik batch: %.3f s, %.0f lines/s\n", a, n / a
  printf "PROJ cs2cs:     %.3f s, %.0f lines/s\n", b, n / b
  printf "ratio:          %.1fx\n", b / a
}'
