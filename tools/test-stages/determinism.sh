#!/usr/bin/env bash
# The pictures of a whole scripted run must be the same, byte for byte, whichever
# compiler and optimisation level built the program: g++ and clang++, each at -O0 and
# -O2, and the shipped g++ release build. Each builds tools/picture_dump in a directory
# of its own under build/determinism/.
set -u
cd "$(dirname "$0")/../.." || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages $TestPackages $HardeningPackages

Builds="g++:-O0 g++:-O2 clang++:-O0 clang++:-O2 g++:Release"
Reference=""
for Build in $Builds; do
  Compiler=${Build%%:*} Level=${Build#*:}
  Dir=build/determinism/$Compiler$Level
  if [ "$Level" = Release ]; then
    Flags=(-DCMAKE_BUILD_TYPE=Release)
  else
    Flags=(-DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=$Level")
  fi
  cmake -S . -B "$Dir" -DCMAKE_CXX_COMPILER="$Compiler" "${Flags[@]}" -DORBITS_WINDOW=OFF >/dev/null || Die "determinism: cmake configure failed for $Build"
  cmake --build "$Dir" -j "$(nproc)" --target picture_dump >/dev/null || Die "determinism: build failed for $Build"
  "$Dir/tools/picture_dump" "$Dir/pictures" || Die "determinism: the run failed for $Build"
  echo "$(sha256sum <"$Dir/pictures" | cut -d' ' -f1)  $Compiler $Level"
  if [ -z "$Reference" ]; then
    Reference=$Dir/pictures
  else
    cmp "$Reference" "$Dir/pictures" || Die "determinism: $Compiler $Level differs from ${Builds%% *}"
  fi
done
