# Shared by the end-to-end scripts: an X server of their own, the program started in
# it, screen dumps read through xprobe. The caller sets Case, Program and Probe.
# shellcheck shell=bash
Work=$(mktemp -d)
# The terminals that script gives the program take xterm's sequences, whatever
# terminal (if any) runs the tests; the cases about other terminals set their own.
export TERM=xterm
ServerPid="" ProgramPid="" TermPid="" ManagerPid=""

Cleanup() {
  [ -n "$ProgramPid" ] && kill -KILL "$ProgramPid" 2>/dev/null
  [ -n "$ManagerPid" ] && kill "$ManagerPid" 2>/dev/null
  [ -n "$ServerPid" ] && StopServer
  rm -rf "$Work"
}
trap Cleanup EXIT

Fail() {
  echo "FAIL ($Case): $*" >&2
  [ -s "$Work/err" ] && sed 's/^/program stderr: /' "$Work/err" >&2
  exit 1
}

# Until CODE: runs the shell code CODE until it succeeds, and fails if it never
# does. The bound, WaitSeconds, is for a machine far busier than any check expects:
# a check waits for its state, not for a time.
WaitSeconds=30
Until() {
  local Give=$((SECONDS + WaitSeconds))
  until eval "$1"; do
    [ "$SECONDS" -ge "$Give" ] && return 1
    sleep 0.05
  done
}

# StartServer [DEPTH [OPTION...]]: an X server of our own, with a screen of that
# depth (24), started with those options.
StartServer() {
  : >"$Work/display"
  Xvfb -displayfd 3 -screen 0 "1920x1080x${1:-24}" -nolisten tcp "${@:2}" 3>"$Work/display" 2>"$Work/server.log" &
  ServerPid=$!
  Until 'test -s "$Work/display"' || Fail "Xvfb did not start: $(cat "$Work/server.log")"
  export DISPLAY=":$(cat "$Work/display")"
}

# StopServer [SIGNAL]: ends the server, with SIGTERM unless told. The server then
# removes its lock and socket: one killed outright leaves them behind, and an X
# server starting meanwhile elsewhere (another test) can then take the same
# display as one already running, so that its clients find no server or the
# wrong one.
StopServer() {
  kill -CONT "$ServerPid" 2>/dev/null
  kill -s "${1:-TERM}" "$ServerPid" 2>/dev/null
  wait "$ServerPid" 2>/dev/null
  ServerPid=""
}

# WaitForWindow [WHY]: waits until the program's window is shown, into Window;
# fails, adding WHY, when none is.
WaitForWindow() {
  Window=$(timeout "$WaitSeconds" xdotool search --sync --onlyvisible --name '^Motion of planets and comets$' | head -n 1)
  [ -n "$Window" ] || Fail "no window appeared${1:+: $1}"
}

# StartInShell [WHY]: runs the shell commands on standard input in sh (or the
# shell JobShell names) with job control, on a pseudo-terminal of its own (script,
# TermPid), and waits for the program's window (WaitForWindow WHY). The
# terminal's output goes to typescript.
StartInShell() {
  { echo "set -m"; cat; } >"$Work/shell"
  # exec: script runs its command through $SHELL, or sh where that is unset, and a
  # shell that forks for it would put one more process between script and this one.
  script -qefc "exec ${JobShell:-sh} '$Work/shell'" "$Work/typescript" </dev/null >/dev/null 2>&1 &
  TermPid=$!
  WaitForWindow "$@"
}

# StartProgram [ENV...]: starts the program, through env with ENV, and waits until
# its window shows the title screen. A shell without job control starts its
# background commands with SIGINT and SIGQUIT ignored, and the program keeps a
# signal ignored that it was started with: they are reset, as a user's shell has them.
StartProgram() {
  env --default-signal "$@" "$Program" >"$Work/out" 2>"$Work/err" &
  ProgramPid=$! TermPid=""
  WaitForWindow
  xdotool windowfocus --sync "$Window"
  # The title line, in light magenta on the black viewport.
  WaitFor "the title" 200 168 423 181 "0 13"
}

# The state of process $1 as ps shows it (R, S, T...), or nothing once it has gone.
ProcessState() {
  local Stat
  Stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  Stat=${Stat##*) }
  echo "${Stat%% *}"
}

# Asleep: the program's main thread waits for an event without a time limit
# (poll with no timeout, or ppoll with none), as it does in its key waits and pauses.
# poll's timeout is an int, of which the kernel reads the register's low 32 bits:
# C libraries leave the upper half as it comes (Debian 12's zero, 13's the sign).
Asleep() {
  local Call
  read -r -a Call <"/proc/$ProgramPid/syscall" 2>/dev/null || return 1
  case ${Call[0]} in
    7) [ $((Call[3] & 0xffffffff)) = $((0xffffffff)) ] ;;  # poll on x86-64, timeout -1
    271 | 73) [ "${Call[3]}" = 0x0 ] ;;            # ppoll on x86-64 and arm64
    *) return 1 ;;
  esac
}
# WaitAsleep WHAT: until the program is Asleep in WHAT.
WaitAsleep() { Until Asleep || Fail "the program did not wait in $1"; }

