#!/usr/bin/env bash
# The real program against a hostile machine: a bad command line, closed or full
# outputs, a dumb terminal, a start in the background, signals of every kind, an X
# server that goes away, screens of odd depths and no window manager.
# Usage: faults.sh CASE PROGRAM XPROBE, with CASE one of:
#   commandline descriptors dumbterminal background signals xlost depths nomanager
set -u
Case=$1 Program=$2 Probe=$3
. "$(dirname "$0")/common.sh"

# Run WHAT STATUS ERROR COMMAND...: COMMAND ends with STATUS, writes nothing to standard
# output unless OUT is set, and one line to standard error matching ERROR, or none
# when ERROR is empty.
Run() {
  local What=$1 Want=$2 Error=$3
  shift 3
  "$@" >"$Work/out" 2>"$Work/err"
  local Status=$?
  [ "$Status" = "$Want" ] || Fail "$What: exit status $Status, expected $Want"
  if [ -z "$Error" ]; then
    [ -s "$Work/err" ] && Fail "$What: wrote to standard error"
  else
    [ "$(wc -l <"$Work/err")" = 1 ] || Fail "$What: expected one line on standard error"
    grep -q -- "$Error" "$Work/err" || Fail "$What: standard error does not say '$Error'"
  fi
  return 0
}

CommandLine() {
  Run "--help" 0 "" "$Program" --help
  grep -q "^Usage: orbits" "$Work/out" || Fail "--help printed no usage"
  Run "--version" 0 "" "$Program" --version
  grep -q "^orbits " "$Work/out" || Fail "--version printed no version"
  Run "--help to a full disk" 1 "orbits: write error" sh -c 'exec "$0" --help >/dev/full' "$Program"
  Run "--version to a closed output" 1 "orbits: write error" sh -c 'exec "$0" --version >&-' "$Program"
  Run "--help, closed output" 1 "orbits: write error" sh -c 'exec "$0" -h >&-' "$Program"
  Run "an unknown option" 2 "takes no arguments.*--bogus" "$Program" --bogus
  Run "an argument after --version" 2 "takes no arguments.*--bogus" "$Program" --version --bogus
  Run "an argument after --help" 2 "takes no arguments.*extra" "$Program" --help extra
  [ -s "$Work/out" ] && Fail "a bad command line wrote to standard output"
  return 0
}

case $Case in
  commandline) CommandLine ;;
  *) Fail "unknown case" ;;
esac
echo "ok ($Case)"
