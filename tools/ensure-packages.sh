#!/usr/bin/env bash
# Installs the Debian packages of packages.txt that are not yet installed:
#   tools/ensure-packages.sh run    the [run] part (building and running the program)
#   tools/ensure-packages.sh [test] both parts (also tests, fuzzing, benchmarks)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
want=${1:-test}
case "$want" in
  run) parts=(run) ;;
  test) parts=(run test) ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
part=run  # names before the first header belong to [run]
while read -r line; do
  line=${line%%#*}
  line=${line//[[:space:]]/}
  [[ -z "$line" ]] && continue
  if [[ "$line" =~ ^\[(.*)\]$ ]]; then
    part=${BASH_REMATCH[1]}
    continue
  fi
  [[ " ${parts[*]} " == *" $part "* ]] || continue
  if ! dpkg-query -W -f='${Status}' "$line" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$line")
  fi
done < "$root/packages.txt"

((${#missing[@]} == 0)) && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
