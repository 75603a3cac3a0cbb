#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz (preset fuzzing) and runs them: the
# display services for FUZZ_SECONDS (default 600) from a scratch copy of the seed
# corpus in fuzz/corpus, which stays as committed, in FUZZ_WORKERS parallel workers
# (default 1); then the
# font readers for a tenth of that (at least 10 seconds), from the fonts the glyphs
# come from and the malformed fonts kept in tests/fonts. Inputs that fail are kept in
# build/fuzz/failures/; any failure fails the run.
set -u
cd "$(dirname "$0")/.." || exit 1
. tools/common.sh
# shellcheck disable=SC2086
EnsurePackages $BuildPackages $TestPackages $HardeningPackages
Seconds=${FUZZ_SECONDS:-600}
Workers=${FUZZ_WORKERS:-1}
case "$Seconds" in '' | *[!0-9]*) Die "FUZZ_SECONDS must be a whole number of seconds, not '$Seconds'" ;; esac
case "$Workers" in '' | 0 | *[!0-9]*) Die "FUZZ_WORKERS must be a whole number above 0, not '$Workers'" ;; esac

BuildPreset fuzzing

Corpus=build/fuzz/corpus
rm -rf "$Corpus" && mkdir -p "$Corpus" build/fuzz/failures || Die "cannot make $Corpus"
cp fuzz/corpus/* "$Corpus"/ || Die "cannot copy the seed corpus"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
Parallel=()
[ "$Workers" -gt 1 ] && Parallel=(-fork="$Workers")
# An operation is a few milliseconds at worst, so 25 seconds for one input is a hang.
build/fuzz/fuzz/fuzz_services "${Parallel[@]}" -max_total_time="$Seconds" -max_len=2048 \
  -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=build/fuzz/failures/ \
  "$Corpus" || Die "the services fuzz target failed: see build/fuzz/failures/"

# The font readers, seeded with the fonts named in the build's cache.
FontCorpus=build/fuzz/font-corpus
rm -rf "$FontCorpus" && mkdir -p "$FontCorpus" || Die "cannot make $FontCorpus"
for Option in ORBITS_FONT_VGA ORBITS_FONT_TERMINUS; do
  Font=$(sed -n "s/^$Option:FILEPATH=//p" build/fuzz/CMakeCache.txt)
  [ -r "$Font" ] || Die "cannot read the font $Font ($Option)"
  case "$Font" in
    *.gz) gzip -dc "$Font" >"$FontCorpus/$(basename "$Font" .gz)" ;;
    *) cp "$Font" "$FontCorpus"/ ;;
  esac || Die "cannot copy the font $Font"
done
cp tests/fonts/* "$FontCorpus"/ || Die "cannot copy the malformed fonts"
FontSeconds=$((Seconds / 10 > 10 ? Seconds / 10 : 10))
build/fuzz/fuzz/fuzz_fonts "${Parallel[@]}" -max_total_time="$FontSeconds" -max_len=65536 \
  -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix=build/fuzz/failures/ \
  "$FontCorpus" || Die "the font readers' fuzz target failed: see build/fuzz/failures/"
