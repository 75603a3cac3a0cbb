// The walk of a circle's outline: the midpoint walk of one octant, its pixels
// mirrored into the other seven and squeezed upright.
#include <algorithm>
#include <array>
#include <cmath>

#include "Walks.h"

namespace {

// The vertical squeeze of the circle: a pixel is 256/187 times as tall as it is
// wide (the pixel aspect ratio of 640x350 on a 4:3 screen, 187/256 = 0.73), so a
// round circle spans 187/256 as many rows as columns.
int Squeeze(int V) { return (187 * V + 128) >> 8; }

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
// can lie in the clip rectangle: those where x and the squeezed y are both distances of
// clipped pixels from the centre, and those where y and the squeezed x are. Each is
// a range, as the squeeze grows with its argument and y shrinks as x grows.
std::array<StepRange, 3> VisibleCircleSteps(const PixelRect& Clip, int Cx, int Cy, int R) {
  const StepRange Across = Distances(Cx, Clip.X1, Clip.X2);
  const StepRange Down = Distances(Cy, Clip.Y1, Clip.Y2);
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

// The eight pixels of step Dx, Dy: one in each octant, squeezed. Unclipped, the
// circle lies wholly in the clip rectangle, as the program's do.
template <bool Clipped>
__attribute__((always_inline)) inline void PlotEight(const PixelRect& Clip, int Cx, int Cy, int Dx,
                                                     int Dy, unsigned char C,
                                                     PictureChange& Change) {
  const int Sy = Squeeze(Dy), Sx = Squeeze(Dx);
  const auto Put = [&](int X, int Y) __attribute__((always_inline)) {
    if (!Clipped || InRect(Clip, X, Y)) Change.Set(X, Y, C);
  };
  Put(Cx + Dx, Cy + Sy);
  Put(Cx - Dx, Cy + Sy);
  Put(Cx + Dx, Cy - Sy);
  Put(Cx - Dx, Cy - Sy);
  Put(Cx + Dy, Cy + Sx);
  Put(Cx - Dy, Cy + Sx);
  Put(Cx + Dy, Cy - Sx);
  Put(Cx - Dy, Cy - Sx);
}

// The walk's steps from Range.First to Range.Last, or to its end where that comes
// first (R >= 1); true at its end.
template <bool Clipped>
bool WalkCircle(const PixelRect& Clip, int Cx, int Cy, int R, StepRange Range, unsigned char C,
                PictureChange& Change) {
  // At x = 0 the walk's y is R itself, without a square root.
  int Dx = Range.First, Dy = Range.First == 0 ? R : CircleY(Range.First, R);
  long long D = CircleDecision(Dx, Dy, R);
  for (;;) {
    PlotEight<Clipped>(Clip, Cx, Cy, Dx, Dy, C, Change);
    if (Dx >= Dy || Dx >= Range.Last) break;
    StepCircle(Dx, Dy, D);
  }
  return Dx >= Dy;
}

}  // namespace

void DrawCircle(PixelRect Clip, int Cx, int Cy, int R, unsigned char C) {
  PictureChange Change;
  const int Reach = R < 0 ? -R : R;
  if (Cx + Reach < Clip.X1 || Cx - Reach > Clip.X2 || Cy + Squeeze(Reach) < Clip.Y1 ||
      Cy - Squeeze(Reach) > Clip.Y2) {
    // The outline misses the clip rectangle.
  } else if (R <= 0) {
    PlotEight<true>(Clip, Cx, Cy, 0, R, C, Change);  // the walk's first pixels are its last
  } else if (Cx - R >= Clip.X1 && Cx + R <= Clip.X2 && Cy - Squeeze(R) >= Clip.Y1 &&
             Cy + Squeeze(R) <= Clip.Y2) {
    WalkCircle<false>(Clip, Cx, Cy, R, {0, R}, C, Change);
  } else {
    // A small circle is walked whole; a large one only where it may be seen.
    constexpr int SmallRadius = 256;
    const std::array<StepRange, 3> Ranges =
        R <= SmallRadius
            ? std::array<StepRange, 3>{StepRange{0, R}, StepRange{1, 0}, StepRange{1, 0}}
            : VisibleCircleSteps(Clip, Cx, Cy, R);
    for (const StepRange& Range : Ranges)
      if (Range.First <= Range.Last && WalkCircle<true>(Clip, Cx, Cy, R, Range, C, Change)) break;
  }
}
