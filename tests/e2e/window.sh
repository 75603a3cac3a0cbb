#!/usr/bin/env bash
# The real program end to end, in an X server of its own: typed at with xdotool,
# seen through screen dumps (xwd) the way a user sees it.
# Usage: window.sh CASE PROGRAM XPROBE, with CASE one of:
#   frame break close signals nodisplay fullscreen terminal
set -u
Case=$1 Program=$2 Probe=$3
. "$(dirname "$0")/common.sh"

Frame() {
  StartServer
  StartProgram
  WaitForPlace "1280 960" 3,4
  Expect "the surround above" 0 0 639 5 "9"
  Expect "the surround below" 0 259 639 265 "9"
  Expect "the surround at the bottom" 0 280 639 349 "9"
  Expect "the surround left" 0 0 78 349 "9"
  Expect "the surround right" 539 0 639 349 "9"
  Expect "the border's left side" 79 6 79 258 "14"
  Expect "the border's right side" 538 6 538 258 "14"
  Expect "the border's top" 79 6 538 6 "14"
  Expect "the border's bottom" 79 258 538 258 "14"
  Expect "the book's title" 240 42 375 55 "0 14"

  # Any key ends the title wait: the first caption replaces the title.
  xdotool key space
  WaitFor "the first caption" 112 98 463 153 "0 7"
  Expect "the title, cleared" 200 168 423 181 "0"
  Expect "the prompt line" 96 266 519 279 "0 7"

  # Shift alone and a dropped combination are no keys: the caption stays.
  xdotool key shift ctrl+Up
  sleep 0.5
  Capture
  Expect "the caption, still waiting" 112 98 463 153 "0 7"

  # Keypad End, sent by its keycode (Num Lock off), is a key: the orbit starts.
  xdotool key 87
  WaitFor "the Sun" 420 130 426 134 "14"
  WaitFor "the trail" 80 7 537 257 "0 11 14"

  xdotool key n
  WaitFor "the second caption" 80 7 537 257 "0 7"

  # A wider window keeps the picture 4:3, as high as the window, centred.
  xdotool windowsize --sync "$Window" 1000 600
  eval "$(xdotool getwindowgeometry --shell "$Window")"
  WaitForPlace "$((X + 100)) $Y 800 600"
  Expect "the caption, redrawn" 112 98 463 153 "0 7"

  [ -s "$Work/out" ] && Fail "wrote to standard output, which is not a terminal"
  "$Probe" close "$Window"
  ExpectExit 0
}

Break() {
  StartServer
  StartProgram
  xdotool key ctrl+Pause
  # The messages start at the text cursor, row 14, just below the title.
  WaitFor "*Break*" 0 182 55 195 "0 13"
  WaitFor "Hit any key to return to system" 0 196 247 209 "0 13"
  # Keys typed during the short pause after the message are discarded.
  sleep 1
  xdotool key x
  ExpectExit 0
  [ -s "$Work/out" ] && Fail "wrote to standard output, which is not a terminal"
  [ -s "$Work/err" ] && Fail "wrote to standard error"
  return 0
}

Close() {
  StartServer
  for State in title orbit pause break; do
    StartProgram
    case $State in
      orbit) StartOrbit ;;
      pause) StartOrbit; xdotool key Pause; sleep 0.3 ;;
      break) xdotool key ctrl+Pause; WaitFor "*Break*" 0 182 55 195 "0 13" ;;
    esac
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
  sleep 0.5
  StartProgram
  xdotool key alt+Return
  WaitForPlace "240 0 1440 1080"
  # Alt+Enter is not a key: the title is still waiting.
  Expect "the title, still waiting" 200 168 423 181 "0 13"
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
  for Ending in close TERM INT; do
    # script runs the command through $SHELL, which need not exec it: exec it
    # here, so that the signal reaches the program and not a shell around it.
    local Quoted="'${Program//\'/\'\\\'\'}'"
    script -qefc "exec $Quoted" "$Work/typescript" </dev/null >/dev/null 2>&1 &
    local Script=$!
    Window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Motion of planets and comets$' | head -n 1)
    [ -n "$Window" ] || Fail "no window appeared"
    xdotool windowfocus --sync "$Window"
    WaitFor "the title" 200 168 423 181 "0 13"
    if [ "$Ending" = close ]; then
      "$Probe" close "$Window"
    else
      kill -s "$Ending" "$(ChildOf "$Script")"
    fi
    wait "$Script"
    local Status=$? Expected=0
    [ "$Ending" = TERM ] && Expected=143
    [ "$Ending" = INT ] && Expected=130
    [ "$Status" = "$Expected" ] || Fail "ended by $Ending: status $Status, expected $Expected"
    # What the program wrote, between the lines that script adds at the start and the end.
    local Output
    Output=$(sed '1d;$d' "$Work/typescript" | tr -d '\n')
    [ "$Output" = "$(printf '\033[?1049h\033[H\033[2J\033[?1049l')" ] ||
      Fail "ended by $Ending: the terminal saw '$(printf %s "$Output" | od -An -c)', not the alternate screen cleared and left"
  done
}

NoDisplay() {
  # Where a console display could really be opened this would not be "no display".
  ls /dev/dri/card* >/dev/null 2>&1 && { echo "skipped: this machine has a console display"; exit 77; }
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "$Program" >"$Work/out" 2>"$Work/err"
  local Status=$?
  [ "$Status" = 1 ] || Fail "exit status $Status, expected 1"
  [ "$(wc -l <"$Work/err")" = 1 ] || Fail "expected one line on standard error"
  grep -q "no display" "$Work/err" || Fail "the message does not say there is no display"
  [ -s "$Work/out" ] && Fail "wrote to standard output"
  return 0
}

case $Case in
  frame) Frame ;;
  break) Break ;;
  close) Close ;;
  signals) Signals ;;
  nodisplay) NoDisplay ;;
  fullscreen) FullScreen ;;
  terminal) Terminal ;;
  *) Fail "unknown case" ;;
esac
echo "ok ($Case)"
