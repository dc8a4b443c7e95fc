#!/usr/bin/env bash
# Installs what is missing of both parts of packages.txt, builds, and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$root/tools/ensure-packages.sh" test
"$root/tools/ensure-locale.sh"
"$root/tools/build.sh"
cd "$root/build"
# A build that found no GoogleTest has no tests: that is a failure here, not a pass.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j "$(nproc)"
