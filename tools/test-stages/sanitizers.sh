#!/usr/bin/env bash
# The headless tests built with AddressSanitizer and UndefinedBehaviorSanitizer, in
# build/sanitize (preset sanitizers). Every report aborts its test program, so any
# report fails the stage.
set -u
cd "$(dirname "$0")/../.." || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages $TestPackages $HardeningPackages
BuildPreset sanitizers
ctest --preset sanitizers -j "$Jobs" || Die "sanitizer tests failed"
