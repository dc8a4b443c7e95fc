#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says, with the
# clang-format of Debian 12 (another version breaks lines differently):
#   tools/check-format.sh          names each file that differs and fails if any does
#   tools/check-format.sh --fix    formats those files in place
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/ensure-packages.sh" test
format=clang-format-14
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ ${1:-} == --fix ]]; then
  "$format" -i --style=file "${files[@]}"
  exit 0
fi
differ=()
for file in "${files[@]}"; do
  if ! "$format" --style=file --dry-run --Werror "$file" 2>/dev/null; then differ+=("$file"); fi
done
if ((${#differ[@]} > 0)); then
  printf '%s\n' "${differ[@]}" | sed 's/$/: not as .clang-format says/' >&2
  echo "${#differ[@]} of ${#files[@]} files differ; tools/check-format.sh --fix formats them" >&2
  exit 1
fi
echo "all ${#files[@]} files as .clang-format says"
