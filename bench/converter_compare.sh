#!/usr/bin/env bash
# vermatik-convert beside PROJ's cs2cs on the same files of random positions inside Germany,
# both as whole processes writing to a file in the page cache, in one run:
#   geo -> gk, helmert     beside  cs2cs EPSG:4314 EPSG:31467 (a projection only, either way)
#   gps -> gk, beta2007    beside  cs2cs EPSG:4258 EPSG:31467 (through the BeTA2007 grid)
# For each: best wall time over ROUNDS rounds (default 7) on N and 2N lines, the marginal cost
# per line from the difference (start-up left out) and the ratio of throughputs, the converter
# also held to one core (taskset: it then starts no worker threads); then a 10-line file as a
# whole process (best of 20), and the converter's peak memory on N and 2N lines. Within a round
# the commands take turns, so that a change in the machine's speed (other work on it, other
# guests on its host) reaches them alike instead of one command's five runs.
#   bench/converter_compare.sh [build dir (default build)] [lines N (default 1000000)]
# CORE=n takes core n for the one-core runs (default 0), for a machine where others load core 0.
# BESIDE=<another vermatik-convert> also runs that one on one core in the same rounds (an
# older build, like for like).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$root/build"}
lines=${2:-1000000}
core=${CORE:-0}
rounds=${ROUNDS:-7}
beside=${BESIDE:-}
converter="$build/vermatik-convert"
[[ -x "$converter" ]] || { echo "no $converter: build first (Release)" >&2; exit 1; }
command -v cs2cs >/dev/null || { echo "cs2cs missing (Debian package proj-bin)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time missing (Debian package time)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Latitude and longitude inside the BeTA2007 grid, well inside Germany's box.
generate() {
  awk -v n="$1" -v seed="$2" 'BEGIN { srand(seed)
    for (i = 0; i < n; i++) printf "%.8f %.8f\n", 47.6 + rand() * 6.8, 6.2 + rand() * 8.4 }'
}
generate "$lines" 1 >"$tmp/n.txt"
generate $((2 * lines)) 2 >"$tmp/2n.txt"
head -n 10 "$tmp/n.txt" >"$tmp/10.txt"
cat "$tmp/n.txt" "$tmp/2n.txt" >/dev/null

# Wall time of one run of the command, in nanoseconds.
run_time() {
  local start end
  start=$(date +%s%N)
  "$@" >"$tmp/out.txt" 2>/dev/null
  end=$(date +%s%N)
  echo $((end - start))
}

# Best wall time of `runs` runs of the command, in nanoseconds.
best() {
  local runs=$1 best="" t i
  shift
  for ((i = 0; i < runs; i++)); do
    t=$(run_time "$@")
    [[ -z "$best" || $t -lt $best ]] && best=$t
  done
  echo "$best"
}

# shellcheck disable=SC2086  # the command lines are word lists
compare() {
  local name=$1 ours=$2 theirs=$3 r i t
  local -a commands=("$ours" "taskset -c $core $ours" "$theirs")
  [[ -n "$beside" ]] && commands+=("taskset -c $core $beside ${ours#"$converter"}")
  local -a times=() files=(n.txt 2n.txt)
  for ((r = 0; r < rounds; r++)); do
    for ((i = 0; i < ${#commands[@]}; i++)); do
      for f in 0 1; do
        t=$(run_time ${commands[$i]} "$tmp/${files[$f]}")
        local k=$((2 * i + f))
        [[ -z "${times[$k]:-}" || $t -lt ${times[$k]} ]] && times[k]=$t
      done
    done
  done
  awk -v name="$name" -v n="$lines" -v o1="${times[0]}" -v o2="${times[1]}" -v s1="${times[2]}" \
      -v s2="${times[3]}" -v t1="${times[4]}" -v t2="${times[5]}" -v b1="${times[6]:-}" \
      -v b2="${times[7]:-}" 'BEGIN {
    om = (o2 - o1) / n; sm = (s2 - s1) / n; tm = (t2 - t1) / n
    printf "%s\n", name
    printf "  vermatik-convert:    %.3f s (N), %.3f s (2N); marginal %4.0f ns/line, %9.0f lines/s\n", o1 / 1e9, o2 / 1e9, om, 1e9 / om
    printf "  ... on one core:     %.3f s (N), %.3f s (2N); marginal %4.0f ns/line, %9.0f lines/s\n", s1 / 1e9, s2 / 1e9, sm, 1e9 / sm
    printf "  cs2cs:               %.3f s (N), %.3f s (2N); marginal %4.0f ns/line, %9.0f lines/s\n", t1 / 1e9, t2 / 1e9, tm, 1e9 / tm
    printf "  throughput ratio:    %.1fx (one core: %.1fx)\n", tm / om, tm / sm
    if (b1 != "") {
      bm = (b2 - b1) / n
      printf "  beside, one core:    %.3f s (N), %.3f s (2N); marginal %4.0f ns/line (one core: %.1fx)\n", b1 / 1e9, b2 / 1e9, bm, tm / bm
    }
  }'
}

compare "geo -> gk (helmert), $lines lines" \
  "$converter -f geo -t gk" "cs2cs -f %.3f EPSG:4314 EPSG:31467"
compare "gps -> gk (beta2007), $lines lines" \
  "$converter -f gps -t gk --shift beta2007" "cs2cs -f %.3f EPSG:4258 EPSG:31467"

o=$(best 20 "$converter" -f geo -t gk "$tmp/10.txt")
t=$(best 20 cs2cs -f %.3f EPSG:4314 EPSG:31467 "$tmp/10.txt")
awk -v o="$o" -v t="$t" 'BEGIN {
  printf "10-line file, whole process (geo -> gk):           vermatik-convert %5.1f ms, cs2cs %5.1f ms\n", o / 1e6, t / 1e6 }'
o=$(best 20 "$converter" -f gps -t gk --shift beta2007 "$tmp/10.txt")
t=$(best 20 cs2cs -f %.3f EPSG:4258 EPSG:31467 "$tmp/10.txt")
awk -v o="$o" -v t="$t" 'BEGIN {
  printf "10-line file, whole process (gps -> gk, beta2007): vermatik-convert %5.1f ms, cs2cs %5.1f ms\n", o / 1e6, t / 1e6 }'

for f in n 2n; do
  /usr/bin/time -f "%M" -o "$tmp/rss" "$converter" -f gps -t gk --shift beta2007 "$tmp/$f.txt" >/dev/null 2>&1
  echo "peak memory, gps -> gk (beta2007), $(wc -l <"$tmp/$f.txt") lines: $(cat "$tmp/rss") KB"
done
