#pragma once
#include <string_view>

#include "Picture.h"
// What the services share among themselves, beyond Display.h (what the program
// calls) and Front.h (what the fronts call).

// Runs before every operation: acts on a pending break, pause or end request, and
// now and then lets the front read its events. Cheap when nothing is pending.
void BeforeOperation();
// The same before a shape, which a pass that repeats the last may leave undrawn.
void BeforeShape();

// Passes drawn again (Passes.cpp): the shapes that the pass so far has left
// undrawn, drawn now, before anything else looks at or changes the picture; any
// operation but a shape also does that, and keeps its pass from being repeated.
void DrawSkippedShapes();
void OtherOperation();
// At each key poll: the pass ends, and the next begins.
void EndPass();

// The text services' own output, also used for the break and fault messages.
void PrintText(std::string_view Text);  // at the cursor, wrapping, no line break
void NewLine();
int CursorColumn();
void SetMessageColour();  // the text colour, or white when that is black

// An argument out of range: "Illegal function call", then the end as after a break.
[[noreturn]] void Fault();

// Ends the program: character screen back, exit with Status. Never returns.
[[noreturn]] void EndWithStatus(int Status);

// The last few changes marked (MarkDirty), in order: a line or circle drawn again
// looks only at those marked since it was drawn (Graphics.cpp). Each is kept as it
// came, so that changes at both ends of a line do not cover all of it.
struct ChangeLog {
  static constexpr int Most = 8;
  PixelRect Places[Most];          // change I at I % Most, while I >= Count - Most
  unsigned long long Count = 0;    // changes marked so far
  PixelRect SincePass = NoPixels;  // all the changes marked in this pass (Passes.cpp)
  // Change I, while it is kept.
  const PixelRect& Place(unsigned long long I) const { return Places[I % Most]; }
};
extern ChangeLog Changes;

// Each module's part of ResetServices (Front.h); the keyboard's is in Keyboard.h.
void ResetGraphics();
void ResetPasses();
void ResetText();