# The process whose parent is $1, found in /proc (field 4 of stat, after the name).
ChildOf() {
  local Process Stat
  for Process in /proc/[0-9]*; do
    Stat=$(cat "$Process/stat" 2>/dev/null) || continue
    Stat=${Stat##*) }
    [ "$(echo "$Stat" | cut -d' ' -f2)" = "$1" ] && { echo "${Process#/proc/}"; return; }
  done
}

Capture() { xwd -root -silent >"$Work/screen.xwd" || Fail "xwd failed"; }
# The colours seen at the picture's pixels X1..X2, Y1..Y2 of the last capture.
Colours() { "$Probe" colours "$Work/screen.xwd" "$@" 2>&1; }

# WaitFor WHAT X1 Y1 X2 Y2 EXPECTED: captures until the picture's pixels X1..X2,
# Y1..Y2 show exactly those colours. A check of one part of the screen after
# another's waits too: a capture can come while the program is still sending a frame.
WaitFor() { WaitForColours colours "$@"; }
# WaitForScreen WHAT X1 Y1 X2 Y2 EXPECTED: the same for the screen's own pixels.
WaitForScreen() { WaitForColours screen "$@"; }
WaitForColours() {
  local Kind=$1 What=$2 Area="$3 $4 $5 $6" Expected=$7 Seen="" Where=""
  [ "$Kind" = screen ] && Where=" on the screen"
  # shellcheck disable=SC2016,SC2086
  Until 'Capture; Seen=$("$Probe" "$Kind" "$Work/screen.xwd" $Area 2>&1); [ "$Seen" = "$Expected" ]' ||
    Fail "$What: expected colours '$Expected'$Where at ($3,$4)-($5,$6), saw '$Seen'"
}

# Expect WHAT X1 Y1 X2 Y2 EXPECTED: the same on the last capture, for what it showed
# when it was taken.
Expect() {
  local Seen
  Seen=$(Colours "$2" "$3" "$4" "$5")
  [ "$Seen" = "$6" ] || Fail "$1: expected colours '$6' at ($2,$3)-($4,$5), saw '$Seen'"
}

# WaitForPlace "X Y WIDTH HEIGHT" [FIELDS]: captures until the picture lies there
# on the screen (or, given cut's FIELDS, until those fields of it match).
WaitForPlace() {
  local Expected=$1 Fields=${2:-1-4} Seen=""
  # shellcheck disable=SC2016
  Until 'Capture; Seen=$("$Probe" place "$Work/screen.xwd" | cut -d" " -f"$Fields"); [ "$Seen" = "$Expected" ]' ||
    Fail "expected the picture at '$Expected' on the screen, found it at '$Seen'"
}

# ExpectExit STATUS [WHAT]: the program ends with that status. On a terminal it is
# script's status that is waited for, which is the program's.
ExpectExit() {
  local Process=${TermPid:-$ProgramPid} Status
  Until '! kill -0 "$Process" 2>/dev/null' || Fail "the program did not end (expected status $1) ${2:-}"
  wait "$Process"
  Status=$?
  ProgramPid="" TermPid=""
  [ "$Status" = "$1" ] || Fail "exit status $Status, expected $1 ${2:-}"
}

# From the title to the orbit of scene 1, with the trail being drawn.
StartOrbit() {
  xdotool key space
  WaitFor "the first caption" 112 98 463 153 "0 7"
  xdotool key space
  WaitFor "the trail" 80 7 537 257 "0 11 14"
}

# EnterState STATE: from the title to that state: title, orbit, pause or break.
EnterState() {
  case $1 in
    orbit) StartOrbit ;;
    pause) StartOrbit; xdotool key Pause; WaitAsleep "the pause" ;;
    break) xdotool key ctrl+Pause; WaitFor "*Break*" 0 182 55 195 "0 13" ;;
  esac
}

# LaunchOnTerminal [ENV...]: starts the program on a pseudo-terminal of its own
# (script), standard error to err. TermPid is script's process; the terminal's
# output goes to typescript.
LaunchOnTerminal() {
  # script runs the command through $SHELL, which need not exec it: exec it here,
  # so that signals reach the program and not a shell around it.
  local Quoted="'${Program//\'/\'\\\'\'}'"
  # A shell without job control starts its background commands with SIGQUIT ignored,
  # and the program keeps a signal ignored that it was started with: reset them all.
  env --default-signal "$@" script -qefc "exec $Quoted 2>'$Work/err'" "$Work/typescript" </dev/null >/dev/null 2>&1 &
  TermPid=$!
}

# StartOnTerminal [ENV...]: LaunchOnTerminal, then waits for the title; ProgramPid
# is the program's process.
StartOnTerminal() {
  LaunchOnTerminal "$@"
  WaitForWindow
  ProgramPid=$(ChildOf "$TermPid")
  xdotool windowfocus --sync "$Window"
  WaitFor "the title" 200 168 423 181 "0 13"
}

# What the program wrote to the terminal, without the lines script adds at the ends.
TerminalSaw() { sed '1d;$d' "$Work/typescript" | tr -d '\n'; }
Entered=$(printf '\033[?1049h\033[H\033[2J')
Left=$(printf '\033[?1049l')

# The program's switches of the terminal's screen, in order: "enter leave ...".
Screens() { grep -ao "$(printf '\033')\[?1049[hl]" "$Work/typescript" | sed 's/.*h$/enter/; s/.*l$/leave/' | tr '\n' ' '; }

# ExpectTerminal WHAT EXPECTED: the terminal saw exactly EXPECTED.
ExpectTerminal() {
  local Seen
  Seen=$(TerminalSaw)
  [ "$Seen" = "$2" ] || Fail "$1: the terminal saw '$(printf %s "$Seen" | od -An -c | tr -s ' ')'"
}
