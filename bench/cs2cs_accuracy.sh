#!/usr/bin/env bash
# Our Gauss-Krueger projection beside PROJ's cs2cs on the same random positions within 1.5
# degrees of the central meridian 9 E, on the same ellipsoid axes (ours are not quite
# +ellps=bessel): transverse Mercator, scale 1, false easting 3 500 000 m. cs2cs runs twice:
# with its exact algorithm (Poder/Engsager) and with +approx (the Evenden/Snyder series).
# Prints the largest difference in easting, northing and distance, in millimetres.
#   bench/cs2cs_accuracy.sh [build dir (default build)] [points (default 10000)] [MIN:MAX lat]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$root/build"}
points=${2:-10000}
lat=${3:-47:56}
program="$build/bench/gauss_krueger_points"
[[ -x "$program" ]] || { echo "no $program: build first" >&2; exit 1; }
command -v cs2cs >/dev/null || { echo "cs2cs missing (Debian package proj-bin)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$program" --points="$points" --lat="$lat" >"$tmp/ours.txt"
axes="+a=6377397.155 +b=6356078.96325"

for variant in "" "+approx"; do
  # shellcheck disable=SC2086  # the definitions are word lists
  cut -d' ' -f1,2 "$tmp/ours.txt" |
    cs2cs -r -f %.6f +proj=longlat $axes +to \
      +proj=tmerc $variant +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 $axes >"$tmp/theirs.txt"
  paste -d' ' "$tmp/ours.txt" "$tmp/theirs.txt" | awk -v name="cs2cs tmerc ${variant:-(exact)}" '
    function abs(x) { return x < 0 ? -x : x }
    { de = abs($3 - $5); dn = abs($4 - $6); d = sqrt(de * de + dn * dn)
      if (de > e) e = de; if (dn > n) n = dn; if (d > m) { m = d; at = $1 " " $2 } }
    END { printf "%-22s %d points: max |dE| %.3f mm, max |dN| %.3f mm, max distance %.3f mm (at %s)\n",
                 name, NR, e * 1000, n * 1000, m * 1000, at }'
done
