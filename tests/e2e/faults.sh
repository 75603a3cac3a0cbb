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
  UsageError "an unknown option" "unknown argument '--bogus'" --bogus
  UsageError "an argument after --version" "--version takes no other arguments" --version --bogus
  UsageError "an argument after --help" "--help takes no other arguments" --help extra
  UsageError "a scene out of range" "--scene takes a scene number from 1 to 3, not '4'" --scene 4
  UsageError "a speed without its factor" "--speed needs a factor from 0.1 to 4" --scene 2 --speed
  return 0
}

# UsageError WHAT ERROR ARGUMENT...: the program ends with status 2 before opening
# anything, its standard error the line "orbits: ERROR..." and then the usage line,
# its standard output empty.
UsageError() {
  local What=$1 Error=$2
  shift 2
  env -u DISPLAY "$Program" "$@" >"$Work/out" 2>"$Work/err"
  local Status=$?
  [ "$Status" = 2 ] || Fail "$What: exit status $Status, expected 2"
  case $(sed -n 1p "$Work/err") in
    "orbits: $Error"*) ;;
    *) Fail "$What: standard error does not begin 'orbits: $Error': $(cat "$Work/err")" ;;
  esac
  [ "$(sed -n '2,$p' "$Work/err")" = "$Usage" ] || Fail "$What: the usage does not follow: $(cat "$Work/err")"
  [ -s "$Work/out" ] && Fail "$What: wrote to standard output"
  return 0
}
Usage="Usage: orbits [--scene N] [--speed F]"

XLost() {
  # Killed in each state, the server takes the window with it: the terminal comes
  # back from its alternate screen, and then one line says what happened.
  for State in title orbit pause break; do
    StartServer
    StartOnTerminal
    EnterState "$State"
    kill -KILL "$ServerPid"
    wait "$ServerPid" 2>/dev/null
    ServerPid=""
    WaitTerminal "in the $State state" 1
    ExpectTerminal "in the $State state" "$Entered$Left"
    [ "$(cat "$Work/err")" = "orbits: lost the connection to the display" ] ||
      Fail "in the $State state: standard error says '$(cat "$Work/err")'"
  done
}

Signals() {
  # Signals that end the program by their default action: the terminal first comes
  # back from its alternate screen. No core files from SIGQUIT here.
  ulimit -c 0
  StartServer
  for Signal in QUIT:131 PIPE:141 USR1:138 USR2:140 ALRM:142; do
    StartOnTerminal
    kill -s "${Signal%:*}" "$ProgramPid"
    WaitTerminal "ended by SIG${Signal%:*}" "${Signal#*:}"
    ExpectTerminal "ended by SIG${Signal%:*}" "$Entered$Left"
  done
}

DumbTerminal() {
  # Where the terminal cannot take escape sequences, the program writes none.
  StartServer
  for Term in TERM=dumb TERM= -uTERM; do
    StartOnTerminal "$Term"
    "$Probe" close "$Window"
    WaitTerminal "with $Term" 0
    ExpectTerminal "with $Term" ""
  done
}

Background() {
  # Started in the background of a shell with job control, the program leaves the
  # terminal alone: with stty tostop a write would stop it before its window opens.
  StartServer
  cat >"$Work/shell" <<SHELL
set -m
stty tostop
'$Program' 2>'$Work/err' &
echo \$! >'$Work/pid'
wait \$!
echo \$? >'$Work/status'
SHELL
  script -qefc "sh '$Work/shell'" "$Work/typescript" </dev/null >/dev/null 2>&1 &
  TermPid=$!
  Window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Motion of planets and comets$' | head -n 1)
  [ -n "$Window" ] || Fail "no window appeared: the program was stopped, or wrote to the terminal"
  ProgramPid=$(cat "$Work/pid")
  WaitFor "the title" 200 168 423 181 "0 13"
  "$Probe" close "$Window"
  WaitTerminal "in the background" 0
  [ "$(cat "$Work/status")" = 0 ] || Fail "in the background: exit status $(cat "$Work/status")"
  # The shell reports the job done; nothing else, and no escape sequence, came.
  TerminalSaw | grep -q "$(printf '\033')" &&
    Fail "in the background: the terminal saw '$(TerminalSaw | od -An -c | tr -s ' ')'"
  return 0
}

Descriptors() {
  # Closed standard descriptors are opened on /dev/null, so that the display's
  # connection never takes one of their places; when the server goes, the program
  # ends with status 1 and not by writing into its connection.
  for Closed in 0 1 2; do
    StartServer
    sh -c "exec '$Program' $Closed>&-" >"$Work/out" 2>"$Work/err" </dev/null &
    ProgramPid=$!
    Window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Motion of planets and comets$' | head -n 1)
    [ -n "$Window" ] || Fail "with $Closed closed: no window appeared"
    WaitFor "the title" 200 168 423 181 "0 13"
    [ "$(readlink "/proc/$ProgramPid/fd/$Closed")" = /dev/null ] ||
      Fail "with $Closed closed: descriptor $Closed is $(readlink "/proc/$ProgramPid/fd/$Closed")"
    kill -KILL "$ServerPid"
    wait "$ServerPid" 2>/dev/null
    ServerPid=""
    ExpectExit 1 "with $Closed closed, when the server went"
  done
}

Depths() {
  # Screens of the depths X offers: the picture where SDL can draw it, else one line
  # that there is no display and status 1, never a window that stays black.
  for Depth in 8 24 30; do
    Xvfb -displayfd 3 -screen 0 "1920x1080x$Depth" -nolisten tcp 3>"$Work/display" 2>"$Work/server.log" &
    ServerPid=$!
    for _ in $(seq 200); do [ -s "$Work/display" ] && break; sleep 0.05; done
    [ -s "$Work/display" ] || Fail "Xvfb did not start at depth $Depth: $(cat "$Work/server.log")"
    export DISPLAY=":$(cat "$Work/display")"
    case $Depth in
      8 | 30)
        Run "at depth $Depth" 1 "no display" timeout 20 "$Program"
        ;;
      *)
        StartProgram
        "$Probe" close "$Window"
        ExpectExit 0 "at depth $Depth"
        ;;
    esac
    kill "$ServerPid"
    wait "$ServerPid" 2>/dev/null
    ServerPid=""
    : >"$Work/display"
  done
}

NoManager() {
  # With no window manager, full screen is asked for and nothing happens to the
  # window: the picture stays laid out for the window's real size, not the screen's.
  StartServer
  StartProgram
  eval "$(xdotool getwindowgeometry --shell "$Window")"
  WaitForPlace "$X $Y 1280 960"
  for Toggle in on off; do
    xdotool key alt+Return
    sleep 1
    WaitForPlace "$X $Y 1280 960"
    Expect "the title, after full screen $Toggle" 200 168 423 181 "0 13"
  done
  "$Probe" close "$Window"
  ExpectExit 0
}

case $Case in
  commandline) CommandLine ;;
  nomanager) NoManager ;;
  depths) Depths ;;
  signals) Signals ;;
  dumbterminal) DumbTerminal ;;
  background) Background ;;
  descriptors) Descriptors ;;
  xlost) XLost ;;
  *) Fail "unknown case" ;;
esac
echo "ok ($Case)"
