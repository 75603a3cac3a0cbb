#!/usr/bin/env bash
# Builds the Debian package with CPack, from a release build of its own in
# build-deb/ (or the directory given; preset package), and prints the package's path
# last. Two builds of the same commit give the same bytes: every date in the package
# is that of the last commit (SOURCE_DATE_EPOCH, unless it is set already).
set -u
cd "$(dirname "$0")/.." || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages $PackagePackages
BuildDir=${1:-build-deb}

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || SOURCE_DATE_EPOCH=""
  # Outside a git checkout, or without git: the newest of the source files (not
  # git's own, which git touches whenever it writes an object it already has).
  [ -n "$SOURCE_DATE_EPOCH" ] || SOURCE_DATE_EPOCH=$(find . \( -path './build*' -o -path ./.git \) -prune \
    -o -type f -printf '%T@\n' | sort -n | tail -n 1 | cut -d. -f1)
fi
case "$SOURCE_DATE_EPOCH" in '' | *[!0-9]*) Die "SOURCE_DATE_EPOCH must be seconds since 1970, not '$SOURCE_DATE_EPOCH'" ;; esac
export SOURCE_DATE_EPOCH

cmake --preset package -B "$BuildDir" >/dev/null || Die "cmake configure failed"
cmake --build "$BuildDir" -j "$Jobs" || Die "build failed"
rm -f "$BuildDir"/orbits_*.deb
(cd "$BuildDir" && cpack -G DEB) || Die "cpack failed"
for Package in "$BuildDir"/orbits_*.deb; do
  [ -e "$Package" ] || Die "cpack made no package in $BuildDir"
  echo "orbits: package $Package"
done
