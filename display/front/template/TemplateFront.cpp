// The template front: shows nothing and takes no keys, and asks for the end as
// soon as the picture opens, so the program ends cleanly at its next operation.
// It is the smallest front that runs the program: a new front starts from a copy of
// this folder, and fills in each function as Front.h describes it (the window in
// sdl/ and the page in web/ show how).
#include <cstdlib>
#include <string_view>

#include "Front.h"

// Leave the start's character screen for a blank one, if the front has one.
void FrontClearTextScreen() {}

// Take the screen (on failure: a message on standard error, then exit status 1),
// then StartPace. Here: nothing to show, so the program is told to end.
void FrontOpen() { RequestEnd(0); }

// Read pending events and deliver their keys (DeliverKey, RequestEnd); PaceShowIfDue.
void FrontPump() {}

// PaceTick, which presents the picture (TakeDirty) and reads events.
void FrontPolled(bool) {}

// Show what changed, then wait for an event (PaceWaitForEvent).
void FrontWaitForEvent() {}

// Show the picture and read events for about that long (PaceSleep).
void FrontSleep(int) {}

// Hand the program's text on (Cp437ToUtf8), or ignore it.
void FrontPrinted(int, std::string_view) {}

// Give the screen back.
void FrontClose() {}

[[noreturn]] void FrontExit(int Status) { std::exit(Status); }
