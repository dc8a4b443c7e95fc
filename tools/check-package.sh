#!/usr/bin/env bash
# The Debian package as a user of a bare Debian 12 meets it. Builds it (packaging/build-deb.sh),
# reviews it (lintian --pedantic: no error and no warning; appstreamcli and
# desktop-file-validate: nothing at all), installs it with apt and without recommends into a
# bare Debian root made by debootstrap, runs the installed programs there as a normal user
# (--version, --help, batch mode without a display and on a Wayland compositor, the converter
# on a small file, also through PROJ's datum grid),
# purges it and checks that nothing of it is left: no file, no package it pulled in, no trace
# in dpkg.
#
# The bare root is made once (debootstrap --variant=minbase, from the mirror apt uses here) and
# kept in $VERMATIK_CHECK_CACHE (default /var/cache/vermatik-check) with the packages apt
# fetched; every run works on a fresh copy of it. Needs root: debootstrap, chroot, mounts.
# Usage: tools/check-package.sh [--build-in-root | PACKAGE.deb]
#   (default: build the package here; --build-in-root builds the committed tree in a fresh bare
#   root with the README's commands, which proves the package list holds every tool it needs)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache=${VERMATIK_CHECK_CACHE:-/var/cache/vermatik-check}
user=surveyor  # the user who runs the programs in the root; a name without "vermatik" in it

fail() { echo "check-package: FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

[[ $(id -u) -eq 0 ]] || fail "needs root (debootstrap, chroot and mounts)"
# The package built here is the check's own, installed and purged again: unless the caller names
# a maintainer (Debian's DEBFULLNAME and DEBEMAIL), the check signs it with an address of the
# reserved domain .invalid, which is no one's and is never delivered.
export DEBFULLNAME=${DEBFULLNAME:-"Vermatik package check"}
export DEBEMAIL=${DEBEMAIL:-check-package@vermatik.invalid}
mkdir -p "$cache"
# One check at a time: they share the bare root and its copies.
exec 9>"$cache/lock"
flock 9
"$root/tools/ensure-packages.sh" test

deb=
build_in_root=false
case "${1:-}" in
  --build-in-root) build_in_root=true ;;
  "") ;;
  *) deb=$(realpath "$1") ;;
esac

scratch=$(mktemp -d)
run="$cache/run"
roots=()
weston_pid=
# Takes a copy of the bare root away: its mounts first, and never the files while anything is
# still mounted in it.
drop_root() {
  local dir=$1 mount
  for mount in "$dir/var/cache/apt/archives" "$dir/proc"; do
    if mountpoint -q "$mount" 2>/dev/null; then umount "$mount" || umount -l "$mount"; fi
  done
  if [[ -d "$dir" ]] && ! grep -q " $dir/" /proc/mounts; then rm -rf --one-file-system "$dir"; fi
}
cleanup() {
  if [[ -n "$weston_pid" ]]; then
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true
  fi
  local dir
  for dir in "${roots[@]}"; do drop_root "$dir"; done
  rm -rf "$scratch"
}
trap cleanup EXIT

# --- The bare root ----------------------------------------------------------------------------
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[[ -n "$codename" ]] || fail "cannot tell this system's Debian release"

# The first "deb" URI of apt's sources that serves suite $1 (one-line and deb822 files).
apt_uri() {
  local suite=$1 file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$file" ]] || continue
    awk -v suite="$suite" '
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
        if ($(i + 1) == suite) { print $i; exit }
      }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$file" ]] || continue
    awk -v suite="$suite" '
      function flush() {
        if (types ~ / deb( |$)/ && enabled !~ / no( |$)/ && (suites " ") ~ (" " suite " ")) {
          split(uris, u, " "); print u[1]; found = 1
        }
        types = uris = suites = enabled = ""
      }
      /^[ \t]*$/ { flush(); if (found) exit; next }
      /^Types:/ { types = substr($0, 7) }
      /^URIs:/ { uris = substr($0, 6) }
      /^Suites:/ { suites = substr($0, 8) }
      /^Enabled:/ { enabled = substr($0, 9) }
      END { if (!found) flush() }' "$file"
  done
}
mirror=$(apt_uri "$codename" | head -n 1)
security=$(apt_uri "$codename-security" | head -n 1)
[[ -n "$mirror" ]] || fail "apt's sources name no mirror for $codename"
echo "mirror $mirror${security:+, security $security}"

