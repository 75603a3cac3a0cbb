#pragma once
#include <string_view>
// What the services share among themselves and with the fronts, beyond Display.h.

// Runs before every operation: acts on a pending break, pause or end request, and
// now and then lets the front read its events. Cheap when nothing is pending.
void BeforeOperation();

// The front's next FrontPump comes at the Count-th operation from now (Count >= 1).
void PumpAfterOperations(int Count);

// Back to the state before ClearTextScreen: blank picture, empty buffer, no
// requests. For the headless front, which runs the program many times in one process.
void ResetServices();

// The text services' own output, also used for the break and fault messages.
void PrintText(std::string_view Text);  // at the cursor, wrapping, no line break
void NewLine();
int CursorColumn();
int TextColour();
void SetMessageColour();  // the text colour, or white when that is black

// An argument out of range: "Illegal function call", then the end as after a break.
[[noreturn]] void Fault();

// Ends the program: character screen back, exit with Status. Never returns.
[[noreturn]] void EndWithStatus(int Status);

// Each module's part of ResetServices.
void ResetGraphics();
void ResetText();
void ResetKeyboard();

// Keyboard requests the services act on before their next operation.
extern bool RequestPending;  // any of the three below
bool TakeBreakRequest();
bool IsPaused();
bool EndRequested(int& Status);
