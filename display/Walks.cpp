// The viewport, the world window, and the drawing operations on the picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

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

bool InViewport(int X, int Y) {
  return X >= Viewport.X1 && X <= Viewport.X2 && Y >= Viewport.Y1 && Y <= Viewport.Y2;
}

// The rectangle of the pixels that an operation really changed: setting a pixel to
// the colour it has is no change, so a retraced shape leaves nothing to present.
struct Changes {
  PixelRect Box = {ScreenWidth, ScreenHeight, -1, -1};
  void Add(int X, int Y) {
    if (X < Box.X1) Box.X1 = X;
    if (X > Box.X2) Box.X2 = X;
    if (Y < Box.Y1) Box.Y1 = Y;
    if (Y > Box.Y2) Box.Y2 = Y;
  }
  void AddRow(int Y, int X1, int X2) {
    Add(X1, Y);
    Add(X2, Y);
  }
  void Mark() const {
    if (!IsEmpty(Box)) MarkDirty(Box.X1, Box.Y1, Box.X2, Box.Y2);
  }
};

void Plot(int X, int Y, unsigned char Colour, Changes& Changed) {
  if (Picture[Y][X] == Colour) return;
  Picture[Y][X] = Colour;
  Changed.Add(X, Y);
}

void PlotClipped(int X, int Y, unsigned char Colour, Changes& Changed) {
  if (InViewport(X, Y)) Plot(X, Y, Colour, Changed);
}

// The first column from X to Last whose pixel has Colour, or Last + 1.
int FindColour(const unsigned char* Row, int X, int Last, unsigned char Colour) {
  if (X > Last) return X;
  const void* Found = std::memchr(Row + X, Colour, static_cast<size_t>(Last - X + 1));
  return Found ? static_cast<int>(static_cast<const unsigned char*>(Found) - Row) : Last + 1;
}

// The first column from X to Last whose pixel has another colour, or Last + 1; eight
// pixels at a time where it can.
int SkipColour(const unsigned char* Row, int X, int Last, unsigned char Colour) {
  const std::uint64_t Eight = 0x0101010101010101ULL * Colour;
  for (std::uint64_t Pixels; X + 7 <= Last; X += 8) {
    std::memcpy(&Pixels, Row + X, sizeof Pixels);
    if (Pixels != Eight) break;
  }
  while (X <= Last && Row[X] == Colour) ++X;
  return X;
}

// Rows of each colour, to find the rows that already have it.
struct SolidRows {
  unsigned char Rows[16][ScreenWidth];
  SolidRows() {
    for (int Colour = 0; Colour < 16; ++Colour) std::memset(Rows[Colour], Colour, ScreenWidth);
  }
};
const SolidRows Solid;

// Fills columns X1..X2 of row Y, noting the span that changed.
void FillRow(int Y, int X1, int X2, unsigned char Colour, Changes& Changed) {
  unsigned char* Row = Picture[Y];
  const auto Width = static_cast<size_t>(X2 - X1 + 1);
  if (std::memcmp(Row + X1, Solid.Rows[Colour], Width) == 0) return;
  int First = X1;
  while (Row[First] == Colour) ++First;
  int Last = X2;
  while (Row[Last] == Colour) --Last;
  std::memset(Row + First, Colour, static_cast<size_t>(Last - First + 1));
  Changed.AddRow(Y, First, Last);
}

void FillRect(const PixelRect& R, unsigned char Colour) {
  Changes Changed;
  for (int Y = R.Y1; Y <= R.Y2; ++Y) FillRow(Y, R.X1, R.X2, Colour, Changed);
  Changed.Mark();
}

bool IsColour(int Colour) { return Colour >= 0 && Colour <= 15; }
bool OnScreen(int X, int Y) { return X >= 0 && X < ScreenWidth && Y >= 0 && Y < ScreenHeight; }

void PlotOnScreen(int X, int Y, unsigned char Colour, Changes& Changed) {
  if (OnScreen(X, Y)) Plot(X, Y, Colour, Changed);
}

// The vertical squeeze of the circle: the pixels are taller than they are wide.
int Squeeze(int V) { return (187 * V + 128) >> 8; }

// A line is a four-connected walk from A to B: Dx steps along x and Dy along y,
// each moving one pixel along one axis, towards the ideal line: the i-th step along
// x (from 0) comes at (2i + 1) / 2Dx of the way, the j-th along y at (2j + 1) / 2Dy,
// and an x step goes first only when it comes strictly earlier. Lines fanned out
// from one point to neighbouring end points then leave no holes between them.
//
// The walk is monotone along both axes, so the pixels of it in the viewport are one
// unbroken run of it; that run is found by counting steps, and only it is walked.

