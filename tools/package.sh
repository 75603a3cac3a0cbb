#!/usr/bin/env bash
# Builds the Debian package with CPack, from a release build of its own in
# build-deb/ (or the directory given), and prints the package's path last.
set -u
cd "$(dirname "$0")/.." || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages $PackagePackages
BuildDir=${1:-build-deb}
cmake -S . -B "$BuildDir" -DCMAKE_BUILD_TYPE=Release -DORBITS_TESTS=OFF -DORBITS_WINDOW=ON ||
  Die "cmake configure failed"
cmake --build "$BuildDir" -j "$(nproc)" || Die "build failed"
rm -f "$BuildDir"/orbits_*.deb
(cd "$BuildDir" && cpack -G DEB) || Die "cpack failed"
for Package in "$BuildDir"/orbits_*.deb; do
  [ -e "$Package" ] || Die "cpack made no package in $BuildDir"
  echo "orbits: package $Package"
done
