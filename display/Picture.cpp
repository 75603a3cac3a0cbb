#include "Picture.h"

#include "Services.h"

unsigned char Picture[ScreenHeight][ScreenWidth];
PixelRect Dirty = NoPixels;
ChangedPlaces ChangedSinceLine, ChangedSinceCircle;

namespace {

void AddPlace(ChangedPlaces& Changed, const PixelRect& Place) {
  for (int I = 0; I < Changed.Count; ++I) {
    const PixelRect& R = Changed.Places[I];
    if (Place.X1 >= R.X1 && Place.Y1 >= R.Y1 && Place.X2 <= R.X2 && Place.Y2 <= R.Y2)
      return;  // marked already
  }
  if (Changed.Count == ChangedPlaces::Most) {
    // Full: the places become one, their bounding box.
    for (int I = 1; I < Changed.Count; ++I) {
      const PixelRect& R = Changed.Places[I];
      Grow(Changed.Places[0], R.X1, R.Y1, R.X2, R.Y2);
    }
    Changed.Count = 1;
  }
  Changed.Places[Changed.Count++] = Place;
}

}  // namespace

void MarkDirty(int X1, int Y1, int X2, int Y2) {
  if (X1 > X2 || Y1 > Y2) return;  // a walk that changed nothing
  Grow(Dirty, X1, Y1, X2, Y2);
  AddPlace(ChangedSinceLine, {X1, Y1, X2, Y2});
  AddPlace(ChangedSinceCircle, {X1, Y1, X2, Y2});
}

PixelRect TakeDirty() {
  PixelRect Changed = Dirty;
  Dirty = NoPixels;
  return Changed;
}
