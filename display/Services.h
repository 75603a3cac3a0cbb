#pragma once
#include <string_view>

#include "Picture.h"
// What the services share among themselves, beyond Display.h (what the program
// calls) and Front.h (what the fronts call).

// The first call of every operation: acts on a pending break, pause or end
// request, and now and then lets the front read its events. Cheap when nothing
// is pending.
void BeforeOperation();

// The text services' own output, also used for the break and fault messages.
void PrintText(std::string_view Text);  // at the cursor, wrapping, no line break
void NewLine();
int CursorColumn();
void SetMessageColour();  // the text colour, or white when that is black

// An argument out of range: "Illegal function call", then the end as after a break.
[[noreturn]] void Fault();

// Ends the program: character screen back, exit with Status. Never returns.
[[noreturn]] void EndWithStatus(int Status);

// Each module's part of ResetServices (Front.h); the keyboard's is in Keyboard.h.
void ResetGraphics();
void ResetText();
