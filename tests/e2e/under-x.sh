#!/usr/bin/env bash
# Runs a test program in an X server of its own: under-x.sh PROGRAM [ARGUMENT...].
set -u
Case=$(basename "$1") Program="" Probe=""
. "$(dirname "$0")/common.sh"
StartServer
"$@"