// Steps along y before the A-th along x (A >= 1, so Dx >= 1).
long long StepsYBefore(long long A, long long Dx, long long Dy) {
  return std::min(Dy, ((2 * A - 1) * Dy + Dx) / (2 * Dx));
}

// Steps along x before the B-th along y (B >= 1, so Dy >= 1).
long long StepsXBefore(long long B, long long Dx, long long Dy) {
  return std::min(Dx, ((2 * B - 1) * Dx - 1 + Dy) / (2 * Dy));
}

struct LineWalk {
  int X, Y;              // the first pixel in the viewport
  int StepX, StepY;      // the directions along x and y
  long long Dx, Dy;      // the whole line's steps along each axis
  long long Error;       // negative when the next step is along x
  long long Steps = -1;  // steps to walk from X, Y; negative: nothing in the viewport
};

LineWalk StartLineWalk(int Ax, int Ay, int Bx, int By) {
  LineWalk Walk;
  Walk.StepX = Ax < Bx ? 1 : -1;
  Walk.StepY = Ay < By ? 1 : -1;
  const long long Dx = std::abs(static_cast<long long>(Bx) - Ax);
  const long long Dy = std::abs(static_cast<long long>(By) - Ay);
  Walk.Dx = Dx;
  Walk.Dy = Dy;
  // The steps along each axis that keep that coordinate in the viewport.
  const long long LowX = Walk.StepX > 0 ? Viewport.X1 - Ax : Ax - Viewport.X2;
  const long long HighX = Walk.StepX > 0 ? Viewport.X2 - Ax : Ax - Viewport.X1;
  const long long LowY = Walk.StepY > 0 ? Viewport.Y1 - Ay : Ay - Viewport.Y2;
  const long long HighY = Walk.StepY > 0 ? Viewport.Y2 - Ay : Ay - Viewport.Y1;
  const long long FromX = std::max(0LL, LowX), ToX = std::min(Dx, HighX);
  const long long FromY = std::max(0LL, LowY), ToY = std::min(Dy, HighY);
  if (FromX > ToX || FromY > ToY) return Walk;
  // Where the walk has made FromX steps along x and FromY along y, whichever of the
  // two comes later: the first pixel with both coordinates in.
  long long Ix = 0, Iy = 0;
  if (FromX > 0) {
    Ix = FromX;
    Iy = StepsYBefore(FromX, Dx, Dy);
  }
  if (FromY > 0) {
    const long long Jx = StepsXBefore(FromY, Dx, Dy);
    if (Jx + FromY > Ix + Iy) {
      Ix = Jx;
      Iy = FromY;
    }
  }
  // The last pixel before either coordinate leaves.
  long long End = Dx + Dy;
  if (ToX < Dx) End = std::min(End, ToX + StepsYBefore(ToX + 1, Dx, Dy));
  if (ToY < Dy) End = std::min(End, StepsXBefore(ToY + 1, Dx, Dy) + ToY);
  if (End < Ix + Iy) return Walk;
  Walk.X = Ax + Walk.StepX * static_cast<int>(Ix);
  Walk.Y = Ay + Walk.StepY * static_cast<int>(Iy);
  Walk.Error = (1 + 2 * Ix) * Dy - (1 + 2 * Iy) * Dx;
  Walk.Steps = End - Ix - Iy;
  return Walk;
}

// The circle's midpoint walk keeps D = (x + 1)^2 + y^2 - y - R^2 as it goes, and
// y is then the largest with x^2 + y^2 - y < R^2 (for R >= 1), until its last step,
// the first where x reaches y. So the walk can start at any x before that.
long long CircleYSquared(long long X, long long Y) { return X * X + Y * Y - Y; }

int CircleY(long long X, long long R) {
  const long long Limit = R * R;
  auto Y = static_cast<long long>(
      0.5 + std::sqrt(std::max(0.0, static_cast<double>(Limit - X * X) + 0.25)));
  while (Y > 0 && CircleYSquared(X, Y) >= Limit) --Y;
  while (CircleYSquared(X, Y + 1) < Limit) ++Y;
  return static_cast<int>(Y);
}

long long CircleDecision(long long X, long long Y, long long R) {
  return CircleYSquared(X + 1, Y) - R * R;
}

