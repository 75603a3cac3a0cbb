#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tests, stage by stage: every stage,
# or only those named (./test.sh ctest format). A failing stage does not stop the
# others; those that failed are named at the end, and the status is then 1.
#   ctest        build/ with the tests (preset tests), and every test through CTest
#   sanitizers   the headless tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   determinism  the same pictures from g++ and clang++ at -O0 and -O2 and the release build
#   fuzz         the fuzz target for a minute
#   package      the Debian package: what it installs, and the same bytes from two builds
#   web          the web page in headless browsers
#   format       every C++ file as clang-format would write it
# For the quick loop while developing, see docs/DEVELOPING.md (ctest --preset quick).
set -u
cd "$(dirname "$0")" || exit 1
. tools/common.sh

AllStages="ctest sanitizers determinism fuzz package web format"
Stages=${*:-$AllStages}
for Stage in $Stages; do
  [ -f "tools/test-stages/$Stage.sh" ] || Die "no test stage '$Stage'; the stages are: $AllStages"
done

# Everything at once when every stage runs, so that a fresh machine updates the
# package lists once; otherwise each stage installs what it needs.
if [ $# -eq 0 ]; then
  # shellcheck disable=SC2086
  EnsurePackages $BuildPackages $TestPackages $HardeningPackages $WebPackages $PackagePackages \
    $FormatPackages
fi

Failed=""
for Stage in $Stages; do
  echo "== $Stage"
  if bash "tools/test-stages/$Stage.sh"; then
    echo "== $Stage: passed"
  else
    echo "== $Stage: FAILED"
    Failed="$Failed $Stage"
  fi
done
if [ -n "$Failed" ]; then
  echo "orbits: failing test stages:$Failed" >&2
  exit 1
fi
echo "orbits: every test stage passed ($(echo $Stages))"
