// The viewport, the world window, and the drawing operations on the picture.
#include <cmath>

#include "Display.h"
#include "Picture.h"
#include "Services.h"

namespace {

PixelRect Viewport;
bool WindowSet;
double XMin, YMin, XMax, YMax;
double XScale, YScale;

// Mapped coordinates are clamped here, so that no argument can overflow the
// integer arithmetic below; anything this far out is off the picture anyway.
constexpr int PixelLimit = 1 << 20;

int RoundToPixel(double Value) {
  Value = std::nearbyint(Value);  // ties to even in the default rounding mode
  if (!(Value > -PixelLimit)) return -PixelLimit;  // NaN too
  if (Value > PixelLimit) return PixelLimit;
  return static_cast<int>(Value);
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

bool InViewport(int X, int Y) {
  return X >= Viewport.X1 && X <= Viewport.X2 && Y >= Viewport.Y1 && Y <= Viewport.Y2;
}

void PlotClipped(int X, int Y, unsigned char Colour) {
  if (InViewport(X, Y)) Picture[Y][X] = Colour;
}

// Marks what a shape may have touched: its bounding box cut to the viewport.
void MarkClipped(int X1, int Y1, int X2, int Y2) {
  if (X1 < Viewport.X1) X1 = Viewport.X1;
  if (Y1 < Viewport.Y1) Y1 = Viewport.Y1;
  if (X2 > Viewport.X2) X2 = Viewport.X2;
  if (Y2 > Viewport.Y2) Y2 = Viewport.Y2;
  if (X1 <= X2 && Y1 <= Y2) MarkDirty(X1, Y1, X2, Y2);
}

void FillRect(const PixelRect& R, unsigned char Colour) {
  for (int Y = R.Y1; Y <= R.Y2; ++Y)
    for (int X = R.X1; X <= R.X2; ++X) Picture[Y][X] = Colour;
  MarkDirty(R.X1, R.Y1, R.X2, R.Y2);
}

bool IsColour(int Colour) { return Colour >= 0 && Colour <= 15; }
bool OnScreen(int X, int Y) { return X >= 0 && X < ScreenWidth && Y >= 0 && Y < ScreenHeight; }

void PlotOnScreen(int X, int Y, unsigned char Colour) {
  if (OnScreen(X, Y)) Picture[Y][X] = Colour;
}

// The vertical squeeze of the circle: the pixels are taller than they are wide.
int Squeeze(int V) { return (187 * V + 128) >> 8; }

// Pixels waiting to be filled; each pixel is pushed at most once, since it takes
// the fill colour as it is pushed, so the whole screen always fits.
int FillStack[ScreenWidth * ScreenHeight];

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
  auto B = static_cast<unsigned char>(Border);
  for (int X = X1 - 1; X <= X2 + 1; ++X) {
    PlotOnScreen(X, Y1 - 1, B);
    PlotOnScreen(X, Y2 + 1, B);
  }
  for (int Y = Y1 - 1; Y <= Y2 + 1; ++Y) {
    PlotOnScreen(X1 - 1, Y, B);
    PlotOnScreen(X2 + 1, Y, B);
  }
  MarkDirty(std::max(X1 - 1, 0), std::max(Y1 - 1, 0), std::min(X2 + 1, ScreenWidth - 1),
            std::min(Y2 + 1, ScreenHeight - 1));
}

void SetWindow(float X1, float Y1, float X2, float Y2) {
  BeforeOperation();
  if (X1 == X2 || Y1 == Y2) Fault();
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
  if (!IsColour(Colour)) Fault();
  const int Cx = MapX(X), Cy = MapY(Y), R = MapRadius(Radius);
  const auto C = static_cast<unsigned char>(Colour);
  int Dx = 0, Dy = R, D = 1 - R;
  for (;;) {
    const int Sy = Squeeze(Dy), Sx = Squeeze(Dx);
    PlotClipped(Cx + Dx, Cy + Sy, C);
    PlotClipped(Cx - Dx, Cy + Sy, C);
    PlotClipped(Cx + Dx, Cy - Sy, C);
    PlotClipped(Cx - Dx, Cy - Sy, C);
    PlotClipped(Cx + Dy, Cy + Sx, C);
    PlotClipped(Cx - Dy, Cy + Sx, C);
    PlotClipped(Cx + Dy, Cy - Sx, C);
    PlotClipped(Cx - Dy, Cy - Sx, C);
    if (Dx >= Dy) break;
    if (D < 0) {
      D += 2 * Dx + 3;
    } else {
      D += 2 * (Dx - Dy) + 5;
      --Dy;
    }
    ++Dx;
  }
  const int Reach = R < 0 ? -R : R;
  MarkClipped(Cx - Reach, Cy - Squeeze(Reach), Cx + Reach, Cy + Squeeze(Reach));
}

void Paint(float X, float Y, int Colour) {
  BeforeOperation();
  if (!IsColour(Colour)) Fault();
  const int Sx = MapX(X), Sy = MapY(Y);
  const auto C = static_cast<unsigned char>(Colour);
  if (!InViewport(Sx, Sy) || Picture[Sy][Sx] == C) return;
  int Top = 0;
  int MinX = Sx, MinY = Sy, MaxX = Sx, MaxY = Sy;
  auto Push = [&](int Px, int Py) {
    if (!InViewport(Px, Py) || Picture[Py][Px] == C) return;
    Picture[Py][Px] = C;
    FillStack[Top++] = Py * ScreenWidth + Px;
  };
  Push(Sx, Sy);
  while (Top > 0) {
    const int Index = FillStack[--Top];
    const int Px = Index % ScreenWidth, Py = Index / ScreenWidth;
    if (Px < MinX) MinX = Px;
    if (Px > MaxX) MaxX = Px;
    if (Py < MinY) MinY = Py;
    if (Py > MaxY) MaxY = Py;
    Push(Px - 1, Py);
    Push(Px + 1, Py);
    Push(Px, Py - 1);
    Push(Px, Py + 1);
  }
  MarkDirty(MinX, MinY, MaxX, MaxY);
}

void Line(float X1, float Y1, float X2, float Y2, int Colour) {
  BeforeOperation();
  if (!IsColour(Colour)) Fault();
  const int Ax = MapX(X1), Ay = MapY(Y1), Bx = MapX(X2), By = MapY(Y2);
  const auto C = static_cast<unsigned char>(Colour);
  MarkClipped(std::min(Ax, Bx), std::min(Ay, By), std::max(Ax, Bx), std::max(Ay, By));
  // Four-connected: each step moves along one axis only, towards the ideal line.
  // Lines fanned out from one point to neighbouring end points then leave no
  // holes between them.
  const long long Dx = std::abs(Bx - Ax), Dy = std::abs(By - Ay);
  const int StepX = Ax < Bx ? 1 : -1, StepY = Ay < By ? 1 : -1;
  int X = Ax, Y = Ay;
  PlotClipped(X, Y, C);
  for (long long Ix = 0, Iy = 0; Ix < Dx || Iy < Dy;) {
    if ((1 + 2 * Ix) * Dy < (1 + 2 * Iy) * Dx) {
      X += StepX;
      ++Ix;
    } else {
      Y += StepY;
      ++Iy;
    }
    PlotClipped(X, Y, C);
  }
}
