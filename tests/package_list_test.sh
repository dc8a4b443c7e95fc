#!/usr/bin/env bash
# tools/ensure-packages.sh against stand-ins for dpkg-query and apt-get: "run" asks apt-get for
# the build-and-run part only, "test" for both parts, nothing is asked when all is installed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
cat >"$scratch/bin/dpkg-query" <<'STUB'
#!/bin/sh
[ -n "$INSTALLED" ] && printf 'install ok installed'
exit 0
STUB
cat >"$scratch/bin/apt-get" <<'STUB'
#!/bin/sh
[ "$1" = install ] && echo "$@" >>"$APT_LOG"
exit 0
STUB
printf '#!/bin/sh\nexec "$@"\n' >"$scratch/bin/sudo"
chmod +x "$scratch/bin/"*
export PATH="$scratch/bin:$PATH" APT_LOG="$scratch/apt.log"

fail() { echo "FAIL: $*" >&2; exit 1; }
asked() {  # the package names of the one install request of the last run
  [[ -f "$APT_LOG" ]] || { echo; return; }
  tr ' ' '\n' <"$APT_LOG" | grep -v '^-' | grep -vx install | sort
  rm -f "$APT_LOG"
}

INSTALLED= "$root/tools/ensure-packages.sh" run >/dev/null
run=$(asked)
INSTALLED= "$root/tools/ensure-packages.sh" test >/dev/null
both=$(asked)

for pkg in g++ cmake qt6-base-dev qt6-wayland fonts-dejavu-extra proj-data; do
  grep -qx -- "$pkg" <<<"$run" || fail "run part lacks $pkg"
done
for pkg in googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev proj-bin libproj-dev; do
  grep -qx -- "$pkg" <<<"$run" && fail "run part installs $pkg"
  grep -qx -- "$pkg" <<<"$both" || fail "test part lacks $pkg"
done
[[ -z $(comm -23 <(echo "$run") <(echo "$both")) ]] || fail "test does not install all of run"

INSTALLED=1 "$root/tools/ensure-packages.sh" test >/dev/null
[[ -z $(asked) ]] || fail "installed packages asked for again"

status=0
"$root/tools/ensure-packages.sh" everything 2>/dev/null || status=$?
((status == 2)) || fail "unknown part gave status $status, not 2"
