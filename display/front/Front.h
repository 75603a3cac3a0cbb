#pragma once
// The contract between the display and keyboard services and a front: whatever
// shows the picture and reads the keyboard (the SDL window in sdl/, the web page's
// canvas in web/, the scripted headless front of the tests in headless/). Each
// front defines the Front functions below once; exactly one front is linked into
// a program. A front calls nothing of the services but what this header declares
// or includes, and may build on the helpers listed at the end. It is a library in
// a folder of its own here, orbits_front_<folder>, linked with orbits_front; the
// CMake variable ORBITS_FRONT names the folder of the program's front. A new front
// starts from a copy of template/, the smallest front that runs the program.
//
// The program is one thread, and the services call a front only from within an
// operation of Display.h. A front delivers keys and requests from within those
// calls (never from a signal handler or another thread), and the services act on
// them before their next operation.
#include <string_view>

#include "Palette.h"
#include "Picture.h"

// ---- What a front defines, in the order a run calls them

// Once, at the start (ClearTextScreen, before FrontOpen): leaves the character
// screen of the start for a blank one, as a desktop front's terminal does (see
// Terminal.h). May do nothing.
void FrontClearTextScreen();

// Once, before the first picture (SetGraphicsMode); a second call does nothing.
// Takes the screen for the picture; when there is none it says so on standard
// error, closes what it opened and ends the process with status 1 (it does not
// return then). When it returns, the services blank the picture and mark all of
// it dirty.
void FrontOpen();

// Often: before a service operation once in every 256 (or at the count that
// PumpAfterOperations asked for). Reads whatever events are pending, without
// waiting, and delivers their keys and requests. A long drawing runs through
// here without a key poll, so this is where a front that must present at its own
// pace does so (PaceShowIfDue). It must be cheap when nothing is pending: a
// clock read and a comparison, not a system call each time.
void FrontPump();

// Once in every key poll (PollKey), before the poll takes its key; in an orbit
// scene once a pass, thousands of times a second, so it must be cheap. The poll
// is the program's clock: a front with a screen keeps pace here, one tick of
// 1/5000 s a poll (PaceTick), presents the picture as it changes and reads its
// events. Idle: no other operation came since the previous poll, so the program
// only waits for a key (title, caption, credits) and nothing will change until an
// event arrives; a front may sleep until one then.
void FrontPolled(bool Idle);

// In the pause and in the key wait after a break or a fault, called again and
// again until a key, a break or an end request ends the wait: shows what changed,
// then waits for an event (the window until one comes, the page for a tenth of a
// second or so). It may return without any event, but must return soon after one,
// or after an end request.
void FrontWaitForEvent();

// Once, in the short pause after "Hit any key to return to system": about
// Milliseconds in which the picture is shown and events are read. The keys
// delivered in it are thrown away afterwards.
void FrontSleep(int Milliseconds);

// Each time the text services write a piece of text (PrintLine, the break and
// fault messages), before its glyphs are drawn: Text in code page 437, from the
// cursor on Row. The page mirrors it for screen readers; the other fronts ignore it.
void FrontPrinted(int Row, std::string_view Text);

// Once, at the end (the program's end, after a break or a fault, or on an end
// request), even when FrontOpen was never called: gives the screen back and
// restores the character screen of the start. FrontExit follows at once.
void FrontClose();

// Ends the program with Status: exits the process (the window), unwinds back to
// the caller of the program's entry (the headless front), or parks the program's
// thread for good (the page). Never returns.
[[noreturn]] void FrontExit(int Status);

// ---- What a front calls

// The picture (Picture.h): Picture[Y][X], a const view, holds a palette index
// 0..15 for each of the ScreenWidth x ScreenHeight pixels. Whenever the services
// call a front, it holds all that the program has drawn so far. Dirty is the
// inclusive rectangle of the pixels changed since the last TakeDirty, empty when
// IsEmpty; a front takes it with TakeDirty when it presents, and shows at least
// that rectangle from Picture. MarkDirty adds a rectangle to it, for a front that
// must show all of the picture again. The colours (Palette.h): PaletteRgb gives
// each index as 0xRRGGBB.

// A key press, already translated to what the PC keyboard delivers for it
// (KeyTranslate.h does that from any platform's description of a key).
enum class KeyKind : unsigned char {
  Character,  // Code: the code page 437 character
  Extended,   // Code: the scan code, reported after a 0
  Dropped,    // a press the poll does not report (it still ends a pause)
  Break,      // Ctrl+Break
  Pause,      // Ctrl+Num Lock, or Pause alone
  ShiftKey,   // Shift, Ctrl, Alt or a lock key alone: never a key of its own
};
// Hands one key press to the services: into the type-ahead buffer (15 keys; a
// full buffer loses the new one), or as a break or pause request, or as the key
// that ends a pause. Cheap; any number may come in one call of the front.
void DeliverKey(KeyKind Kind, unsigned char Code = 0);
// The window was closed (0) or a signal came (128 + its number): the program ends
// with Status at its next operation or wait, through FrontClose and FrontExit. The
// first request's status counts.
void RequestEnd(int Status);

// What the program will act on before it waits again: the keys in the type-ahead
// buffer, and whether a break, pause or end request is pending. A front that
// sleeps until an event in an idle poll (FrontPolled) looks here first, since a
// key already delivered is an event that came. Both are cheap.
int KeysWaiting();
extern bool RequestPending;
// Whether the program is paused (Ctrl+Num Lock or Pause, until a key ends it), for
// a front that shows the pause.
bool IsPaused();

// The speed the program asked for (SetSpeed in Display.h, which the page's controls
// also call at any time): a front that keeps pace makes each key poll a tick of
// 1/(5000 Speed()) s, as Pace.h does. Cheap.
double Speed();

// For a front that runs the program more than once in one process (the headless
// front): back to the state before ClearTextScreen, a blank picture and no keys
// or requests.
void ResetServices();
// For a front that must act between two operations (the headless front's calls
// at a given operation): the next FrontPump comes at the Count-th operation from
// now (Count >= 1).
void PumpAfterOperations(int Count);

// ---- What a front may build on (each header says how)
//
// Cp437.h (display/, linked with the services): the PC character set, which the
// services' text and the keys are in.
// Pace.h (this folder, library orbits_front): the steady clock of the key polls
// and the decision of when to present, for a front with a screen.
// KeyTranslate.h (orbits_front): a key as any platform describes it, to the
// KeyKind and code to deliver.
// Terminal.h (this folder, library orbits_terminal): the terminal of a desktop
// front started from one, and the signals that end the program; Watcher.h, the
// thread that wakes the front for a signal and gives up on a display that does
// not answer.
