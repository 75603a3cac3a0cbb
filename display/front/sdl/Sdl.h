#pragma once
// What the window front's files share: the seam and its events (SdlFront.cpp),
// the choice of display (SdlDisplays.cpp), the picture in the window
// (SdlPicture.cpp), the keyboard (SdlKeys.cpp) and what only the X server can
// tell or do (SdlX11.cpp). Nothing outside this folder includes it.
#include <SDL.h>

#include <ctime>

namespace Sdl {

extern SDL_Window* Window;  // null until FrontOpen has opened it
// The window's size as the display has it, which can differ from what SDL believes
// (full screen asked of an X server with no window manager); 0 when unknown.
extern int WindowWidth, WindowHeight;
double Now();  // seconds of the steady clock
// Seconds (at least 0) as the timeout of a sleep that a signal also ends (ppoll).
inline timespec Timeout(double Seconds) {
  const auto Whole = static_cast<time_t>(Seconds);
  return {Whole, static_cast<long>((Seconds - static_cast<double>(Whole)) * 1e9)};
}

// Opening the window (SdlDisplays.cpp).
const char* DisplayDrivers();  // the drivers SDL is to try, where they can work
// What went wrong, on standard error, the terminal restored, and status 1.
[[noreturn]] void NoDisplay(const char* Reason);  // the driver chosen could not open
// None of those tried could; LibrariesSaid is what the display libraries wrote
// to standard error meanwhile.
[[noreturn]] void NoDisplayFound(const char* LibrariesSaid);
[[noreturn]] void UnsupportedDepth();  // the window has pixels SDL cannot draw
// The line for a display that has not answered within Seconds.
const char* NoAnswer(double Seconds);

// The picture.
bool HasChanges();   // there is something to show (and the window is not hidden)
bool ChangesShow();  // and it differs from what is shown (PaceActions)
void Present();      // shows what changed since the last Present
void ToggleFullScreen();
void RedrawAll();  // the window is new or has a new size
void Reshow();     // the window lost what it showed, but the surface still has it
void SetHidden(bool Hidden);
void ForgetPicture();  // the window goes away

// The keyboard.
void OnKeyDown(const SDL_KeyboardEvent& Event);
void OnText(const char* Utf8);
void ForgetPress();  // a key was released or the focus went: text that follows is a key of its own

// Under X; each does nothing (or says NoX) under any other display.
void UseXConnection();  // once the window is open under X: its waits and faults
// Asks the display for the window's size, into WindowWidth and WindowHeight.
void ReadWindowSize();
int XDepth();  // of the window, in bits a pixel; 0 when unknown
// Reads all that the X server has sent, dropping its key presses: a burst of them.
void DropWaitingKeys();
// Sleeps until data comes from the X server or a signal, Seconds at most.
enum class XWait { NoX, Quiet, Woken };
XWait WaitForX(double Seconds);

}  // namespace Sdl