// The eight pixels of a circle's walk at step Dx, Dy: one in each octant, squeezed.
std::array<std::pair<int, int>, 8> EightPixels(int Cx, int Cy, int Dx, int Dy) {
  const int Sy = Squeeze(Dy), Sx = Squeeze(Dx);
  return {{{Cx + Dx, Cy + Sy},
           {Cx - Dx, Cy + Sy},
           {Cx + Dx, Cy - Sy},
           {Cx - Dx, Cy - Sy},
           {Cx + Dy, Cy + Sx},
           {Cx - Dy, Cy + Sx},
           {Cx + Dy, Cy - Sx},
           {Cx - Dy, Cy - Sx}}};
}

// One step of the walk along x, and along y where D says.
void StepCircle(int& Dx, int& Dy, long long& D) {
  if (D < 0) {
    D += 2 * Dx + 3;
  } else {
    D += 2 * (Dx - Dy) + 5;
    --Dy;
  }
  ++Dx;
}

struct StepRange {
  int First, Last;
};

// The smallest V in 0..Top (or Top + 1) for which Reaches(V) holds, Reaches being
// false then true along 0..Top.
template <typename Condition>
int FirstWhere(int Top, Condition Reaches) {
  int Low = 0, High = Top + 1;
  while (Low < High) {
    const int Middle = Low + (High - Low) / 2;
    if (Reaches(Middle))
      High = Middle;
    else
      Low = Middle + 1;
  }
  return Low;
}

// The distances from Centre of the pixels From..To.
StepRange Distances(int Centre, int From, int To) {
  if (Centre < From) return {From - Centre, To - Centre};
  if (Centre > To) return {Centre - To, Centre - From};
  return {0, std::max(Centre - From, To - Centre)};
}

// The steps x of a circle's walk (radius R >= 1) at which one of its eight pixels
// can lie in the viewport: those where x and the squeezed y are both distances of
// viewport pixels from the centre, and those where y and the squeezed x are. Each is
// a range, as the squeeze grows with its argument and y shrinks as x grows.
std::array<StepRange, 3> VisibleCircleSteps(int Cx, int Cy, int R) {
  const StepRange Across = Distances(Cx, Viewport.X1, Viewport.X2);
  const StepRange Down = Distances(Cy, Viewport.Y1, Viewport.Y2);
  const int Top = R;
  // Values v in 0..R whose squeeze lies within Down.
  const StepRange Squeezed = {FirstWhere(Top, [&](int V) { return Squeeze(V) >= Down.First; }),
                              FirstWhere(Top, [&](int V) { return Squeeze(V) > Down.Last; }) - 1};
  // Steps x whose y lies within Values.
  auto WhereY = [&](StepRange Values) {
    return StepRange{FirstWhere(Top, [&](int Xs) { return CircleY(Xs, R) <= Values.Last; }),
                     FirstWhere(Top, [&](int Xs) { return CircleY(Xs, R) < Values.First; }) - 1};
  };
  auto Meet = [](StepRange A, StepRange B) {
    return StepRange{std::max(A.First, B.First), std::min(A.Last, B.Last)};
  };
  StepRange Upright = Meet(Across, WhereY(Squeezed));  // pixels (cx +- x, cy +- s(y))
  StepRange Flat = Meet(Squeezed, WhereY(Across));     // pixels (cx +- y, cy +- s(x))
  // The walk can only start where y still exceeds x, and its last step may have a
  // y the formula does not give: from the last such start on, it walks to its end.
  const int LastStart =
      std::max(0, FirstWhere(Top, [&](int Xs) { return CircleY(Xs, R) <= Xs; }) - 1);
  std::array<StepRange, 3> Ranges = {Upright, Flat, StepRange{LastStart, R}};
  for (StepRange& Range : Ranges)
    if (Range.First <= Range.Last) Range.First = std::min(Range.First, LastStart);
  std::sort(Ranges.begin(), Ranges.end(),
            [](const StepRange& A, const StepRange& B) { return A.First < B.First; });
  // Merged, in order, the empty ones last.
  std::array<StepRange, 3> Merged = {StepRange{1, 0}, StepRange{1, 0}, StepRange{1, 0}};
  int Count = 0;
  for (const StepRange& Range : Ranges) {
    if (Range.First > Range.Last) continue;
    if (Count > 0 && Range.First <= Merged[Count - 1].Last + 1)
      Merged[Count - 1].Last = std::max(Merged[Count - 1].Last, Range.Last);
    else
      Merged[Count++] = Range;
  }
  return Merged;
}

