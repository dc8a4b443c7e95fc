#!/usr/bin/env bash
# Draws the PNG icons into packaging/icons/<n>x<n>/vermatik.png with tools/draw_icons.cpp; they
# are committed, so the build needs nothing to draw them. Run it after changing the drawing:
#   tools/draw-icons.sh [SCALE]   with SCALE, also packaging/icons/preview.png is left there
#                                 (every size, enlarged, to look at; not committed)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# shellcheck disable=SC2046  # pkg-config's flags are words
g++ -std=c++20 -fPIC -O1 -Wall -Wextra -Werror "$root/tools/draw_icons.cpp" -o "$scratch/draw_icons" \
  $(pkg-config --cflags --libs Qt6Gui)
for size in 16 24 32 48; do mkdir -p "$root/packaging/icons/${size}x${size}"; done
QT_QPA_PLATFORM=offscreen "$scratch/draw_icons" "$root/packaging/icons" ${1:+"$1"}
