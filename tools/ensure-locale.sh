#!/usr/bin/env bash
# Makes the German locale de_DE.UTF-8 available: the number tests switch to it to show that no
# number is read or written by the locale. Its definitions come with the package locales
# (packages.txt, [test]); ./test.sh and tools/sanitize.sh call this after installing it. As
# root, or through sudo, it goes where every program finds it; a normal user without sudo gets
# the clone's own copy in build/locale, which the test looks in too (through LOCPATH).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then exit 0; fi
own="$root/build/locale"
if [[ -d "$own/de_DE.UTF-8" ]]; then exit 0; fi
if [[ $(id -u) -ne 0 ]] && ! command -v sudo >/dev/null; then
  echo "Generating the locale de_DE.UTF-8 in build/locale (no root, no sudo)"
  mkdir -p "$own"
  localedef -i de_DE -c -f UTF-8 -A /usr/share/locale/locale.alias "$own/de_DE.UTF-8"
  exit 0
fi
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
echo "Generating the locale de_DE.UTF-8"
"${sudo[@]}" localedef -i de_DE -c -f UTF-8 -A /usr/share/locale/locale.alias de_DE.UTF-8
