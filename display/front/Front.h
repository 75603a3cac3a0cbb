#pragma once
// The seam between the services and whatever shows the picture and reads the
// keyboard. Each front (the SDL window, the headless test front) defines these
// functions once; exactly one front is linked into a program.
//
// A front hands key presses to the services through DeliverKey (Keyboard.h) and
// reads the picture, and what changed in it, from Picture.h.
#include <string_view>

// Leaves the character screen in force at start for a blank one (ClearTextScreen).
void FrontClearTextScreen();
// Takes the screen for the picture. When there is none it says so on standard
// error and ends the program with status 1.
void FrontOpen();
// Gives the screen back and restores the character screen of the start.
void FrontClose();

// Reads whatever events are pending, without waiting. Called often: it must be
// cheap when nothing is pending.
void FrontPump();
// One key poll has passed: the front keeps pace and presents the picture here.
// Idle: no other operation came since the previous poll, so the program is
// waiting for a key and nothing will change until an event arrives.
void FrontPolled(bool Idle);
// Nothing can happen until an event arrives (the break and pause waits): show the
// picture and wait for events, briefly.
void FrontWaitForEvent();
// A pause of about Milliseconds in which the picture is shown and events are read.
void FrontSleep(int Milliseconds);

// The text services wrote Text (code page 437) from the cursor on Row: the web page
// mirrors it for screen readers; the other fronts ignore it.
void FrontPrinted(int Row, std::string_view Text);

[[noreturn]] void FrontExit(int Status);
