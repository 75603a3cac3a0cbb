#!/usr/bin/env bash
# The real program end to end, in an X server of its own: typed at with xdotool,
# seen through screen dumps (xwd) the way a user sees it.
# Usage: window.sh CASE PROGRAM XPROBE, with CASE one of:
#   frame break breaklate close signals fullscreen expose terminal arguments lesson speed
set -u
Case=$1 Program=$2 Probe=$3
. "$(dirname "$0")/common.sh"

Frame() {
  StartServer
  StartProgram
  WaitForPlace "1280 960" 3,4
  WaitFor "the surround above" 0 0 639 5 "9"
  WaitFor "the surround below" 0 259 639 265 "9"
  WaitFor "the surround at the bottom" 0 280 639 349 "9"
  WaitFor "the surround left" 0 0 78 349 "9"
  WaitFor "the surround right" 539 0 639 349 "9"
  WaitFor "the border's left side" 79 6 79 258 "14"
  WaitFor "the border's right side" 538 6 538 258 "14"
  WaitFor "the border's top" 79 6 538 6 "14"
  WaitFor "the border's bottom" 79 258 538 258 "14"
  WaitFor "the book's title" 240 42 375 55 "0 14"

  # Any key ends the title wait: the first caption replaces the title.
  xdotool key space
  WaitFor "the first caption" 112 98 463 153 "0 7"
  WaitFor "the title, cleared" 200 168 423 181 "0"
  WaitFor "the prompt line" 96 266 519 279 "0 7"

  # Shift alone and a dropped combination are no keys: the caption stays.
  xdotool key shift ctrl+Up
  sleep 0.5
  WaitFor "the caption, still waiting" 112 98 463 153 "0 7"

  # Keypad End, sent by its keycode (Num Lock off), is a key: the orbit starts.
  xdotool key 87
  WaitFor "the Sun" 420 130 426 134 "14"
  WaitFor "the trail" 80 7 537 257 "0 11 14"

  xdotool key n
  WaitFor "the second caption" 80 7 537 257 "0 7"

  # A wider window keeps the picture 4:3, as high as the window, centred between
  # black bars; a taller one keeps it as wide as the window, with bars above and below.
  xdotool windowsize --sync "$Window" 1000 600
  eval "$(xdotool getwindowgeometry --shell "$Window")"
  WaitForPlace "$((X + 100)) $Y 800 600"
  WaitFor "the caption, redrawn" 112 98 463 153 "0 7"
  WaitForScreen "the bar on the left" "$X" "$Y" $((X + 99)) $((Y + 599)) "0"
  WaitForScreen "the bar on the right" $((X + 900)) "$Y" $((X + 999)) $((Y + 599)) "0"
  xdotool windowsize --sync "$Window" 600 1000
  eval "$(xdotool getwindowgeometry --shell "$Window")"
  WaitForPlace "$X $((Y + 275)) 600 450"
  WaitFor "the caption, redrawn" 112 98 463 153 "0 7"
  WaitForScreen "the bar above" "$X" "$Y" $((X + 599)) $((Y + 274)) "0"
  WaitForScreen "the bar below" "$X" $((Y + 725)) $((X + 599)) $((Y + 999)) "0"

  [ -s "$Work/out" ] && Fail "wrote to standard output, which is not a terminal"
  "$Probe" close "$Window"
  ExpectExit 0
}

Expose() {
  # A window uncovered while the program waits for a key is shown again whole: in
  # the title, and in a caption after the trail (the last thing shown is not all).
  StartServer
  StartProgram
  local State
  for State in title caption; do
    [ "$State" = caption ] && { StartOrbit; xdotool key n; WaitFor "the second caption" 80 7 537 257 "0 7"; }
    WaitAsleep "the $State"
    Capture
    local Whole
    Whole=$(Colours 0 0 639 349)
    "$Probe" cover "$Window" || Fail "could not cover the window"
    WaitFor "the $State, uncovered" 0 0 639 349 "$Whole"
  done
  "$Probe" close "$Window"
  ExpectExit 0
}

Milliseconds() { echo $(($(date +%s%N) / 1000000)); }

