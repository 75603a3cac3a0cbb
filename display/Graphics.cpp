// The viewport, the world window, and the drawing operations on the picture; the
// pixel walks beneath them are in Walks.h.
#include <algorithm>
#include <cmath>
#include <utility>

#include "Display.h"
#include "Services.h"
#include "Shapes.h"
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

// The last line and the last circle drawn: each of their pixels in their clip then
// had their colour, and keeps it until a change marks it (MarkDirty). So the same
// walk drawn again need only go where pixels were marked since: in an orbit, the
// Sun filled again over the line drawn from it at every step, and the body's circle
// drawn at the same pixel as the step before, over nothing at all.
struct Kept {
  Drawn Of;
  unsigned long long Mark = 0;  // Changes.Count once it was drawn
};
Kept LastLine, LastCircle;

PixelRect Meet(const PixelRect& A, const PixelRect& B) {
  return {std::max(A.X1, B.X1), std::max(A.Y1, B.Y1), std::min(A.X2, B.X2), std::min(A.Y2, B.Y2)};
}

// Overlapping or side by side, diagonally too.
bool Touch(const PixelRect& A, const PixelRect& B) {
  return A.X1 <= B.X2 + 1 && B.X1 <= A.X2 + 1 && A.Y1 <= B.Y2 + 1 && B.Y1 <= A.Y2 + 1;
}

// Walk(Clip) sets the pixels of This in Clip.
template <typename Walker>
void DrawAgain(const Drawn& This, Kept& Last, Walker Walk) {
  const unsigned long long Since = Changes.Count - Last.Mark;
  if (This == Last.Of && Since <= ChangeLog::Most) {
    // Taken first, as the walks add to the log; one that touches the one before
    // becomes one with it, walked once (as the Sun's outline and its fill).
    PixelRect Changed[ChangeLog::Most];
    int Count = 0;
    for (unsigned long long I = 0; I < Since; ++I) {
      const PixelRect& Place = Changes.Place(Last.Mark + I);
      if (Count > 0 && Touch(Changed[Count - 1], Place))
        Grow(Changed[Count - 1], Place.X1, Place.Y1, Place.X2, Place.Y2);
      else
        Changed[Count++] = Place;
    }
    for (int I = 0; I < Count; ++I) {
      const PixelRect Clip = Meet(This.Clip, Changed[I]);
      if (!IsEmpty(Clip)) Walk(Clip);
    }
  } else {
    Walk(This.Clip);
  }
  Last = {This, Changes.Count};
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
  LastLine = LastCircle = Kept{};
  ResetPasses();
}

void DrawShape(const Shape& This) {
  const Drawn& Of = This.Of;
  const auto C = static_cast<unsigned char>(Of.Colour);
  switch (This.Is) {
    case Shape::Circle:
      DrawAgain(Of, LastCircle,
                [&](const PixelRect& Clip) { DrawCircle(Clip, Of.A, Of.B, Of.C, C); });
      break;
    case Shape::Line:
      DrawAgain(Of, LastLine,
                [&](const PixelRect& Clip) { DrawLine(Clip, Of.A, Of.B, Of.C, Of.D, C); });
      break;
    case Shape::Paint: DrawPaint(Of.Clip, Of.A, Of.B, C); break;
  }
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
  BeforeShape();
  if (!IsColour(Colour) || !AllFinite(X, Y, Radius)) Fault();
  Draw({Shape::Circle, {Viewport, MapX(X), MapY(Y), MapRadius(Radius), 0, Colour}});
}

void Paint(float X, float Y, int Colour) {
  BeforeShape();
  if (!IsColour(Colour) || !AllFinite(X, Y)) Fault();
  Draw({Shape::Paint, {Viewport, MapX(X), MapY(Y), 0, 0, Colour}});
}

void Line(float X1, float Y1, float X2, float Y2, int Colour) {
  BeforeShape();
  if (!IsColour(Colour) || !AllFinite(X1, Y1, X2, Y2)) Fault();
  Draw({Shape::Line, {Viewport, MapX(X1), MapY(Y1), MapX(X2), MapY(Y2), Colour}});
}
