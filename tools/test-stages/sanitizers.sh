#!/usr/bin/env bash
# The headless tests built with AddressSanitizer and UndefinedBehaviorSanitizer, in
# build/sanitize. Every report aborts its test program, so any report fails the stage.
set -u
cd "$(dirname "$0")/../.." || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages $TestPackages $HardeningPackages
cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBITS_TESTS=ON \
  -DORBITS_WINDOW=OFF -DORBITS_SANITIZE=ON || Die "sanitizer build: cmake configure failed"
cmake --build build/sanitize -j "$(nproc)" || Die "sanitizer build failed"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build/sanitize --output-on-failure -j "$(nproc)" || Die "sanitizer tests failed"