Break() {
  StartServer
  # A key typed within the short pause after the message is discarded: the program
  # still waits, and one more key ends it. The key must come within the pause, so
  # the message is looked for without a rest between captures, and the time from
  # the last look that did not see it to the key is measured. On a machine too busy
  # to type that soon a key that ends the program proves nothing: try again.
  local Attempt Since Typed
  for Attempt in 1 2 3; do
    StartProgram
    Since=$(Milliseconds)
    xdotool key ctrl+Pause
    for _ in $(seq 300); do
      local Looked
      Looked=$(Milliseconds)
      Capture
      [ "$(Colours 0 196 247 209)" = "0 13" ] && break
      Since=$Looked
    done
    xdotool key x
    Typed=$(($(Milliseconds) - Since))
    # The messages start at the text cursor, row 14, just below the title.
    Expect "*Break*" 0 182 55 195 "0 13"
    Expect "Hit any key to return to system" 0 196 247 209 "0 13"
    sleep 1
    kill -0 "$ProgramPid" 2>/dev/null && break
    [ "$Typed" -lt 400 ] && Fail "a key typed ${Typed} ms after the message ended the program"
    echo "the key came ${Typed} ms after the message, perhaps after the pause: again"
    wait "$ProgramPid"
    ProgramPid=""
    [ "$Attempt" = 3 ] && { echo "skipped: too busy to type within the pause"; exit 77; }
  done
  WaitFor "the message, still waiting" 0 196 247 209 "0 13"
  xdotool key y
  ExpectExit 0
  [ -s "$Work/out" ] && Fail "wrote to standard output, which is not a terminal"
  [ -s "$Work/err" ] && Fail "wrote to standard error"
  return 0
}

# In a wait with a time limit (poll or ppoll with a timeout), as in the break's pause.
InTimedWait() {
  local Call
  read -r -a Call <"/proc/$ProgramPid/syscall" 2>/dev/null || return 1
  case ${Call[0]} in
    7) [ "${Call[3]}" != 0xffffffff ] ;;   # poll on x86-64
    271 | 73) [ "${Call[3]}" != 0x0 ] ;;    # ppoll on x86-64 and arm64
    *) return 1 ;;
  esac
}

BreakLate() {
  # A key typed within the pause after the break's message is of the pause, though
  # the program reads it only after the pause's time (stopped here, as a busy
  # machine may hold it): it is discarded, and the program waits for the next.
  # Stopped anywhere but in the pause's wait, it proves nothing: try again.
  StartServer
  local Attempt
  for Attempt in 1 2 3; do
    StartProgram
    xdotool key ctrl+Pause
    WaitFor "the break's prompt" 0 196 247 209 "0 13"
    kill -STOP "$ProgramPid"
    Until '[ "$(ProcessState "$ProgramPid")" = T ]' || Fail "SIGSTOP did not stop the program"
    InTimedWait && break
    echo "stopped outside the pause: again"
    kill -KILL "$ProgramPid"
    wait "$ProgramPid"
    ProgramPid=""
    [ "$Attempt" = 3 ] && { echo "skipped: could not stop the program within the pause"; exit 77; }
  done
  "$Probe" burst 1 || Fail "xprobe could not send the key"
  sleep 0.6 # the pause's half second runs out while the program is stopped
  kill -CONT "$ProgramPid"
  WaitAsleep "the wait for a key after the pause"
  WaitFor "the prompt, still waiting" 0 196 247 209 "0 13"
  xdotool key y
  ExpectExit 0
}

Close() {
  StartServer
  for State in title orbit pause break; do
    StartProgram
    EnterState "$State"
    "$Probe" close "$Window" || Fail "could not send the close request"
    ExpectExit 0 "in the $State state"
  done
}

Signals() {
  StartServer
  for Signal in TERM:143 INT:130 HUP:129; do
    StartProgram
    StartOrbit
    kill -s "${Signal%:*}" "$ProgramPid"
    ExpectExit "${Signal#*:}"
  done
}

FullScreen() {
  # Full screen is the window manager's business: this needs one (openbox).
  command -v openbox >/dev/null || { echo "skipped: openbox is not installed"; exit 77; }
  StartServer
  openbox >"$Work/manager.log" 2>&1 &
  ManagerPid=$!
  Until '"$Probe" manager' || Fail "openbox did not start: $(cat "$Work/manager.log")"
  StartProgram
  xdotool key alt+Return
  WaitForPlace "240 0 1440 1080"
  # Alt+Enter is not a key: the title is still waiting.
  WaitFor "the title, still waiting" 200 168 423 181 "0 13"
  xdotool key alt+Return
  WaitForPlace "1280 960" 3,4
  xdotool key space
  WaitFor "the first caption" 112 98 463 153 "0 7"
  "$Probe" close "$Window"
  ExpectExit 0
}

