#pragma once
// What the window front's three files share: the seam and its events
// (SdlFront.cpp), the picture in the window (SdlPicture.cpp) and the keyboard
// (SdlKeys.cpp). Nothing outside this folder includes it.
#include <SDL.h>

namespace Sdl {

extern SDL_Window* Window;  // null until FrontOpen has opened it
// The window's size as the display has it, which can differ from what SDL believes
// (full screen asked of an X server with no window manager); 0 when unknown.
extern int WindowWidth, WindowHeight;
double Now();  // seconds of the steady clock

// The picture.
bool HasChanges();  // there is something to show (and the window is not hidden)
void Present();     // shows what changed since the last Present
void ToggleFullScreen();
void RedrawAll();  // the window is new or has a new size
void Reshow();     // the window lost what it showed, but the surface still has it
void SetHidden(bool Hidden);
void ForgetPicture();  // the window goes away

// The keyboard.
void OnKeyDown(const SDL_KeyboardEvent& Event);
void OnText(const char* Utf8);
void ForgetPress();  // a key was released or the focus went: text that follows is a key of its own

}  // namespace Sdl
