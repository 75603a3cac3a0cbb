#include "Picture.h"

unsigned char Picture[ScreenHeight][ScreenWidth];
PixelRect Dirty = NoPixels;

PixelRect TakeDirty() {
  PixelRect Changed = Dirty;
  Dirty = NoPixels;
  return Changed;
}
