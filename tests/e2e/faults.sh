#!/usr/bin/env bash
# The real program against a hostile machine: a bad command line, closed or full
# outputs, a dumb terminal, a start in the background, signals of every kind, job
# control, an X server that goes away, hangs or refuses the window, bursts of keys,
# screens of odd depths, no window manager and no display at all.
# Usage: faults.sh CASE PROGRAM XPROBE, with CASE one of:
#   commandline descriptors dumbterminal background signals ignored stop backandfore
#   xlost xerror hung mute memory authority burst altenterburst queuedwhilestopped
#   depths nomanager messages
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
  # A reader that has gone: a write error, never the pipe's signal. Whether `| true`
  # ends before the text is written is up to the scheduler: either status is
  # right. A reader that closes its input first makes it a write error for sure.
  local Status
  for Option in --help --version; do
    "$Program" "$Option" 2>/dev/null | true
    Status=${PIPESTATUS[0]}
    [ "$Status" = 0 ] || [ "$Status" = 1 ] || Fail "$Option | true: exit status $Status"
  done
  rm -f "$Work/closed" "$Work/written"
  { Until '[ -e "$Work/closed" ]'; "$Program" --help 2>"$Work/err"; echo $? >"$Work/written"; } |
    { exec 0<&-; touch "$Work/closed"; Until '[ -e "$Work/written" ]'; }
  [ "$(cat "$Work/written")" = 1 ] || Fail "--help to a reader that has gone: exit status $(cat "$Work/written")"
  [ "$(cat "$Work/err")" = "orbits: write error: Broken pipe" ] ||
    Fail "--help to a reader that has gone: standard error says '$(cat "$Work/err")'"
  UsageError "an unknown option" "unknown argument '--bogus'" --bogus
  UsageError "an argument after --version" "--version takes no other arguments" --version --bogus
  UsageError "an argument after --help" "--help takes no other arguments" --help extra
  UsageError "a scene out of range" "--scene takes a scene number from 1 to 3, not '4'" --scene 4
  UsageError "a speed without its factor" "--speed needs a factor from 0.1 to 4" --scene 2 --speed
  # A long argument is cut in the line, a control character shown as '?'.
  UsageError "a speed of 120,000 digits" "--speed takes a factor from 0.1 to 4, not '$(printf '7%.0s' $(seq 60))…'" \
    --speed "$(head -c 120000 /dev/zero | tr '\0' 7)"
  [ "$(head -n 1 "$Work/err" | wc -c)" -lt 200 ] || Fail "a speed of 120,000 digits: a line of $(head -n 1 "$Work/err" | wc -c) bytes"
  UsageError "an argument with DEL, ESC and C1" "unknown argument 'a?b?]0;c?d?'" "$(printf 'a\177b\033]0;c\302\233d\233')"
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
Usage="Usage: orbits [--scene N] [--speed F] [--guides]"

Mute() {
  # An X display that takes the connection and never answers, or answers with junk:
  # after a few seconds one line names it, and the status is 1. Its socket is one
  # of the numbered displays', on a number no server has (its lock file taken).
  local Number
  for Number in $(seq 900 999); do
    [ -e "/tmp/.X11-unix/X$Number" ] && continue
    (set -C; echo "$$" >"/tmp/.X$Number-lock") 2>/dev/null && break
  done
  MuteLock="/tmp/.X$Number-lock" MuteSocket="/tmp/.X11-unix/X$Number"
  trap 'kill "$MutePid" 2>/dev/null; rm -f "$MuteSocket" "$MuteLock"; Cleanup' EXIT
  mkdir -p /tmp/.X11-unix
  for Answer in none junk; do
    rm -f "$MuteSocket"
    "$Probe" mute "$MuteSocket" ${Answer/none/} &
    MutePid=$!
    Until '[ -S "$MuteSocket" ]' || Fail "xprobe did not listen"
    Run "a display that answers $Answer" 1 "^orbits: cannot open the display \":$Number\": it has not answered for 10 seconds" \
      env DISPLAY=":$Number" timeout 60 "$Program"
    kill "$MutePid"
    wait "$MutePid" 2>/dev/null
  done
}