// Seeds waiting to be filled. A run of a row is seeded at most once from the row
// above and once from the row below, as each filled run is filled only once, so
// twice the screen always fits.
int FillStack[2 * ScreenWidth * ScreenHeight + 1];

// ---- The drawings, in pixels

void DrawCircle(int Cx, int Cy, int R, unsigned char C) {
  Changes Changed;
  const int Reach = R < 0 ? -R : R;
  // A circle wholly in the viewport, as the program's are, needs no clipping.
  const bool Inside = Cx - Reach >= Viewport.X1 && Cx + Reach <= Viewport.X2 &&
                      Cy - Squeeze(Reach) >= Viewport.Y1 && Cy + Squeeze(Reach) <= Viewport.Y2;
  auto PlotEight = [&](int Dx, int Dy) __attribute__((always_inline)) {
    if (Inside) {
      // Written out: the program's circles all come here, and stay inlined so.
      const int Sy = Squeeze(Dy), Sx = Squeeze(Dx);
      Plot(Cx + Dx, Cy + Sy, C, Changed);
      Plot(Cx - Dx, Cy + Sy, C, Changed);
      Plot(Cx + Dx, Cy - Sy, C, Changed);
      Plot(Cx - Dx, Cy - Sy, C, Changed);
      Plot(Cx + Dy, Cy + Sx, C, Changed);
      Plot(Cx - Dy, Cy + Sx, C, Changed);
      Plot(Cx + Dy, Cy - Sx, C, Changed);
      Plot(Cx - Dy, Cy - Sx, C, Changed);
      return;
    }
    for (const auto& [X, Y] : EightPixels(Cx, Cy, Dx, Dy)) PlotClipped(X, Y, C, Changed);
  };
  if (Cx + Reach < Viewport.X1 || Cx - Reach > Viewport.X2 || Cy + Squeeze(Reach) < Viewport.Y1 ||
      Cy - Squeeze(Reach) > Viewport.Y2) {
    // The outline misses the viewport.
  } else if (R <= 0) {
    PlotEight(0, R);  // the walk's first pixels are its last
  } else {
    // A small circle is walked whole; a large one only where it may be seen.
    constexpr int SmallRadius = 256;
    const std::array<StepRange, 3> Ranges =
        R <= SmallRadius
            ? std::array<StepRange, 3>{StepRange{0, R}, StepRange{1, 0}, StepRange{1, 0}}
            : VisibleCircleSteps(Cx, Cy, R);
    for (const StepRange& Range : Ranges) {
      if (Range.First > Range.Last) continue;
      int Dx = Range.First, Dy = CircleY(Range.First, R);
      long long D = CircleDecision(Dx, Dy, R);
      for (;;) {
        PlotEight(Dx, Dy);
        if (Dx >= Dy || Dx >= Range.Last) break;
        StepCircle(Dx, Dy, D);
      }
      if (Dx >= Dy) break;
    }
  }
  Changed.Mark();
}

void DrawPaint(int Sx, int Sy, unsigned char C) {
  if (!InViewport(Sx, Sy) || Picture[Sy][Sx] == C) return;
  // Row by row: a seed's whole run of pixels without the colour is filled at once,
  // and each run that touches it in the rows above and below becomes a seed.
  int Top = 0;
  Changes Changed;
  FillStack[Top++] = Sy * ScreenWidth + Sx;
  while (Top > 0) {
    const int Index = FillStack[--Top];
    const int Py = Index / ScreenWidth;
    unsigned char* Row = Picture[Py];
    int Left = Index % ScreenWidth;
    if (Row[Left] == C) continue;  // filled since it was seeded
    while (Left > Viewport.X1 && Row[Left - 1] != C) --Left;
    const int Right = FindColour(Row, Left, Viewport.X2, C) - 1;
    std::memset(Row + Left, C, static_cast<size_t>(Right - Left + 1));
    Changed.AddRow(Py, Left, Right);
    for (const int Ny : {Py - 1, Py + 1}) {
      if (Ny < Viewport.Y1 || Ny > Viewport.Y2) continue;
      const unsigned char* Next = Picture[Ny];
      for (int Nx = SkipColour(Next, Left, Right, C); Nx <= Right;
           Nx = SkipColour(Next, FindColour(Next, Nx, Right, C), Right, C))
        FillStack[Top++] = Ny * ScreenWidth + Nx;
    }
  }
  Changed.Mark();
}

