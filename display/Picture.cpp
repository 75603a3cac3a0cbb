/*
 * Gathers changed pixels into one rectangle for a front to take, with row writers that narrow each
 * write to the span that really differs.
 */
#include "Picture.h"

#include <cstring>

PixelRect Dirty = NoPixels;

void MarkDirty(int X1, int Y1, int X2, int Y2) {
  if (X1 > X2 || Y1 > Y2) return;  // a change that changed nothing
  Grow(Dirty, X1, Y1, X2, Y2);
}

PixelRect TakeDirty() {
  PixelRect Changed = Dirty;
  Dirty = NoPixels;
  return Changed;
}

namespace {

// Rows of each colour, to find the rows that already have it.
struct SolidRows {
  unsigned char Rows[16][ScreenWidth];
  SolidRows() {
    for (int Colour = 0; Colour < 16; ++Colour) std::memset(Rows[Colour], Colour, ScreenWidth);
  }
};
const SolidRows Solid;

}  // namespace

void PictureChange::ChangeAt(int Offset, unsigned char Colour) {
  // Offset counts pixels row by row: 1283 is column 3 of row 2.
  Set(Offset % ScreenWidth, Offset / ScreenWidth, Colour);
}

void PictureChange::Fill(int Y, int X1, int X2, unsigned char Colour) {
  unsigned char* Row = Pixels[Y];
  // Colour picks a row of Solid, so it must be 0 to 15.
  if (std::memcmp(Row + X1, Solid.Rows[Colour], static_cast<size_t>(X2 - X1 + 1)) == 0) return;
  // The mismatch just found stops both scans without a bounds check: filling 7 7 3 7 with 7 writes
  // only the third pixel.
  int First = X1, Last = X2;
  while (Row[First] == Colour) ++First;
  while (Row[Last] == Colour) --Last;
  std::memset(Row + First, Colour, static_cast<size_t>(Last - First + 1));
  Grow(Changed, First, Y, Last, Y);
}

void PictureChange::Copy(int Y, int X, const unsigned char* New, int Count) {
  unsigned char* Row = Pixels[Y] + X;
  if (std::memcmp(Row, New, static_cast<size_t>(Count)) == 0) return;
  int First = 0, Last = Count - 1;
  while (Row[First] == New[First]) ++First;
  while (Row[Last] == New[Last]) --Last;
  // memmove stays correct even where New overlaps the pixels being written.
  std::memmove(Row + First, New + First, static_cast<size_t>(Last - First + 1));
  Grow(Changed, X + First, Y, X + Last, Y);
}