Memory() {
  # Under a tight limit on memory (ulimit -v), from where the libraries load to
  # where the window opens: one line of the program's own on what it lacked and
  # status 1, the terminal restored, or the window. Never a crash, and never a
  # message that blames the screen. The loader's own refusal (status 127) comes
  # before the program runs.
  StartServer
  local Limit Status Real=$Program
  for Limit in $(seq 20000 2000 44000); do
    printf '#!/bin/sh\nulimit -v %s && exec "%s"\n' "$Limit" "$Real" >"$Work/limited"
    chmod +x "$Work/limited"
    Program=$Work/limited
    LaunchOnTerminal
    Program=$Real
    # shellcheck disable=SC2016
    Until '! kill -0 "$TermPid" 2>/dev/null || xdotool search --onlyvisible --name "^Motion of planets and comets$" >/dev/null' ||
      Fail "at $Limit kB, neither a window nor an end"
    if kill -0 "$TermPid" 2>/dev/null; then
      WaitForWindow
      "$Probe" close "$Window"
      ExpectExit 0 "at $Limit kB"
    else
      wait "$TermPid"
      Status=$?
      TermPid=""
      case $Status in
        127) ;;
        1) [ "$(wc -l <"$Work/err")" = 1 ] && grep -Eq "^orbits: (not enough memory|cannot start a thread)" "$Work/err" ||
          Fail "at $Limit kB, standard error says: $(cat "$Work/err")" ;;
        *) Fail "at $Limit kB: exit status $Status: $(cat "$Work/err")" ;;
      esac
    fi
    case $(Screens) in
      "" | "enter leave ") ;;
      *) Fail "at $Limit kB, the terminal's screens were: $(Screens)" ;;
    esac
  done
}

Authority() {
  # An X server that wants an authority, the client without it: the program's one
  # line names it, and Xlib's own lines are not shown.
  local Cookie
  Cookie=$(mcookie)
  xauth -f "$Work/server-authority" add :0 . "$Cookie" 2>/dev/null
  StartServer 24 -auth "$Work/server-authority"
  Run "without the server's authority" 1 "^orbits: cannot open the display \"$DISPLAY\": .*authority.*XAUTHORITY" \
    env XAUTHORITY="$Work/none" "$Program"
  # With it, the window opens.
  xauth -f "$Work/authority" add "$DISPLAY" . "$Cookie" 2>/dev/null
  export XAUTHORITY="$Work/authority"
  StartProgram
  "$Probe" close "$Window"
  ExpectExit 0 "with the server's authority"
}

XLost() {
  # Gone in each state, the server takes the window with it: the terminal comes
  # back from its alternate screen, and then one line says what happened.
  for State in title orbit pause break; do
    StartServer
    StartOnTerminal
    EnterState "$State"
    StopServer
    ExpectExit 1 "in the $State state"
    ExpectTerminal "in the $State state" "$Entered$Left"
    [ "$(cat "$Work/err")" = "orbits: lost the connection to the display" ] ||
      Fail "in the $State state: standard error says '$(cat "$Work/err")'"
  done
}

XError() {
  # Another program destroys the window: the program ends as when the server goes,
  # the terminal restored, one line of its own, status 1. Waiting for a key it has
  # nothing to draw, and learns it when the window is unmapped.
  StartServer
  for State in title orbit; do
    StartOnTerminal
    EnterState "$State"
    xdotool windowclose "$Window"
    ExpectExit 1 "destroyed in the $State state"
    ExpectTerminal "destroyed in the $State state" "$Entered$Left"
    [ "$(cat "$Work/err")" = "orbits: the window was destroyed by another program" ] ||
      Fail "destroyed in the $State state: standard error says '$(cat "$Work/err")'"
  done
}

# Delivered PID NUMBER: waits until signal NUMBER sent to process PID is no longer
# pending, that is, its handler has run.
NotPending() {
  local Pending
  Pending=$(sed -n 's/^ShdPnd:\t*//p' "/proc/$1/status" 2>/dev/null)
  [ -z "$Pending" ] || [ $((0x$Pending >> ($2 - 1) & 1)) = 0 ]
}
Delivered() { Until "NotPending $1 $2" || Fail "signal $2 was not delivered"; }

