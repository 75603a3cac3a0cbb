#pragma once
// The shapes that the drawing operations draw, in pixels: what a line or circle
// drawn again compares with the last (Graphics.cpp), and what a pass that repeats
// the last compares with its shapes (Passes.cpp).
#include "Picture.h"

struct Drawn {
  PixelRect Clip;
  int A, B, C, D;   // the end points, the centre and the radius, or the seed
  int Colour = -1;  // none yet, or the picture wiped unmarked (ResetServices)
  bool operator==(const Drawn&) const = default;
};

struct Shape {
  enum Kind : char { Circle, Line, Paint } Is;
  Drawn Of;
  bool operator==(const Shape&) const = default;
};

// Draws it now (Graphics.cpp).
void DrawShape(const Shape& This);
// Draws it, unless the pass so far repeats the last pass, which left the picture as
// it found it: then it is drawn only if something else comes before the pass ends
// (another shape, any other operation, a look at the picture) (Passes.cpp).
void Draw(const Shape& This);
