#!/usr/bin/env bash
# Builds the fuzz target with clang in build/fuzz (preset fuzzing) and runs it for FUZZ_SECONDS
# (default 600) from a scratch copy of the seed corpus in fuzz/corpus, which stays as
# committed. Inputs that fail are kept in build/fuzz/failures/; any failure fails
# the run.
set -u
cd "$(dirname "$0")/.." || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages $TestPackages $HardeningPackages
Seconds=${FUZZ_SECONDS:-600}
case "$Seconds" in '' | *[!0-9]*) Die "FUZZ_SECONDS must be a whole number of seconds, not '$Seconds'" ;; esac

BuildPreset fuzzing

Corpus=build/fuzz/corpus
rm -rf "$Corpus" && mkdir -p "$Corpus" build/fuzz/failures || Die "cannot make $Corpus"
cp fuzz/corpus/* "$Corpus"/ || Die "cannot copy the seed corpus"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# An operation is a few milliseconds at worst, so 25 seconds for one input is a hang.
build/fuzz/fuzz/fuzz_services -max_total_time="$Seconds" -max_len=2048 -timeout=25 \
  -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=build/fuzz/failures/ "$Corpus" \
  || Die "the fuzz target failed: see build/fuzz/failures/"