Hung() {
  # An end signal while the X server hangs (stopped here) ends the program all the
  # same: the terminal restored, the signal's status. A second one, which comes
  # while the program ends on the first, does not change the status: the first
  # is why it ends.
  for Setting in title:TERM orbit:TERM orbit:TERM,INT; do
    local State=${Setting%:*} Signals=${Setting#*:}
    StartServer
    StartOnTerminal
    EnterState "$State"
    kill -STOP "$ServerPid"
    kill -TERM "$ProgramPid"
    if [ "$Signals" = TERM,INT ]; then
      Delivered "$ProgramPid" 15
      kill -INT "$ProgramPid" 2>/dev/null
    fi
    ExpectExit 143 "SIG$Signals, the server hung in the $State state"
    ExpectTerminal "SIG$Signals, the server hung in the $State state" "$Entered$Left"
    StopServer
  done
  # The same while the program is still connecting to a server that hangs (it has
  # its socket, and waits for the server's answer).
  StartServer
  kill -STOP "$ServerPid"
  LaunchOnTerminal
  Until 'ProgramPid=$(ChildOf "$TermPid"); [ -n "$ProgramPid" ] && ls -l "/proc/$ProgramPid/fd" 2>/dev/null | grep -q "socket:"' ||
    Fail "the program opened no connection to the server"
  kill -TERM "$ProgramPid"
  ExpectExit 143 "SIGTERM while connecting to a server that hangs"
  ExpectTerminal "SIGTERM while connecting to a server that hangs" "$Entered$Left"
  kill -CONT "$ServerPid"
  StopServer
}

Burst() {
  # A burst of key events far beyond the type-ahead is read and dropped: the
  # program answers a close after it, and its memory stays near its usual 15 MB
  # (read once the server has sent the whole burst: a program that keeps the
  # events has grown by then). The same with the pointer moving over the window
  # all through the burst, whose events are put back whole.
  StartServer
  for Setting in title: orbit: orbit:moving; do
    local State=${Setting%:*} Moving=${Setting#*:}
    StartProgram
    EnterState "$State"
    # shellcheck disable=SC2086
    "$Probe" burst 100000 $Moving || Fail "xprobe could not send the burst"
    local Peak
    Peak=$(sed -n 's/^VmHWM: *\([0-9]*\) kB/\1/p' "/proc/$ProgramPid/status")
    [ "${Peak:-0}" -le 30000 ] || Fail "after a burst in the $State state: $Peak kB at most"
    "$Probe" close "$Window"
    ExpectExit 0 "after a burst in the $State state${Moving:+, the pointer moving}"
  done
}

AltEnterBurst() {
  # Alt+Enter is no key, however fast it comes: a thousand, typed as fast as the
  # server takes them, leave the title waiting (the window's resize after them
  # shows that they were read), and the program answers a close.
  StartServer
  StartProgram
  # shellcheck disable=SC2046
  xdotool key --delay 0 $(printf 'alt+Return %.0s' $(seq 1000))
  local Geometry
  Geometry=$(xdotool windowsize --sync "$Window" 1000 600 && xdotool getwindowgeometry --shell "$Window") ||
    Fail "the window went during a burst of Alt+Enter"
  eval "$Geometry"
  WaitForPlace "$((X + 100)) $Y 800 600"
  Expect "the title, after a burst of Alt+Enter" 200 168 423 181 "0 13"
  "$Probe" close "$Window"
  ExpectExit 0 "after a burst of Alt+Enter"
}

QueuedWhileStopped() {
  # Keys typed and the pointer moved over the window while the program is stopped
  # wait for it, with its window's other events among them, here a close: once
  # continued it drops the surplus keys, loses and damages none of the others, and
  # the close ends it. The same in the break's wait for a key, which they end.
  StartServer
  for State in title orbit break; do
    StartProgram
    EnterState "$State"
    [ "$State" = break ] && WaitAsleep "the break's wait for a key"
    kill -STOP "$ProgramPid"
    Until '[ "$(ProcessState "$ProgramPid")" = T ]' || Fail "SIGSTOP did not stop the program"
    "$Probe" burst 300 moving || Fail "xprobe could not send the burst"
    [ "$State" = break ] || "$Probe" close "$Window"
    kill -CONT "$ProgramPid"
    ExpectExit 0 "after keys and motion queued while stopped in the $State state"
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
    ExpectExit "${Signal#*:}" "ended by SIG${Signal%:*}"
    ExpectTerminal "ended by SIG${Signal%:*}" "$Entered$Left"
  done
}

Ignored() {
  # Signals that the program was started with ignored (nohup, a job of a shell
  # without job control) stay ignored: the program goes on, and a close ends it.
  StartServer
  StartProgram --ignore-signal=HUP,INT,TERM
  for Signal in HUP INT TERM; do kill -s "$Signal" "$ProgramPid"; done
  xdotool key space
  WaitFor "the first caption, after ignored signals" 112 98 463 153 "0 7"
  "$Probe" close "$Window"
  ExpectExit 0 "with HUP, INT and TERM ignored"
}

# RunJob STEP...: the program in a shell with job control (sh, or JobShell), on a
# terminal, taken through the STEPs: & (the first: started in the background),
# stop (Ctrl+Z), bg and fg. After each the terminal must have seen the screens
# that the program's place calls for: its own whenever it is in the foreground,
# the shell's while it is stopped, and none of its switches in the background.
# Then a key, and a close.
RunJob() {
  local Script="'$Program' 2>'$Work/err'" Go=0 Step Screens="enter " Where="in ${JobShell:-sh}, $*"
  if [ "$1" = "&" ]; then
    Script+=" &"$'\n'"echo \$! >'$Work/pid'" Screens=""
    shift
  fi
  for Step; do
    [ "$Step" = stop ] && continue
    Go=$((Go + 1))
    Script+=$'\n'"while [ ! -e '$Work/go$Go' ]; do sleep 0.05; done"$'\n'"$Step"
  done
  rm -f "$Work"/go* "$Work/pid"
  StartInShell "$Where" <<<"$Script"$'\n'"echo \$? >'$Work/status'"
  if [ -e "$Work/pid" ]; then ProgramPid=$(cat "$Work/pid"); else ProgramPid=$(ChildOf "$(ChildOf "$TermPid")"); fi
  WaitFor "the title, $Where" 200 168 423 181 "0 13"
  Go=0
  for Step; do
    case $Step in
      stop)
        kill -TSTP "$ProgramPid"
        Until '[ "$(ProcessState "$ProgramPid")" = T ]' || Fail "Ctrl+Z did not stop the program, $Where"
        Screens+="leave "
        ;;
      bg)
        Go=$((Go + 1))
        touch "$Work/go$Go"
        Until '[ "$(ProcessState "$ProgramPid")" != T ]' || Fail "bg did not continue the program, $Where"
        ;;
      fg)
        Go=$((Go + 1))
        touch "$Work/go$Go"
        Screens+="enter "
        ;;
    esac
    Until '[ "$(Screens)" = "$Screens" ]' ||
      Fail "after $Step, $Where, the terminal's screens were: '$(Screens)', not '$Screens'"
  done
  xdotool key space
  WaitFor "the first caption, $Where" 112 98 463 153 "0 7"
  "$Probe" close "$Window"
  ExpectExit 0 "$Where"
  [ "$(cat "$Work/status")" = 0 ] || Fail "$Where: exit status $(cat "$Work/status")"
  [ "$(Screens)" = "${Screens}leave " ] || Fail "$Where, at the end, the terminal's screens were: $(Screens)"
}

