// The pixel walks of lines and fills, and the rows and rectangles they build on.
#include "Walks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The first column from X to Last whose pixel has Colour, or Last + 1. The runs a
// fill meets are mostly short: the first few pixels are looked at one by one.
int FindColour(const unsigned char* Row, int X, int Last, unsigned char Colour) {
  for (const int Near = std::min(Last, X + 7); X <= Near; ++X)
    if (Row[X] == Colour) return X;
  if (X > Last) return X;
  const void* Found = std::memchr(Row + X, Colour, static_cast<size_t>(Last - X + 1));
  return Found ? static_cast<int>(static_cast<const unsigned char*>(Found) - Row) : Last + 1;
}

// The first column from X to Last whose pixel has another colour, or Last + 1; eight
// pixels at a time where it can.
int SkipColour(const unsigned char* Row, int X, int Last, unsigned char Colour) {
  const std::uint64_t EightOfColour = 0x0101010101010101ULL * Colour;
  for (std::uint64_t Pixels; X + 7 <= Last; X += 8) {
    std::memcpy(&Pixels, Row + X, sizeof Pixels);
    if (Pixels != EightOfColour) break;
  }
  while (X <= Last && Row[X] == Colour) ++X;
  return X;
}

}  // namespace

void FillRect(PixelRect R, unsigned char Colour) {
  PictureChange Change;
  for (int Y = R.Y1; Y <= R.Y2; ++Y) Change.Fill(Y, R.X1, R.X2, Colour);
}

void FrameRect(PixelRect R, unsigned char Colour) {
  PictureChange Change;
  auto PlotOnScreen = [&](int X, int Y) {
    if (X >= 0 && X < ScreenWidth && Y >= 0 && Y < ScreenHeight) Change.Set(X, Y, Colour);
  };
  for (int X = R.X1 - 1; X <= R.X2 + 1; ++X) {
    PlotOnScreen(X, R.Y1 - 1);
    PlotOnScreen(X, R.Y2 + 1);
  }
  for (int Y = R.Y1 - 1; Y <= R.Y2 + 1; ++Y) {
    PlotOnScreen(R.X1 - 1, Y);
    PlotOnScreen(R.X2 + 1, Y);
  }
}

namespace {

// A line is a four-connected walk from A to B: Dx steps along x and Dy along y,
// each moving one pixel along one axis, towards the ideal line: the i-th step along
// x (from 0) comes at (2i + 1) / 2Dx of the way, the j-th along y at (2j + 1) / 2Dy,
// and an x step goes first only when it comes strictly earlier. Lines fanned out
// from one point to neighbouring end points then leave no holes between them.
//
// The walk is monotone along both axes, so the pixels of it in the clip rectangle are one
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
  int X, Y;              // the first pixel in the clip rectangle
  int StepX, StepY;      // the directions along x and y
  long long Dx, Dy;      // the whole line's steps along each axis
  long long Error;       // negative when the next step is along x
  long long Steps = -1;  // steps to walk from X, Y; negative: nothing in the clip rectangle
};

LineWalk StartLineWalk(const PixelRect& Clip, int Ax, int Ay, int Bx, int By) {
  LineWalk Walk;
  Walk.StepX = Ax < Bx ? 1 : -1;
  Walk.StepY = Ay < By ? 1 : -1;
  const long long Dx = std::abs(static_cast<long long>(Bx) - Ax);
  const long long Dy = std::abs(static_cast<long long>(By) - Ay);
  Walk.Dx = Dx;
  Walk.Dy = Dy;
  // The steps along each axis that keep that coordinate in the clip rectangle.
  const long long LowX = Walk.StepX > 0 ? Clip.X1 - Ax : Ax - Clip.X2;
  const long long HighX = Walk.StepX > 0 ? Clip.X2 - Ax : Ax - Clip.X1;
  const long long LowY = Walk.StepY > 0 ? Clip.Y1 - Ay : Ay - Clip.Y2;
  const long long HighY = Walk.StepY > 0 ? Clip.Y2 - Ay : Ay - Clip.Y1;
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

// Seeds waiting to be filled. A run of a row is seeded at most once from the row
// above and once from the row below, as each filled run is filled only once, so
// twice the screen always fits.
struct Seed {
  short X, Y;
};
Seed FillStack[2 * ScreenWidth * ScreenHeight + 1];

}  // namespace

void DrawPaint(PixelRect Clip, int Sx, int Sy, unsigned char C) {
  if (!InRect(Clip, Sx, Sy) || Picture[Sy][Sx] == C) return;
  // Row by row: a seed's whole run of pixels without the colour is filled at once,
  // and each run that touches it in the rows above and below becomes a seed.
  int Top = 0;
  PictureChange Change;
  const auto Push = [&](int X, int Y) {
    FillStack[Top++] = {static_cast<short>(X), static_cast<short>(Y)};
  };
  Push(Sx, Sy);
  while (Top > 0) {
    const Seed At = FillStack[--Top];
    const int Py = At.Y;
    const unsigned char* Row = Picture[Py];
    int Left = At.X;
    if (Row[Left] == C) continue;  // filled since it was seeded
    while (Left > Clip.X1 && Row[Left - 1] != C) --Left;
    const int Right = FindColour(Row, Left, Clip.X2, C) - 1;
    Change.Fill(Py, Left, Right, C);
    for (const int Ny : {Py - 1, Py + 1}) {
      if (Ny < Clip.Y1 || Ny > Clip.Y2) continue;
      const unsigned char* Next = Picture[Ny];
      for (int Nx = SkipColour(Next, Left, Right, C); Nx <= Right;
           Nx = SkipColour(Next, FindColour(Next, Nx, Right, C), Right, C))
        Push(Nx, Ny);
    }
  }
}

void DrawLine(PixelRect Clip, int Ax, int Ay, int Bx, int By, unsigned char C) {
  const LineWalk Walk = StartLineWalk(Clip, Ax, Ay, Bx, By);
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
  const unsigned char* Pixel = &Picture[Walk.Y][Walk.X];
  PictureChange Change;
  auto Visit = [&](const unsigned char* At) { Change.SetAt(At, C); };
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
}