Terminal() {
  # On a terminal (a pseudo-terminal from script) the program switches to the
  # alternate screen, cleared, and back at the end, however it ends.
  StartServer
  for Ending in close TERM:143 INT:130; do
    StartOnTerminal
    if [ "$Ending" = close ]; then
      "$Probe" close "$Window"
    else
      kill -s "${Ending%:*}" "$ProgramPid"
    fi
    local Expected=${Ending#*:}
    [ "$Ending" = close ] && Expected=0
    ExpectExit "$Expected" "ended by ${Ending%:*}"
    ExpectTerminal "ended by ${Ending%:*}" "$Entered$Left"
  done
}

Arguments() {
  # An argument the program does not know is a usage error, said in one line and
  # the usage, before any window or terminal is touched.
  local Argument
  for Argument in --bogus -x stray ""; do
    env -u DISPLAY "$Program" "$Argument" >"$Work/out" 2>"$Work/err"
    local Status=$?
    [ "$Status" = 2 ] || Fail "argument '$Argument': exit status $Status, expected 2"
    [ "$(wc -l <"$Work/err")" = 2 ] && grep -q "^Usage: orbits" "$Work/err" ||
      Fail "argument '$Argument': expected a line and the usage on standard error"
    [ -s "$Work/out" ] && Fail "argument '$Argument': wrote to standard output"
  done
  return 0
}

Lesson() {
  # Started at scene 3, slowed down: its caption is the first screen (the only
  # one of four rows), the title never shows, and the credits follow the scene.
  StartServer
  "$Program" --scene 3 --speed 0.25 >"$Work/out" 2>"$Work/err" &
  ProgramPid=$!
  WaitForWindow
  xdotool windowfocus --sync "$Window"
  WaitFor "the third caption's last two rows" 112 126 463 153 "0 7"
  Expect "no title" 200 168 423 181 "0"
  xdotool key space
  WaitFor "the swept area" 80 7 537 257 "0 11 12 14"
  xdotool key n
  WaitFor "the credits' book title" 152 42 287 55 "0 14"
  xdotool key space
  ExpectExit 0
}

Speed() {
  # At a quarter of the speed the orbit is traced a quarter as fast: scene 1's body
  # reaches the left of its orbit (x 250 to 275) after some 4,000 steps, 3.2 s at
  # 1,250 steps a second (0.8 s at the normal speed). A look taken within 2.5 s of
  # the key that starts the orbit must not see it there yet, however late the
  # program started: a busy machine only holds it back. The look must come after
  # 1.2 s to show anything: too busy to look then, try again.
  StartServer
  local Attempt Start Looked Seen
  for Attempt in 1 2 3; do
    "$Program" --scene 1 --speed 0.25 >"$Work/out" 2>"$Work/err" &
    ProgramPid=$!
    WaitForWindow
    xdotool windowfocus --sync "$Window"
    WaitFor "the first caption" 112 98 463 153 "0 7"
    xdotool key space
    Start=$(Milliseconds) Seen=""
    while Looked=$(($(Milliseconds) - Start)); [ "$Looked" -lt 1200 ]; do sleep 0.05; done
    Capture
    Looked=$(($(Milliseconds) - Start))
    Seen=$(Colours 250 60 275 205)
    [ "$Looked" -le 2500 ] && break
    echo "the look came ${Looked} ms after the key: again"
    kill "$ProgramPid"
    wait "$ProgramPid"
    ProgramPid=""
    [ "$Attempt" = 3 ] && { echo "skipped: too busy to look in time"; exit 77; }
  done
  [ "$Seen" = 0 ] || Fail "at a quarter of the speed the orbit reached the left ${Looked} ms after the key"
  WaitFor "the orbit's left, later" 250 60 275 205 "0 11"
  "$Probe" close "$Window"
  ExpectExit 0
}

case $Case in
  speed) Speed ;;
  breaklate) BreakLate ;;
  frame) Frame ;;
  break) Break ;;
  close) Close ;;
  signals) Signals ;;
  fullscreen) FullScreen ;;
  expose) Expose ;;
  terminal) Terminal ;;
  arguments) Arguments ;;
  lesson) Lesson ;;
  *) Fail "unknown case" ;;
esac
echo "ok ($Case)"
