/*
 * Holds the picture and adds each marked change to three records, of which TakeDirty empties only
 * Dirty.
 */
#include "Picture.h"

#include "Services.h"

unsigned char Picture[ScreenHeight][ScreenWidth];
PixelRect Dirty = NoPixels;
ChangeLog Changes;

void MarkDirty(int X1, int Y1, int X2, int Y2) {
  if (X1 > X2 || Y1 > Y2) return;  // a walk that changed nothing
  Grow(Dirty, X1, Y1, X2, Y2);
  Grow(Changes.SincePass, X1, Y1, X2, Y2);
  // Change 8 overwrites change 0, since 8 % 8 is 0.
  Changes.Places[Changes.Count++ % ChangeLog::Most] = {X1, Y1, X2, Y2};
}

PixelRect TakeDirty() {
  PixelRect Changed = Dirty;
  Dirty = NoPixels;
  return Changed;
}