Stop() {
  # Ctrl+Z in a shell with job control: while the program is stopped the terminal
  # shows the shell's screen; after fg the program takes its own back and goes on.
  # And so a second time.
  StartServer
  RunJob stop fg stop fg
}

BackAndFore() {
  # Each time the program comes to the foreground it takes its screen, in the
  # background it leaves the terminal alone: started with &, then fg; and Ctrl+Z,
  # bg, fg, Ctrl+Z, fg. In sh and in bash, whose fg of a running job sends no
  # signal.
  StartServer
  for JobShell in sh bash; do
    RunJob "&" fg
    RunJob stop bg fg stop fg
  done
}

DumbTerminal() {
  # Where the terminal cannot take escape sequences, the program writes none.
  StartServer
  for Term in TERM=dumb TERM= -uTERM; do
    StartOnTerminal "$Term"
    "$Probe" close "$Window"
    ExpectExit 0 "with $Term"
    ExpectTerminal "with $Term" ""
  done
}

Background() {
  # Started in the background of a shell with job control, the program leaves the
  # terminal alone: with stty tostop a write would stop it before its window opens.
  StartServer
  StartInShell "the program was stopped, or wrote to the terminal" <<SHELL
stty tostop
'$Program' 2>'$Work/err' &
echo \$! >'$Work/pid'
wait \$!
echo \$? >'$Work/status'
SHELL
  ProgramPid=$(cat "$Work/pid")
  WaitFor "the title" 200 168 423 181 "0 13"
  "$Probe" close "$Window"
  ExpectExit 0 "in the background"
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
    WaitForWindow "with $Closed closed"
    WaitFor "the title" 200 168 423 181 "0 13"
    [ "$(readlink "/proc/$ProgramPid/fd/$Closed")" = /dev/null ] ||
      Fail "with $Closed closed: descriptor $Closed is $(readlink "/proc/$ProgramPid/fd/$Closed")"
    StopServer
    ExpectExit 1 "with $Closed closed, when the server went"
  done  # So few descriptors allowed that the connections do not fit: the line says so,
  # and not that the server is not running.
  StartServer
  for Most in 5 6; do
    Run "with ulimit -n $Most" 1 "^orbits: cannot open the display \"$DISPLAY\": .*(ulimit -n)" \
      sh -c 'ulimit -n "$1" && exec "$0"' "$Program" "$Most"
  done
}

