#!/usr/bin/env bash
# Makes the README's screenshots again: builds into build/ and writes doc/main_window.png and
# doc/extended_dialog.png (or into the directory given), on Qt's offscreen platform in a scratch
# directory that stands for the configuration directory, so no Vermatik.ini of the user's is
# read. On a machine with packages.txt installed the files come out byte for byte as committed
# unless the windows changed; git status then shows what did.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-"$root/build"}
out=$(realpath -m "${1:-"$root/doc"}")
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  >/dev/null
cmake --build "$build_dir" --target vermatik-screenshots >/dev/null
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
# No bus, no desktop settings: the pictures must not depend on the session they are made in.
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
  XDG_CONFIG_HOME="$scratch" XDG_RUNTIME_DIR="$scratch" \
  DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/no-bus" \
  "$build_dir/tools/screenshots/vermatik-screenshots" "$out"
