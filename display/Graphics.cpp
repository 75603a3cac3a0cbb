// The viewport, the world window, and the drawing operations on the picture; the
// pixel walks beneath them are in Walks.h.
#include <cmath>
#include <utility>

#include "Display.h"
#include "Services.h"
#include "Walks.h"

namespace {

PixelRect Viewport;
bool WindowSet;
double XMin, YMin, XMax, YMax;
double XScale, YScale;

// Mapped coordinates are clamped here, so that no argument can overflow the
// integer arithmetic below; anything this far out is off the picture anyway.
constexpr int PixelLimit = 1 << 20;

// To the nearest pixel, ties to even. Adding 1.5 * 2^52 leaves no bits for a
// fraction, and IEEE addition rounds to even in the default rounding mode, so that
// taking it away again gives the rounded value exactly for any |Value| < 2^51; a
// library call to round would cost more than the rest of mapping a coordinate.
int RoundToPixel(double Value) {
  if (!(Value > -PixelLimit)) return -PixelLimit;  // NaN too
  if (Value > PixelLimit) return PixelLimit;
  constexpr double Shift = 6755399441055744.0;
  return static_cast<int>((Value + Shift) - Shift);
}

int MapX(float X) {
  if (!WindowSet) return Viewport.X1 + RoundToPixel(X);
  return Viewport.X1 + RoundToPixel((static_cast<double>(X) - XMin) * XScale);
}

int MapY(float Y) {
  if (!WindowSet) return Viewport.Y1 + RoundToPixel(Y);
  return Viewport.Y1 + RoundToPixel((YMax - static_cast<double>(Y)) * YScale);
}

int MapRadius(float R) {
  return WindowSet ? RoundToPixel(static_cast<double>(R) * XScale) : RoundToPixel(R);
}

void UpdateScales() {
  if (!WindowSet) return;
  XScale = (Viewport.X2 - Viewport.X1) / (XMax - XMin);
  YScale = (Viewport.Y2 - Viewport.Y1) / (YMax - YMin);
}

bool IsColour(int Colour) { return Colour >= 0 && Colour <= 15; }

// A coordinate, radius or corner that is not a number, or is infinite, names no
// pixel: as much a fault as a colour out of range.
template <typename... Values>
bool AllFinite(Values... Each) {
  return (std::isfinite(Each) && ...);
}
bool OnScreen(int X, int Y) { return X >= 0 && X < ScreenWidth && Y >= 0 && Y < ScreenHeight; }

}  // namespace

void ResetGraphics() {
  Viewport = {0, 0, ScreenWidth - 1, ScreenHeight - 1};
  WindowSet = false;
  XMin = YMin = XMax = YMax = XScale = YScale = 0;
}

void SetViewport(int X1, int Y1, int X2, int Y2, int Fill, int Border) {
  BeforeOperation();
  if (!OnScreen(X1, Y1) || !OnScreen(X2, Y2) || X1 == X2 || Y1 == Y2 || !IsColour(Fill) ||
      !IsColour(Border))
    Fault();
  if (X1 > X2) std::swap(X1, X2);
  if (Y1 > Y2) std::swap(Y1, Y2);
  Viewport = {X1, Y1, X2, Y2};
  UpdateScales();
  FillRect(Viewport, static_cast<unsigned char>(Fill));
  FrameRect(Viewport, static_cast<unsigned char>(Border));
}

void SetWindow(float X1, float Y1, float X2, float Y2) {
  BeforeOperation();
  if (X1 == X2 || Y1 == Y2 || !AllFinite(X1, Y1, X2, Y2)) Fault();
  XMin = std::fmin(X1, X2);
  XMax = std::fmax(X1, X2);
  YMin = std::fmin(Y1, Y2);
  YMax = std::fmax(Y1, Y2);
  WindowSet = true;
  UpdateScales();
}

void ClearViewport() {
  BeforeOperation();
  FillRect(Viewport, 0);
}

void Circle(float X, float Y, float Radius, int Colour) {
  BeforeOperation();
  if (!IsColour(Colour) || !AllFinite(X, Y, Radius)) Fault();
  DrawCircle(Viewport, MapX(X), MapY(Y), MapRadius(Radius), static_cast<unsigned char>(Colour));
}

void Paint(float X, float Y, int Colour) {
  BeforeOperation();
  if (!IsColour(Colour) || !AllFinite(X, Y)) Fault();
  DrawPaint(Viewport, MapX(X), MapY(Y), static_cast<unsigned char>(Colour));
}

void Line(float X1, float Y1, float X2, float Y2, int Colour) {
  BeforeOperation();
  if (!IsColour(Colour) || !AllFinite(X1, Y1, X2, Y2)) Fault();
  DrawLine(Viewport, MapX(X1), MapY(Y1), MapX(X2), MapY(Y2), static_cast<unsigned char>(Colour));
}
