#pragma once
// The pixel walks beneath the drawing operations (Graphics.cpp), in pixels: each
// sets the pixels of its shape that lie in Clip, an inclusive rectangle on the
// screen, as one PictureChange.
#include "Picture.h"

// Every pixel of R, which lies on the screen.
void FillRect(PixelRect R, unsigned char Colour);
// The pixels just outside R, where they are on the screen.
void FrameRect(PixelRect R, unsigned char Colour);
// A four-connected line from A to B, both ends included (Walks.cpp).
void DrawLine(PixelRect Clip, int Ax, int Ay, int Bx, int By, unsigned char Colour);
// The outline of radius R round C, squeezed upright as the pixels are tall (Circle.cpp).
void DrawCircle(PixelRect Clip, int Cx, int Cy, int R, unsigned char Colour);
// From the seed S, every pixel not of Colour that it reaches left, right, up and down.
void DrawPaint(PixelRect Clip, int Sx, int Sy, unsigned char Colour);

// ---- Shared by the walks

inline bool InRect(const PixelRect& R, int X, int Y) {
  return X >= R.X1 && X <= R.X2 && Y >= R.Y1 && Y <= R.Y2;
}
