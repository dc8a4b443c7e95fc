#!/usr/bin/env bash
# The seven-parameter GPS-to-Bessel shift beside the official grid transformation BeTA2007
# (ETRS89 to DHDN, proj-data's BETA2007.gsb through PROJ's cs2cs) on a lattice of positions
# over Germany at height 0. Prints the median, 95th percentile and largest horizontal distance
# between the two Bessel positions, in metres; positions beyond the grid are left out.
#   bench/datum_shift_accuracy.sh [build dir (default build)] [step in degrees (default 0.1)]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$root/build"}
step=${2:-0.1}
program="$build/bench/datum_shift_points"
[[ -x "$program" ]] || { echo "no $program: build first" >&2; exit 1; }
command -v cs2cs >/dev/null || { echo "cs2cs missing (Debian package proj-bin)" >&2; exit 1; }
grid=$(find /usr/share/proj -name BETA2007.gsb -print -quit 2>/dev/null || true)
[[ -n "$grid" ]] || { echo "BETA2007.gsb missing (Debian package proj-data)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$program" --step="$step" >"$tmp/ours.txt"
# DHDN is Bessel with the grid as its way to ETRS89 (GRS80, which WGS84 equals here).
cut -d' ' -f1,2 "$tmp/ours.txt" |
  cs2cs -f %.12f +proj=longlat +ellps=GRS80 +towgs84=0,0,0 +to \
    +proj=longlat +a=6377397.155 +b=6356078.96325 +nadgrids=@BETA2007.gsb >"$tmp/grid.txt"
# Distances on the Bessel ellipsoid's radii of curvature at the point.
paste -d' ' "$tmp/ours.txt" "$tmp/grid.txt" | awk '
  $5 != "*" && $6 != "*" {
    a = 6377397.155; e2 = 1 - (6356078.96325 / a) ^ 2; pi = atan2(0, -1)
    phi = $4 * pi / 180; w = sqrt(1 - e2 * sin(phi) ^ 2)
    n = a / w; m = a * (1 - e2) / w ^ 3
    de = ($3 - $5) * pi / 180 * n * cos(phi); dn = ($4 - $6) * pi / 180 * m
    print sqrt(de * de + dn * dn), $1, $2
  }' | sort -g >"$tmp/distances.txt"
count=$(wc -l <"$tmp/distances.txt")
((count > 0)) || { echo "no position within the grid" >&2; exit 1; }
awk -v count="$count" -v step="$step" '
  { d[NR] = $1; where[NR] = $2 " E " $3 " N" }
  END {
    median = count % 2 ? d[(count + 1) / 2] : (d[count / 2] + d[count / 2 + 1]) / 2
    p95 = d[int(0.95 * (count - 1)) + 1]
    printf "GPS shift vs BeTA2007, %d positions (%.2f degree lattice): median %.2f m, 95 %% %.2f m, max %.2f m (at %s)\n",
           count, step, median, p95, d[count], where[count]
  }' "$tmp/distances.txt"
