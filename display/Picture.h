#pragma once
// The picture itself: 640x350 palette indices, and the rectangle of it that has
// changed since a front last presented it.

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 350;

extern unsigned char Picture[ScreenHeight][ScreenWidth];

// Changed pixels since the last TakeDirty, inclusive; empty when X1 > X2.
struct PixelRect {
  int X1, Y1, X2, Y2;
};
extern PixelRect Dirty;

inline void MarkDirty(int X1, int Y1, int X2, int Y2) {
  if (X1 < Dirty.X1) Dirty.X1 = X1;
  if (Y1 < Dirty.Y1) Dirty.Y1 = Y1;
  if (X2 > Dirty.X2) Dirty.X2 = X2;
  if (Y2 > Dirty.Y2) Dirty.Y2 = Y2;
}
// Returns what changed and starts a new empty rectangle.
PixelRect TakeDirty();
inline bool IsEmpty(const PixelRect& R) { return R.X1 > R.X2 || R.Y1 > R.Y2; }