base="$cache/$codename-minbase"
if [[ ! -f "$base/.complete" ]]; then
  step "debootstrap --variant=minbase $codename (once; kept in $base)"
  mkdir -p "$cache"
  rm -rf --one-file-system "$base.new"
  debootstrap --variant=minbase "$codename" "$base.new" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    fail "debootstrap failed; see $cache/debootstrap.log"
  touch "$base.new/.complete"
  rm -rf --one-file-system "$base"
  mv "$base.new" "$base"
fi

# Runs a command as root inside the root DIR.
in_dir() {
  local dir=$1
  shift
  chroot "$dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
in_root() { in_dir "$run" "$@"; }
# A fresh copy of the bare root at DIR, with apt's sources and package cache and /proc.
fresh_root() {
  local dir=$1
  grep -q " $dir/" /proc/mounts && fail "$dir still has mounts from an earlier run"
  rm -rf --one-file-system "$dir"
  cp -a "$base" "$dir"
  roots+=("$dir")
  rm -f "$dir/.complete"
  mkdir -p "$cache/archives/partial"
  mount --bind "$cache/archives" "$dir/var/cache/apt/archives"
  mount -t proc proc "$dir/proc"
  cp /etc/resolv.conf "$dir/etc/resolv.conf"
  {
    echo "deb $mirror $codename main"
    echo "deb $mirror $codename-updates main"
    [[ -z "$security" ]] || echo "deb $security $codename-security main"
  } >"$dir/etc/apt/sources.list"
  in_dir "$dir" apt-get update -qq
}

# --- The package ------------------------------------------------------------------------------
if $build_in_root; then
  step "the committed tree built in a bare root: tools/ensure-packages.sh test, build-deb.sh"
  build_root="$cache/build"
  fresh_root "$build_root"
  mkdir "$build_root/src"
  git -C "$root" archive HEAD | tar -x -C "$build_root/src"
  in_dir "$build_root" env DEBFULLNAME="$DEBFULLNAME" DEBEMAIL="$DEBEMAIL" \
    sh -c 'cd /src && tools/ensure-packages.sh test && packaging/build-deb.sh' \
    >"$cache/build.log" 2>&1 ||
    { tail -n 40 "$cache/build.log"; fail "the build in the bare root failed ($cache/build.log)"; }
  built=$(tail -n 1 "$cache/build.log")
  [[ "$built" == /src/*.deb && -f "$build_root$built" ]] ||
    fail "the build in the bare root made no package"
  deb="$scratch/$(basename "$built")"
  cp "$build_root$built" "$deb"
  drop_root "$build_root"
elif [[ -z "$deb" ]]; then
  step "building the package"
  deb=$("$root/packaging/build-deb.sh" | tail -n 1)
fi
[[ -f "$deb" ]] || fail "no package at $deb"
version=$(dpkg-deb -f "$deb" Version)
echo "$deb (version $version)"

# --- Review -----------------------------------------------------------------------------------
step "lintian -EvIL +pedantic"
status=0
out=$(lintian -EvIL +pedantic --fail-on error,warning "$deb" 2>&1) || status=$?
grep -v 'running with root privileges' <<<"$out" || true
((status == 0)) || fail "lintian reports errors or warnings (status $status)"

dpkg-deb -x "$deb" "$scratch/unpacked"
step "appstreamcli validate --pedantic"
metainfo=("$scratch"/unpacked/usr/share/metainfo/*.metainfo.xml)
[[ -f "${metainfo[0]}" ]] || fail "no AppStream metainfo file in the package"
out=$(appstreamcli validate --no-net --pedantic "${metainfo[@]}" 2>&1) || fail "appstreamcli: $out"
grep -q '^[EWIP]: ' <<<"$out" && fail "appstreamcli has remarks: $out"
echo "$out"
step "desktop-file-validate"
out=$(desktop-file-validate "$scratch"/unpacked/usr/share/applications/*.desktop 2>&1) ||
  fail "desktop-file-validate: $out"
[[ -z "$out" ]] || fail "desktop-file-validate has remarks: $out"

# --- Install ----------------------------------------------------------------------------------
step "a fresh copy of the bare root"
fresh_root "$run"
as_user() {
  chroot --userspec="$user:$user" "$run" env -i PATH=/usr/bin:/bin HOME="/home/$user" \
    LANG=C.UTF-8 XDG_RUNTIME_DIR="/home/$user/runtime" "$@"
}
installed_packages() { in_root dpkg-query -W -f '${Package}\n' | sort; }
# Every path in the root, without the kernel's and apt's and dpkg's own bookkeeping.
root_listing() {
  (cd "$run" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./run -o -path ./home \
    -o -path ./var/cache -o -path ./var/lib/apt -o -path ./var/lib/dpkg -o -path ./var/log \
    -o -path ./etc/ld.so.cache \) -prune -o -print | sort)
}

in_root useradd --create-home --shell /bin/sh "$user"
as_user mkdir -m 700 "/home/$user/runtime"
packages_before=$(installed_packages)
listing_before=$(root_listing)

step "apt-get install --no-install-recommends"
mkdir -p "$run/tmp/check"
cp "$deb" "$run/tmp/check/package.deb"
in_root apt-get install -y -q --no-install-recommends /tmp/check/package.deb \
  >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log"; fail "apt-get install failed"; }
rm -rf "$run/tmp/check"
in_root dpkg-query -W -f '${Status}\n' vermatik | grep -qx 'install ok installed' ||
  fail "vermatik is not installed"
for recommended in $(dpkg-deb -f "$deb" Recommends | tr -d ' ' | tr ',' ' '); do
  in_root dpkg-query -W -f '${Status}\n' "$recommended" 2>/dev/null | grep -q 'ok installed' &&
    fail "recommended $recommended was installed"
done
echo "pulled in: $(comm -13 <(echo "$packages_before") <(installed_packages) | wc -l) packages"
files=$(in_root dpkg-query -L vermatik)
programs=$(grep '^/usr/bin/' <<<"$files")

# --- What the programs load -------------------------------------------------------------------
step "libraries, Qt's platform plugins and the forms' face"
for program in $programs; do
  out=$(in_root ldd "$program") || fail "ldd $program"
  grep -q 'not found' <<<"$out" && fail "$program misses libraries: $out"
done
for plugin in platforms/libqxcb.so platforms/libqoffscreen.so platforms/libqwayland-generic.so \
  wayland-shell-integration/libxdg-shell.so wayland-decoration-client/libbradient.so; do
  path=$(cd "$run" && find usr/lib -path "*/qt6/plugins/$plugin" | head -n 1)
  [[ -n "$path" ]] || fail "Qt plugin $plugin is not installed"
  out=$(in_root ldd "/$path") || fail "ldd /$path"
  grep -q 'not found' <<<"$out" && fail "/$path misses libraries: $out"
done
face=$(sed -n 's/.*\.family = "\([^"]*\)".*/\1/p' "$root/dialogs/form_font.h")
[[ -n "$face" ]] || fail "no form face named in dialogs/form_font.h"
matched=$(in_root fc-match -f '%{family}' "$face") || fail "fc-match cannot run"
[[ ",$matched," == *",$face,"* ]] ||
  fail "the forms' face $face is not installed (fontconfig gives $matched)"
echo "forms' face: $face"

# --- The programs, as a normal user -----------------------------------------------------------
step "vermatik --version, --help"
out=$(as_user vermatik --version) || fail "vermatik --version: status $?"
[[ "$out" == "vermatik $version" ]] || fail "vermatik --version says: $out"
out=$(as_user vermatik --help) || fail "vermatik --help: status $?"
grep -q '^Help (German): /usr/share/vermatik/vermatik.html$' <<<"$out" ||
  fail "vermatik --help names no installed help document: $out"
[[ -f "$run/usr/share/vermatik/vermatik.html" ]] || fail "the help document is missing"

batch_dir="/home/$user/batch"
expected_data=$'     2571.6864     5540.7588\r\n     3500.0000     5317.8852\r\n'
# A batch run in a fresh directory; the extra arguments go to env before the program.
batch_run() {
  as_user rm -rf "$batch_dir"
  as_user mkdir "$batch_dir"
  printf '50 7\r\n48 9\r\n' >"$run$batch_dir/Geo.dat"
  chroot --userspec="$user:$user" "$run" env -i PATH=/usr/bin:/bin HOME="/home/$user" \
    LANG=C.UTF-8 XDG_RUNTIME_DIR="/home/$user/runtime" "$@" \
    sh -c "cd $batch_dir && exec vermatik FILECON" >"$scratch/batch.out" 2>"$scratch/batch.err" ||
    fail "vermatik FILECON ($*): status $?: $(cat "$scratch/batch.err")"
  local gauss
  gauss=$(cat "$run$batch_dir/Gauss.dat"; echo x)
  [[ "${gauss%x}" == *"$expected_data" ]] || fail "Gauss.dat ($*) is: ${gauss%x}"
  grep -q '^       48.0000        9.0000 >      3500.0000     5317.8852$' "$scratch/batch.out" ||
    fail "the batch run ($*) echoed: $(cat "$scratch/batch.out")"
}
step "vermatik FILECON without a display"
batch_run
step "vermatik FILECON on Wayland (a headless weston outside the root)"
wayland_dir="$run/run/check-wayland"
mkdir -m 700 "$wayland_dir"
XDG_RUNTIME_DIR="$wayland_dir" weston --backend=headless-backend.so --no-config --idle-time=0 \
  --socket=wayland-check --log="$scratch/weston.log" </dev/null >/dev/null 2>&1 &
weston_pid=$!
for _ in $(seq 200); do
  [[ -S "$wayland_dir/wayland-check" ]] && break
  kill -0 "$weston_pid" 2>/dev/null || fail "weston ended: $(cat "$scratch/weston.log")"
  sleep 0.05
done
[[ -S "$wayland_dir/wayland-check" ]] || fail "weston opened no socket"
# The user reaches root's compositor through its socket alone.
chmod 711 "$wayland_dir"
chmod 666 "$wayland_dir/wayland-check"
batch_run QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=/run/check-wayland/wayland-check
grep -q 'Could not' "$scratch/batch.err" && fail "on Wayland: $(cat "$scratch/batch.err")"
kill "$weston_pid"
wait "$weston_pid" 2>/dev/null || true
weston_pid=
rm -rf "$wayland_dir"

step "vermatik-convert on a small file, with and without the BeTA2007 grid"
grep -qx /usr/bin/vermatik-convert <<<"$programs" || fail "the package holds no vermatik-convert"
out=$(as_user vermatik-convert --version) || fail "vermatik-convert --version: status $?"
[[ "$out" == "vermatik-convert $version" ]] || fail "vermatik-convert --version says: $out"
as_user vermatik-convert --help >/dev/null || fail "vermatik-convert --help: status $?"
printf '50 7\n48 9\n' >"$run/home/$user/points.txt"
out=$(as_user vermatik-convert -f geo -t gk "/home/$user/points.txt") ||
  fail "vermatik-convert -f geo -t gk: status $?: $out"
[[ "$out" == $'2571686.387 5540758.788\n3500000.000 5317885.232' ]] ||
  fail "vermatik-convert -f geo -t gk gave: $out"
printf '2571686.387 5540758.788\n' >"$run/home/$user/points.txt"
out=$(as_user vermatik-convert -f gk -t gps --shift beta2007 "/home/$user/points.txt" 2>&1) ||
  fail "vermatik-convert --shift beta2007: status $?: $out"
[[ "$out" == "49.99884307 6.99923869" ]] || fail "vermatik-convert --shift beta2007 gave: $out"
as_user rm "/home/$user/points.txt"

# --- Purge ------------------------------------------------------------------------------------
step "apt-get purge, autoremove --purge"
as_user rm -rf "$batch_dir"
in_root apt-get purge -y -q vermatik >"$scratch/purge.log" 2>&1 ||
  { cat "$scratch/purge.log"; fail "apt-get purge failed"; }
in_root apt-get autoremove --purge -y -q >>"$scratch/purge.log" 2>&1 ||
  { cat "$scratch/purge.log"; fail "apt-get autoremove failed"; }
if in_root dpkg-query -W -f '${Status}\n' vermatik 2>/dev/null | grep -qv 'not-installed'; then
  fail "dpkg still knows vermatik: $(in_root dpkg-query -W -f '${Status}' vermatik)"
fi
while read -r path; do
  [[ -z "$path" || -d "$run$path" ]] && continue
  [[ -e "$run$path" || -L "$run$path" ]] && fail "left behind: $path"
done <<<"$files"
left=$(cd "$run" && find . -xdev -path ./proc -prune -o -iname '*vermatik*' -print)
[[ -z "$left" ]] || fail "left behind: $left"
left=$(comm -13 <(echo "$packages_before") <(installed_packages))
[[ -z "$left" ]] || fail "packages left behind: $left"
left=$(comm -3 <(echo "$listing_before") <(root_listing))
[[ -z "$left" ]] || fail "the root differs from before the install: $left"
echo "check-package: the package installs, runs and goes without a trace"
