#!/usr/bin/env bash
# Rewrites every C++ file of the project in the style of .clang-format (the format
# stage of ./test.sh checks it). With --check, changes nothing and fails when a file
# differs, naming each one.
set -u
cd "$(dirname "$0")/.." || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $FormatPackages

# The C++ files of the project: those git knows, or outside a checkout every one
# outside the build directories.
CppFiles() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -co --exclude-standard -- '*.cpp' '*.h'
  else
    find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -type f -print | sed 's|^\./||' | sort
  fi
}

Files=()
while IFS= read -r File; do [ -f "$File" ] && Files+=("$File"); done < <(CppFiles)
[ "${#Files[@]}" -gt 0 ] || Die "no C++ files found"

if [ "${1:-}" = --check ]; then
  Differ=()
  for File in "${Files[@]}"; do
    clang-format --dry-run -Werror "$File" >/dev/null 2>&1 || Differ+=("$File")
  done
  if [ "${#Differ[@]}" -gt 0 ]; then
    printf '  %s\n' "${Differ[@]}"
    echo "format: FAIL: ${#Differ[@]} of ${#Files[@]} C++ files differ from .clang-format (tools/format.sh rewrites them)"
    exit 1
  fi
  echo "format: PASS: ${#Files[@]} C++ files as .clang-format writes them ($(clang-format --version | grep -o 'clang-format version [0-9.]*'))"
else
  clang-format -i "${Files[@]}" || Die "clang-format failed"
  echo "orbits: ${#Files[@]} C++ files formatted"
fi
