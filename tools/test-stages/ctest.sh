#!/usr/bin/env bash
# The program, the tests and the benchmarks in build/ (preset tests), then every test
# through CTest: unit, headless program, window and soak.
set -u
cd "$(dirname "$0")/../.." || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages $TestPackages
BuildPreset tests
ctest --preset tests -j "$Jobs" || Die "tests failed"
