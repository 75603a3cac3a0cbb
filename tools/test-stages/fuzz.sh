#!/usr/bin/env bash
# The fuzz target for about a minute (make fuzz runs it for longer).
cd "$(dirname "$0")/../.." || exit 1
FUZZ_SECONDS=${FUZZ_SECONDS:-60} exec bash tools/fuzz.sh