void DrawLine(int Ax, int Ay, int Bx, int By, unsigned char C) {
  const LineWalk Walk = StartLineWalk(Ax, Ay, Bx, By);
  if (Walk.Steps < 0) return;
  // Walked along its major axis (x when Dx >= Dy) in runs: between two steps along
  // the minor axis come Runs or Runs + 1 steps along the major one, so each run
  // costs one decision, not one a step. Error is kept so that a major step is next
  // while it is negative: the walk's own error, or its opposite less one.
  const bool AlongX = Walk.Dx >= Walk.Dy;
  const long long Major = AlongX ? Walk.Dx : Walk.Dy, Minor = AlongX ? Walk.Dy : Walk.Dx;
  const long long MajorAdd = 2 * Minor, MinorSub = 2 * Major;
  const int XStep = Walk.StepX, YStep = Walk.StepY * ScreenWidth;
  const int MajorStep = AlongX ? XStep : YStep, MinorStep = AlongX ? YStep : XStep;
  long long Error = AlongX ? Walk.Error : -Walk.Error - 1;
  unsigned char* Pixel = &Picture[Walk.Y][Walk.X];
  // The walk stays on the monotone path, so the first and the last pixel changed
  // span all that changed.
  unsigned char* First = nullptr;
  unsigned char* Last = nullptr;
  auto Visit = [&](unsigned char* At) {
    if (*At == C) return;
    *At = C;
    if (!First) First = At;
    Last = At;
  };
  // Count pixels from the one after Pixel, MajorStep apart.
  auto VisitRun = [&](long long Count) {
    for (; Count > 0; --Count) {
      Pixel += MajorStep;
      Visit(Pixel);
    }
  };
  Visit(Pixel);
  long long Left = Walk.Steps;
  if (MajorAdd == 0) {
    VisitRun(Left);
    Left = 0;
  }
  // Step by step up to the first minor step, after which every run is Runs or
  // Runs + 1 long.
  while (Left > 0) {
    --Left;
    if (Error < 0) {
      Pixel += MajorStep;
      Error += MajorAdd;
      Visit(Pixel);
      continue;
    }
    Pixel += MinorStep;
    Error -= MinorSub;
    Visit(Pixel);
    break;
  }
  const long long Runs = MajorAdd == 0 ? 0 : MinorSub / MajorAdd;
  while (Left > 0) {
    long long Count = Runs;
    Error += Runs * MajorAdd;
    if (Error < 0) {
      ++Count;
      Error += MajorAdd;
    }
    if (Count >= Left) {
      VisitRun(Left);
      break;
    }
    VisitRun(Count);
    Left -= Count + 1;
    Pixel += MinorStep;
    Error -= MinorSub;
    Visit(Pixel);
  }
  if (!First) return;
  const auto Offset = [&](const unsigned char* At) {
    return static_cast<int>(At - &Picture[0][0]);
  };
  const int FirstX = Offset(First) % ScreenWidth, FirstY = Offset(First) / ScreenWidth;
  const int LastX = Offset(Last) % ScreenWidth, LastY = Offset(Last) / ScreenWidth;
  MarkDirty(std::min(FirstX, LastX), std::min(FirstY, LastY), std::max(FirstX, LastX),
            std::max(FirstY, LastY));
}

}  // namespace

// ---- The operations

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
  Changes Changed;
  for (int X = X1 - 1; X <= X2 + 1; ++X) {
    PlotOnScreen(X, Y1 - 1, B, Changed);
    PlotOnScreen(X, Y2 + 1, B, Changed);
  }
  for (int Y = Y1 - 1; Y <= Y2 + 1; ++Y) {
    PlotOnScreen(X1 - 1, Y, B, Changed);
    PlotOnScreen(X2 + 1, Y, B, Changed);
  }
  Changed.Mark();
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
  DrawCircle(MapX(X), MapY(Y), MapRadius(Radius), static_cast<unsigned char>(Colour));
}

void Paint(float X, float Y, int Colour) {
  BeforeOperation();
  if (!IsColour(Colour)) Fault();
  DrawPaint(MapX(X), MapY(Y), static_cast<unsigned char>(Colour));
}

void Line(float X1, float Y1, float X2, float Y2, int Colour) {
  BeforeOperation();
  if (!IsColour(Colour)) Fault();
  DrawLine(MapX(X1), MapY(Y1), MapX(X2), MapY(Y2), static_cast<unsigned char>(Colour));
}
