#!/usr/bin/env bash
# The whole program beside PROJ's cs2cs, each as a whole process from start to exit, on the
# same files of random positions inside Germany: `vermatik FILECON` without a display (Qt's
# offscreen platform, so no final wait), echo off, writing Gauss.dat; cs2cs with the same
# projection (transverse Mercator on the Bessel ellipsoid, scale 1, central meridian 9 E,
# latitude first), writing to a file. Median of five runs each, wall time and user+system CPU.
# Goals: the 10-line file within 2x of cs2cs, the million-line file at least 6x faster.
#   bench/process_compare.sh [build dir (default build)] [lines... (default 10 1000000)]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(10 1000000)
program="$build/vermatik"
generator="$build/bench/batch_bench"
for f in "$program" "$generator"; do
  [[ -x "$f" ]] || { echo "no $f: build first (Release)" >&2; exit 1; }
done
command -v cs2cs >/dev/null || { echo "cs2cs missing (Debian package proj-bin)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '[Vermatik]\r\nEchoOutput=False\r\n' >"$tmp/Vermatik.ini"

# "wall cpu" in seconds of one run of the command, output to the given file.
one_run() {
  local out=$1 TIMEFORMAT='%R %U %S' line
  shift
  line=$( { time "$@" >"$out" 2>/dev/null; } 2>&1 )
  awk '{ printf "%.4f %.4f\n", $1, $2 + $3 }' <<<"$line"
}

# Median of five runs: "wall cpu".
median_of_five() {
  local i
  for i in 1 2 3 4 5; do one_run "$@"; done | sort -n | sed -n 3p
}

run_vermatik() {
  (cd "$tmp" && unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM && exec "$program" FILECON)
}

run_cs2cs() {
  cs2cs -r -f %.4f +proj=longlat +a=6377397.155 +b=6356078.96325 +to \
    +proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +a=6377397.155 +b=6356078.96325 \
    "$tmp/Geo.dat"
}

printf '%-9s %-26s %-26s %s\n' lines "vermatik FILECON" cs2cs "vermatik beside cs2cs (wall)"
for lines in "${sizes[@]}"; do
  "$generator" --lines="$lines" --generate="$tmp/Geo.dat"
  cat "$tmp/Geo.dat" >/dev/null
  read -r ours ours_cpu < <(median_of_five /dev/null run_vermatik)
  read -r theirs theirs_cpu < <(median_of_five "$tmp/cs2cs.out" run_cs2cs)
  awk -v n="$lines" -v a="$ours" -v ac="$ours_cpu" -v b="$theirs" -v bc="$theirs_cpu" 'BEGIN {
    verdict = b >= a ? sprintf("%.2fx faster", b / a) : sprintf("%.2fx slower", a / b)
    printf "%-9d %7.3f s wall %6.3f s CPU  %7.3f s wall %6.3f s CPU  %s\n", n, a, ac, b, bc, verdict
  }'
done
