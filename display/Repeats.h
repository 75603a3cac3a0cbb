#pragma once
// Passes that repeat themselves. In an orbit the program draws the same few
// shapes once a key poll, thousands of times a second, and most of those passes
// land on the same pixels as the one before. Such a pass changes nothing when the
// pass before it left the picture as it found it (for each drawing depends only
// on its pixels, its arguments and the picture), so it is not drawn. What is
// skipped is drawn after all, in order, as soon as the pass turns out to differ
// or anything else looks at the picture: the picture is always exactly what
// drawing every pass would have made.
#include <cstring>

#include "Picture.h"

// One drawing operation, with its coordinates already in pixels.
struct Drawing {
  enum Kind : unsigned char { Circle, Line, Paint, ClearViewport };
  Kind What;
  unsigned char Colour;
  int A, B, C, D;  // Circle: centre and radius; Line: both ends; Paint: the seed
  bool operator==(const Drawing&) const = default;
};

// Draws it (Graphics.cpp).
void Draw(const Drawing& Op);
// Whether a circle, a line or a clear of the viewport sets pixel (X, Y) whatever
// the picture: 1 or 0, or -1 where that is not known cheaply (a fill, a circle of
// radius over 64).
int DrawingCovers(const Drawing& Op, int X, int Y);

// Before drawing Op: true when it repeats the pass before and may be left out.
bool SkipIfRepeated(const Drawing& Op);
// How many drawings of this pass are left out so far: they are drawn in the next
// operation that finds the pass to differ.
int DrawingsPutOff();
// Draws whatever was left out so far: before the picture is shown or read, and
// before anything but a drawing or a key poll.
void DrawSkipped();
// Another operation came: the pass cannot be told to be a repeat.
void StopRepeats();
// At each key poll: ends the pass.
void EndPass();
void ResetRepeats();

// The pixels a pass changes are kept as they were, so that its end can tell
// whether the picture is as the pass found it. Called before Length pixels from
// At change. Past a few thousand, a pass is taken to change the picture.
struct ChangeLog {
  static constexpr int MaxChanges = 4096;
  static constexpr int MaxSaved = 1 << 15;
  struct Change {
    int Offset, Length, Saved;
  };
  Change Changes[MaxChanges];
  unsigned char Saved[MaxSaved];
  int Count = 0, SavedCount = 0;
  bool Full = false;
};
extern ChangeLog PassChanges;

inline void NoteChange(const unsigned char* At, int Length) {
  ChangeLog& Log = PassChanges;
  if (Log.Full) return;
  if (Log.Count == ChangeLog::MaxChanges || Log.SavedCount + Length > ChangeLog::MaxSaved) {
    Log.Full = true;
    return;
  }
  Log.Changes[Log.Count++] = {static_cast<int>(At - &Picture[0][0]), Length, Log.SavedCount};
  std::memcpy(Log.Saved + Log.SavedCount, At, static_cast<std::size_t>(Length));
  Log.SavedCount += Length;
}
