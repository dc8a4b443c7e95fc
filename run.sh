#!/usr/bin/env bash
# Installs what building and running needs (the [run] part of packages.txt), builds, and starts
# the program with the given arguments.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/tools/ensure-packages.sh" run
"$root/tools/build.sh"
exec "$root/build/vermatik" "$@"