Depths() {
  # Screens of the depths X offers: the picture where SDL can draw it, else one line
  # that names the depth and status 1, never a window that stays black.
  for Depth in 8 24 30; do
    StartServer "$Depth"
    case $Depth in
      8 | 30)
        Run "at depth $Depth" 1 "on a screen of depth $Depth" timeout 20 "$Program"
        ;;
      *)
        StartProgram
        "$Probe" close "$Window"
        ExpectExit 0 "at depth $Depth"
        ;;
    esac
    StopServer
  done
}

NoManager() {
  # With no window manager, full screen is asked for and nothing happens to the
  # window: the picture stays laid out for the window's real size, not the screen's.
  # A key after each toggle shows that the program has gone past it: the events
  # are taken in order.
  StartServer
  StartProgram
  eval "$(xdotool getwindowgeometry --shell "$Window")"
  WaitForPlace "$X $Y 1280 960"
  xdotool key alt+Return space
  WaitFor "the first caption, after full screen on" 112 98 463 153 "0 7"
  WaitForPlace "$X $Y 1280 960"
  xdotool key alt+Return space
  WaitFor "the trail, after full screen off" 80 7 537 257 "0 11 14"
  WaitForPlace "$X $Y 1280 960"
  "$Probe" close "$Window"
  ExpectExit 0
}

Messages() {
  # Without a display: one line of the program's own, saying what to check, and
  # nothing from the libraries it tried. Where a console display could really be
  # opened there would be one.
  ls /dev/dri/card* >/dev/null 2>&1 && { echo "skipped: this machine has a console display"; exit 77; }
  local Unset="-u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER"
  # shellcheck disable=SC2086
  {
    Run "no display" 1 "no display.*DISPLAY is not set" env $Unset "$Program"
    Run "a Wayland display without its folder" 1 "Wayland display \"nothing\".*XDG_RUNTIME_DIR" \
      env $Unset WAYLAND_DISPLAY=nothing "$Program"
    Run "an X display that is not there" 1 'cannot open the display ":65000".*X server' \
      env $Unset DISPLAY=:65000 "$Program"
    # The variable set names the display; a control character in it, C1 too, is '?'.
    Run "a Wayland connection given" 1 "cannot open the Wayland connection WAYLAND_SOCKET=99: .*WAYLAND_SOCKET" \
      env $Unset WAYLAND_SOCKET=99 "$Program"
    Run "a display named with ESC, BEL and C1" 1 'cannot open the display "?]0;x?a?31m?b:1": ' \
      env $Unset DISPLAY="$(printf '\033]0;x\007a\302\23331m\233b'):1" "$Program"
    Run "a Wayland display named with ESC" 1 'cannot open the Wayland display "?\[2J?\[31m"' \
      env $Unset WAYLAND_DISPLAY="$(printf '\033[2J\302\233[31m')" "$Program"
    Run "a display driver named with ESC" 1 'no display to open the window on (.*?\]0;x?' \
      env $Unset SDL_VIDEODRIVER="$(printf '\033]0;x\007')" "$Program"
  }
}

case $Case in
  commandline) CommandLine ;;
  ignored) Ignored ;;
  stop) Stop ;;
  backandfore) BackAndFore ;;
  mute) Mute ;;
  memory) Memory ;;
  authority) Authority ;;
  xerror) XError ;;
  hung) Hung ;;
  burst) Burst ;;
  queuedwhilestopped) QueuedWhileStopped ;;
  altenterburst) AltEnterBurst ;;
  messages) Messages ;;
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
