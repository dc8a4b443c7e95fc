#!/usr/bin/env bash
# vermatik-convert beside PROJ's cs2cs on the same files of random positions inside Germany,
# both as whole processes writing to a file in the page cache, in one run:
#   geo -> gk, helmert     beside  cs2cs EPSG:4314 EPSG:31467 (a projection only, either way)
#   gps -> gk, beta2007    beside  cs2cs EPSG:4258 EPSG:31467 (through the BeTA2007 grid)
# For each: the wall times of ROUNDS rounds (default 7) on N and 2N lines, reported as the
# median with the fastest and slowest round (the spread), the marginal cost per line from the
# medians' difference (start-up left out) and the ratio of throughputs; the converter on all
# cores, held to one core (taskset: it then starts no worker threads) and reading a pipe
# (cat FILE |), beside cat FILE | cat (no reader of that pipe can be faster); then the scaling
# curve, the converter held to 1, 2, 4, 8 and all cores; then a 10-line file as a whole
# process (median of 20), and the converter's peak memory on N and 2N lines. Within a round
# the commands take turns, so that a change in the machine's speed (other work on it, other
# guests on its host) reaches them alike instead of one command's rounds.
#   bench/converter_compare.sh [build dir (default build)] [lines N (default 1000000)]
# CORE=n takes core n for the one-core runs (default 0), for a machine where others load core 0.
# BESIDE=<another vermatik-convert> also runs that one on all cores, on one core and from a
# pipe in the same rounds (an older build, like for like; BESIDE="setarch -R <that build>"
# runs one without address-space randomisation). SCALING=0 leaves the scaling curve out.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-"$root/build"}
lines=${2:-1000000}
core=${CORE:-0}
rounds=${ROUNDS:-7}
beside=${BESIDE:-}
scaling=${SCALING:-1}
converter="$build/vermatik-convert"
[[ -x "$converter" ]] || { echo "no $converter: build first (Release)" >&2; exit 1; }
command -v cs2cs >/dev/null || { echo "cs2cs missing (Debian package proj-bin)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time missing (Debian package time)" >&2; exit 1; }
cores=$(nproc)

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

