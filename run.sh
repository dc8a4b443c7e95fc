#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/tools/ensure-packages.sh"
"$root/tools/build.sh"
if [[ -x "$root/build/vermatik" ]]; then
  exec "$root/build/vermatik" "$@"
fi
echo "Built the libraries, tests and benchmarks; the program itself is not there yet."
