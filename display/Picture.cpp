#include "Picture.h"

unsigned char Picture[ScreenHeight][ScreenWidth];
PixelRect Dirty = {ScreenWidth, ScreenHeight, -1, -1};

PixelRect TakeDirty() {
  PixelRect Changed = Dirty;
  Dirty = {ScreenWidth, ScreenHeight, -1, -1};
  return Changed;
}