# Wall time of one run of the command on the file, in nanoseconds; "pipe:" in front of the
# command feeds the file through cat.
run_time() {
  local command=$1 file=$2 start end
  # The last run's output goes before the clock starts: truncating it would cost the next run
  # the freeing of its pages, more after a long run than after a short one.
  rm -f "$tmp/out.txt"
  start=$(date +%s%N)
  if [[ $command == pipe:* ]]; then
    # shellcheck disable=SC2086  # the command line is a word list
    cat "$file" | ${command#pipe:} >"$tmp/out.txt" 2>/dev/null
  else
    # shellcheck disable=SC2086
    $command "$file" >"$tmp/out.txt" 2>/dev/null
  fi
  end=$(date +%s%N)
  echo $((end - start))
}

# The commands given take turns on N and 2N lines in each of the rounds; one line for each:
# label, then the median, fastest and slowest wall time on N and on 2N (ns), tab-separated.
rounds_of() {
  local -a labels=() commands=()
  while (($# > 0)); do
    labels+=("$1")
    commands+=("$2")
    shift 2
  done
  local r i f
  for ((r = 0; r < rounds; r++)); do
    for ((i = 0; i < ${#commands[@]}; i++)); do
      for f in n 2n; do run_time "${commands[$i]}" "$tmp/$f.txt" >>"$tmp/t.$i.$f"; done
    done
  done
  for ((i = 0; i < ${#commands[@]}; i++)); do
    printf '%s' "${labels[$i]}"
    for f in n 2n; do
      sort -n "$tmp/t.$i.$f" | awk '{ t[NR] = $1 } END {
        printf "\t%.0f\t%.0f\t%.0f", (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), t[1], t[NR] }'
      rm -f "$tmp/t.$i.$f"
    done
    printf '\n'
  done
}

# Prints the rounds' figures, each command's throughput beside the last one's (the reference).
report() {
  awk -F '\t' -v n="$lines" '
    { label[NR] = $1; m1[NR] = $2; m2[NR] = $5; lo[NR] = $6; hi[NR] = $7 }
    END {
      ref = (m2[NR] - m1[NR]) / n
      for (i = 1; i <= NR; i++) {
        per = (m2[i] - m1[i]) / n
        printf "  %-24s median %.3f s (N), %.3f s (2N; fastest %.3f, slowest %.3f = %.2fx the median); marginal %4.0f ns/line, %4.1fx %s\n",
          label[i], m1[i] / 1e9, m2[i] / 1e9, lo[i] / 1e9, hi[i] / 1e9, hi[i] / m2[i], per, ref / per, label[NR]
      }
    }'
}

compare() {
  local name=$1 ours=$2 theirs=$3
  local -a commands=("all cores" "$ours" "one core" "taskset -c $core $ours"
    "pipe, all cores" "pipe:$ours" "pipe, one core" "pipe:taskset -c $core $ours"
    "pipe's floor: cat | cat" "pipe:cat")
  [[ -n "$beside" ]] && commands+=("beside, all cores" "$beside ${ours#"$converter"}"
    "beside, one core" "taskset -c $core $beside ${ours#"$converter"}"
    "beside, pipe, all cores" "pipe:$beside ${ours#"$converter"}")
  commands+=("cs2cs" "$theirs")
  echo "$name"
  rounds_of "${commands[@]}" | report
}

scale() {
  local name=$1 ours=$2 k
  local -a commands=()
  for k in 1 2 4 8 "$cores"; do
    ((k <= cores)) || continue
    commands+=("cores 0-$((k - 1))" "taskset -c 0-$((k - 1)) $ours")
  done
  commands+=("1 core" "taskset -c $core $ours")
  echo "$name, scaling (against one core)"
  rounds_of "${commands[@]}" | report
}

compare "geo -> gk (helmert), $lines lines" \
  "$converter -f geo -t gk" "cs2cs -f %.3f EPSG:4314 EPSG:31467"
compare "gps -> gk (beta2007), $lines lines" \
  "$converter -f gps -t gk --shift beta2007" "cs2cs -f %.3f EPSG:4258 EPSG:31467"
if ((scaling)); then
  scale "geo -> gk" "$converter -f geo -t gk"
  scale "gps -> gk (beta2007)" "$converter -f gps -t gk --shift beta2007"
fi

# Median of 20 whole runs on the 10-line file, in nanoseconds.
median20() {
  local i
  for ((i = 0; i < 20; i++)); do run_time "$1" "$tmp/10.txt"; done | sort -n |
    awk '{ t[NR] = $1 } END { print (t[10] + t[11]) / 2 }'
}
o=$(median20 "$converter -f geo -t gk")
t=$(median20 "cs2cs -f %.3f EPSG:4314 EPSG:31467")
awk -v o="$o" -v t="$t" 'BEGIN {
  printf "10-line file, whole process (geo -> gk):           vermatik-convert %5.1f ms, cs2cs %5.1f ms (%.1fx)\n", o / 1e6, t / 1e6, t / o }'
o=$(median20 "$converter -f gps -t gk --shift beta2007")
t=$(median20 "cs2cs -f %.3f EPSG:4258 EPSG:31467")
awk -v o="$o" -v t="$t" 'BEGIN {
  printf "10-line file, whole process (gps -> gk, beta2007): vermatik-convert %5.1f ms, cs2cs %5.1f ms (%.1fx)\n", o / 1e6, t / 1e6, t / o }'

for f in n 2n; do
  /usr/bin/time -f "%M" -o "$tmp/rss" "$converter" -f gps -t gk --shift beta2007 "$tmp/$f.txt" >/dev/null 2>&1
  echo "peak memory, gps -> gk (beta2007), $(wc -l <"$tmp/$f.txt") lines: $(cat "$tmp/rss") KB"
done
