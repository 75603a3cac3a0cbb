#pragma once
// The picture itself: 640x350 palette indices, and the rectangle of it that has
// changed since a front last presented it.

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 350;

extern unsigned char Picture[ScreenHeight][ScreenWidth];

// An inclusive rectangle of pixels; empty when X1 > X2 or Y1 > Y2.
struct PixelRect {
  int X1, Y1, X2, Y2;
  bool operator==(const PixelRect&) const = default;
};
inline bool IsEmpty(const PixelRect& R) { return R.X1 > R.X2 || R.Y1 > R.Y2; }

// The empty rectangle that a rectangle of changed pixels grows from: growing any
// rectangle by it leaves that as it was.
constexpr PixelRect NoPixels = {ScreenWidth, ScreenHeight, -1, -1};

// R grown to hold the rectangle X1..X2, Y1..Y2.
inline void Grow(PixelRect& R, int X1, int Y1, int X2, int Y2) {
  if (X1 < R.X1) R.X1 = X1;
  if (Y1 < R.Y1) R.Y1 = Y1;
  if (X2 > R.X2) R.X2 = X2;
  if (Y2 > R.Y2) R.Y2 = Y2;
}

// The pixels changed since the last TakeDirty.
extern PixelRect Dirty;

// Every change of a pixel is marked here, where it is written: a front shows what
// is marked, and a line or circle drawn again looks only where pixels were marked
// since it was last drawn (Graphics.cpp), so a change left unmarked would show
// wrongly on both counts.
void MarkDirty(int X1, int Y1, int X2, int Y2);
inline void MarkDirty(const PixelRect& R) { MarkDirty(R.X1, R.Y1, R.X2, R.Y2); }
// Returns what changed and starts a new empty rectangle.
PixelRect TakeDirty();
