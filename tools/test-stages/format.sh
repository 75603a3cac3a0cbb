#!/usr/bin/env bash
# Every C++ file as clang-format writes it (.clang-format); tools/format.sh rewrites them.
cd "$(dirname "$0")/../.." || exit 1
exec bash tools/format.sh --check
