// Lines and circles drawn only where they can be seen, compared pixel for pixel with
// plain walks of the whole unclipped shapes; and every drawing reports only the
// pixels it really changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Display.h"
#include "Headless.h"
#include "TestSupport.h"

namespace {

// The picture a plain walk should leave, and the rectangle of what it changed.
struct Expected {
  // Not set on construction: Before fills it from the real picture.
  unsigned char Pixels[ScreenHeight][ScreenWidth];
  // Starts inside out, with the left edge right of the right one, so that the first changed pixel
  // sets all four edges: a first change at (5, 7) gives (5, 7)-(5, 7). If nothing changes it stays
  // that way and counts as empty.
  PixelRect Changed = {ScreenWidth, ScreenHeight, -1, -1};
  PixelRect Clip;

  // Takes wide coordinates because the walks run far off the screen; the clip test must come
  // before they are used as indexes.
  void Plot(long long X, long long Y, unsigned char Colour) {
    if (X < Clip.X1 || X > Clip.X2 || Y < Clip.Y1 || Y > Clip.Y2) return;
    // A pixel that already has the colour is no change, so it must not widen the rectangle.
    if (Pixels[Y][X] == Colour) return;
    Pixels[Y][X] = Colour;
    Changed.X1 = std::min(Changed.X1, static_cast<int>(X));
    Changed.Y1 = std::min(Changed.Y1, static_cast<int>(Y));
    Changed.X2 = std::max(Changed.X2, static_cast<int>(X));
    Changed.Y2 = std::max(Changed.Y2, static_cast<int>(Y));
  }
};

// Must be called before the real drawing, because it copies the picture as it stands; the walk
// then draws on that copy while the display services draw on the original.
Expected Before(const PixelRect& Clip) {
  Expected Result;
  std::memcpy(Result.Pixels, Picture, sizeof Picture);
  Result.Clip = Clip;
  return Result;
}

// The whole line, one multiply a step: an x step first only when its midpoint comes
// strictly before the next y step's.
void WalkLine(Expected& Into, long long Ax, long long Ay, long long Bx, long long By,
              unsigned char Colour) {
  const long long Dx = std::abs(Bx - Ax), Dy = std::abs(By - Ay);
  const long long StepX = Ax < Bx ? 1 : -1, StepY = Ay < By ? 1 : -1;
  long long X = Ax, Y = Ay;
  Into.Plot(X, Y, Colour);
  // Moves along one axis at a time, Dx + Dy steps in all, so successive pixels share an edge. A
  // line of no length skips the loop and leaves its single starting pixel.
  for (long long Ix = 0, Iy = 0; Ix < Dx || Iy < Dy;) {
    // Compares the midpoints (1 + 2 Ix) / 2 Dx and (1 + 2 Iy) / 2 Dy, multiplied out so that a Dx
    // or Dy of zero needs no division. With Dx = 2 and Dy = 1 the tests are 1 < 2, 3 < 2 and 3 <
    // 6, giving steps x, y, x. A tie goes to y. Once an axis has made all its steps the test picks
    // the other, so the walk ends exactly on B. The products outgrow 32 bits for far ends, hence
    // long long.
    if ((1 + 2 * Ix) * Dy < (1 + 2 * Iy) * Dx) {
      X += StepX;
      ++Ix;
    } else {
      Y += StepY;
      ++Iy;
    }
    Into.Plot(X, Y, Colour);
  }
}

// Scales a vertical distance by 187/256, rounded to the nearest pixel: 100 gives 18828 >> 8, which
// is 73.
int Squeeze(long long V) { return static_cast<int>((187 * V + 128) >> 8); }

// The whole midpoint circle.
void WalkCircle(Expected& Into, long long Cx, long long Cy, long long R, unsigned char Colour) {
  // D decides between going straight on and stepping inwards. For radius 3 it runs -2, 1, 2, and
  // the offsets (Dx, Dy) are (0, 3), (1, 3) and (2, 2).
  long long Dx = 0, Dy = R, D = 1 - R;
  for (;;) {
    const int Sy = Squeeze(Dy), Sx = Squeeze(Dx);
    // One eighth of the circle is walked and mirrored into the rest, here and in the next loop
    // with the offsets swapped. Only the vertical offsets are squeezed.
    for (const long long Px : {Cx + Dx, Cx - Dx})
      for (const long long Py : {Cy + Sy, Cy - Sy}) Into.Plot(Px, Py, Colour);
    for (const long long Px : {Cx + Dy, Cx - Dy})
      for (const long long Py : {Cy + Sx, Cy - Sx}) Into.Plot(Px, Py, Colour);
    // Tested after plotting, so radius 0 still leaves its centre. A negative radius gets one round
    // too: -3 plots two pixels above and below the centre and three to either side.
    if (Dx >= Dy) break;
    if (D < 0) {
      D += 2 * Dx + 3;
    } else {
      // Uses Dx and Dy as they were for the pixels just plotted, so it has to come before both are
      // moved.
      D += 2 * (Dx - Dy) + 5;
      --Dy;
    }
    ++Dx;
  }
}

std::string RectName(const PixelRect& R) {
  if (IsEmpty(R)) return "nothing";
  std::ostringstream Name;
  Name << PixelName(R.X1, R.Y1) << "-" << PixelName(R.X2, R.Y2);
  return Name.str();
}

// Empty when the picture and the reported change are the plain walk's.
std::string Mismatch(const Expected& Want, const PixelRect& Reported) {
  // The quick comparison of the whole picture spares the search by pixel when all is well; the
  // loops then name the first wrong pixel from the top. The rectangle is looked at only once the
  // pixels agree.
  if (std::memcmp(Picture, Want.Pixels, sizeof Picture) != 0)
    for (int Y = 0; Y < ScreenHeight; ++Y)
      for (int X = 0; X < ScreenWidth; ++X)
        if (Picture[Y][X] != Want.Pixels[Y][X]) {
          std::ostringstream Message;
          Message << "pixel " << PixelName(X, Y) << " is " << int{Picture[Y][X]} << ", not "
                  << int{Want.Pixels[Y][X]};
          return Message.str();
        }
  // Two empty rectangles match whatever numbers they hold, since emptiness can be written in many
  // ways.
  const bool Same = (IsEmpty(Reported) && IsEmpty(Want.Changed)) ||
                    (Reported.X1 == Want.Changed.X1 && Reported.Y1 == Want.Changed.Y1 &&
                     Reported.X2 == Want.Changed.X2 && Reported.Y2 == Want.Changed.Y2);
  if (Same) return {};
  return "reported " + RectName(Reported) + ", changed " + RectName(Want.Changed);
}

// Viewports: the whole screen, the program's, thin ones and a corner.
constexpr PixelRect Viewports[] = {{0, 0, ScreenWidth - 1, ScreenHeight - 1},
                                   {80, 7, 537, 257},
                                   {300, 0, 301, 349},
                                   {0, 170, 639, 171},
                                   {600, 300, 639, 349}};

// With no window, coordinates are pixels from the viewport's corner.
void SetUpViewport(const PixelRect& V) {
  ClearTextScreen();
  SetGraphicsMode();
  SetViewport(V.X1, V.Y1, V.X2, V.Y2, 0, 14);
  // Drops what the setup changed, so that the first shape's report is its own.
  TakeDirty();
}

// The walks use screen pixels and the drawing calls count from the viewport's corner: column 100
// in a viewport starting at 80 is passed as 20.
float Relative(long long Pixel, int Corner) { return static_cast<float>(Pixel - Corner); }

struct Segment {
  long long Ax, Ay, Bx, By;
};

std::string SegmentName(const PixelRect& V, const Segment& S) {
  std::ostringstream Name;
  Name << "viewport " << RectName(V) << ", line (" << S.Ax << ", " << S.Ay << ")-(" << S.Bx << ", "
       << S.By << ")";
  return Name.str();
}

// Beyond about this the services clamp a mapped coordinate; these stay exact in a float.
constexpr long long Far = (1 << 20) - 1000;

// Hand-picked lines come first: very long ones in many directions, single points on and off the
// screen, and lines just outside its edges. The random ones follow from a fixed seed, so a failure
// can be repeated.
std::vector<Segment> Segments() {
  std::vector<Segment> All = {
      {-Far, -Far, Far, Far},     {Far, -Far, -Far, Far},      {-Far, 5, Far, 6},
      {3, -Far, 4, Far},          {-Far, 100, Far, 101},       {100, Far, 101, -Far},
      {-Far, -Far + 7, Far, Far}, {-Far, 0, 0, Far},           {-Far, 349, Far, 349},
      {639, -Far, 639, Far},      {-Far, Far, -Far + 1, -Far}, {Far, Far, Far, Far},
      {-Far, -Far, -Far, -Far},   {320, 175, 320, 175},        {-1, -1, 640, 350},
      {640, -1, -1, 350},         {-5, 200, 700, 190},         {-Far, 170, 1000, 171},
      {Far, 171, -1000, 170},     {301, -Far, 300, Far},
  };
  std::mt19937 Random(16);
  std::uniform_int_distribution<long long> Near(-900, 1500), Rare(0, 39), Huge(-Far, Far);
  for (int I = 0; I < 2000; ++I) {
    // Each coordinate has one chance in 40 of being huge, so about one line in ten has at least
    // one far coordinate. The others stay around the screen, where clipping at the edges is put to
    // work.
    auto Coordinate = [&] { return Rare(Random) == 0 ? Huge(Random) : Near(Random); };
    All.push_back({Coordinate(), Coordinate(), Coordinate(), Coordinate()});
  }
  return All;
}

TEST(Drawing, LinesMatchAWalkOfTheWholeLineAndReportWhatChanged) {
  const std::vector<Segment> All = Segments();
  RunProgramBody([&] {
    for (const PixelRect& V : Viewports) {
      SetUpViewport(V);
      int Colour = 1;
      for (const Segment& S : All) {
        // Taken afresh for each line, as the picture keeps the earlier lines and the new one must
        // be judged against them.
        Expected Want = Before(V);
        const auto C = static_cast<unsigned char>(Colour);
        WalkLine(Want, S.Ax, S.Ay, S.Bx, S.By, C);
        Line(Relative(S.Ax, V.X1), Relative(S.Ay, V.Y1), Relative(S.Bx, V.X1), Relative(S.By, V.Y1),
             Colour);
        const std::string Fault = Mismatch(Want, TakeDirty());
        // On a mismatch this leaves only the lambda, which ends the drawing at the first fault,
        // before later lines cover it.
        ASSERT_EQ(Fault, "") << SegmentName(V, S);
        // Runs through 1 to 15 and back to 1, so neighbouring shapes differ in colour and crossing
        // pixels really change.
        Colour = Colour % 15 + 1;
        // Clears before a colour comes round again; otherwise old lines of that colour would hide
        // pixels the new line should change.
        if (Colour == 1) {
          ClearViewport();
          TakeDirty();
        }
      }
    }
  });
}

// A circle in screen pixels; R is the horizontal radius, the vertical one being squeezed.
struct Ring {
  long long Cx, Cy, R;
};

// The fixed rings include radii of zero and below, outlines far larger than the screen, and some
// that just touch it: centre 700 with radius 61 reaches column 639, the last one.
std::vector<Ring> Rings() {
  std::vector<Ring> All = {
      {320, 175, Far},   {-Far, 175, Far},        {320, -Far, Far}, {320, 175, 400},
      {320, 175, 10000}, {-10000, -10000, 14200}, {Far, Far, Far},  {700, 175, 61},
      {320, 175, 0},     {320, 175, -3},          {-1, 175, 257},   {639 + 257, 175, 257},
      {320, -200, 400},  {320, 175, 258},         {0, 0, 100000},
  };
  std::mt19937 Random(61);
  std::uniform_int_distribution<long long> Centre(-2000, 2600), Radius(0, 3000), Rare(0, 29),
      Huge(-Far, Far), HugeRadius(0, Far);
  for (int I = 0; I < 1500; ++I) {
    // Chosen once for the whole ring, so a huge centre comes with a radius from the huge range,
    // unlike the lines, where each coordinate is chosen alone.
    if (Rare(Random) == 0)
      All.push_back({Huge(Random), Huge(Random), HugeRadius(Random)});
    else
      All.push_back({Centre(Random), Centre(Random), Radius(Random)});
  }
  return All;
}

TEST(Drawing, CirclesMatchAWalkOfTheWholeOutlineAndReportWhatChanged) {
  const std::vector<Ring> All = Rings();
  RunProgramBody([&] {
    for (const PixelRect& V : Viewports) {
      SetUpViewport(V);
      int Colour = 1;
      for (const Ring& Each : All) {
        Expected Want = Before(V);
        const auto C = static_cast<unsigned char>(Colour);
        WalkCircle(Want, Each.Cx, Each.Cy, Each.R, C);
        // Only the centre is moved to the viewport's corner; the radius is a length and stays as
        // it is.
        Circle(Relative(Each.Cx, V.X1), Relative(Each.Cy, V.Y1), static_cast<float>(Each.R),
               Colour);
        const std::string Fault = Mismatch(Want, TakeDirty());
        ASSERT_EQ(Fault, "") << "viewport " << RectName(V) << ", circle at (" << Each.Cx << ", "
                             << Each.Cy << ") radius " << Each.R;
        Colour = Colour % 15 + 1;
        if (Colour == 1) {
          ClearViewport();
          TakeDirty();
        }
      }
    }
  });
}

// The region a fill should take: every pixel reachable from the start by steps to
// the left, right, up or down over pixels without the colour, within the clip.
void FloodFill(Expected& Into, int Sx, int Sy, unsigned char Colour) {
  const PixelRect& V = Into.Clip;
  if (Sx < V.X1 || Sx > V.X2 || Sy < V.Y1 || Sy > V.Y2 || Into.Pixels[Sy][Sx] == Colour) return;
  // A list of its own rather than recursion, which could go as deep as the region has pixels,
  // 224000 for the whole screen.
  std::vector<std::pair<int, int>> Waiting = {{Sx, Sy}};
  while (!Waiting.empty()) {
    // Has to be a copy: a reference would point at an element that the next line removes.
    const auto [X, Y] = Waiting.back();
    Waiting.pop_back();
    // Neighbours are added unchecked and sorted out here. A pixel can wait several times, but once
    // plotted it has the colour and its other entries are passed over, which is what brings the
    // loop to an end.
    if (X < V.X1 || X > V.X2 || Y < V.Y1 || Y > V.Y2 || Into.Pixels[Y][X] == Colour) continue;
    Into.Plot(X, Y, Colour);
    Waiting.insert(Waiting.end(), {{X - 1, Y}, {X + 1, Y}, {X, Y - 1}, {X, Y + 1}});
  }
}

TEST(Drawing, FillsMatchAPlainFloodFillAndReportWhatChanged) {
  std::mt19937 Random(7);
  // Positions reach about 20 pixels beyond the screen, so some fills start outside the viewport
  // and must change nothing.
  std::uniform_int_distribution<int> Colour(0, 3), X(-20, 660), Y(-20, 370), Size(0, 200);
  RunProgramBody([&] {
    for (const PixelRect& V : Viewports) {
      SetUpViewport(V);
      for (int Round = 0; Round < 60; ++Round) {
        // A few shapes in four colours, so that fills meet walls of their own colour
        // and of others.
        for (int Shape = 0; Shape < 6; ++Shape) {
          // Shapes pile up from round to round without clearing, which makes the regions ever more
          // broken up.
          Line(Relative(X(Random), V.X1), Relative(Y(Random), V.Y1), Relative(X(Random), V.X1),
               Relative(Y(Random), V.Y1), Colour(Random));
          Circle(Relative(X(Random), V.X1), Relative(Y(Random), V.Y1),
                 static_cast<float>(Size(Random)), Colour(Random));
        }
        // The shapes' own changes must be gone before the fill, whose report is compared alone.
        TakeDirty();
        const int Sx = X(Random), Sy = Y(Random), C = Colour(Random);
        // Copied after the shapes are drawn, so the flood fill meets the very walls that Paint
        // will meet.
        Expected Want = Before(V);
        FloodFill(Want, Sx, Sy, static_cast<unsigned char>(C));
        Paint(Relative(Sx, V.X1), Relative(Sy, V.Y1), C);
        const std::string Fault = Mismatch(Want, TakeDirty());
        ASSERT_EQ(Fault, "") << "viewport " << RectName(V) << ", fill from " << PixelName(Sx, Sy)
                             << " in " << C << ", round " << Round;
      }
    }
  });
}

// Drawing what is already there changes nothing, and reports nothing.
TEST(Drawing, RedrawingWhatIsThereReportsNoChange) {
  struct Case {
    const char* Name;
    std::function<void()> Draw;
  };
  const std::vector<Case> Cases = {
      {"line", [] { Line(-3, -2, 2.5f, 3, 11); }},
      {"circle", [] { Circle(1, 0, 0.03f, 11); }},
      {"large circle", [] { Circle(0, 0, 7, 12); }},
      {"paint", [] { Paint(0, 0, 14); }},
      {"clear", [] { ClearViewport(); }},
      {"viewport", [] { SetViewport(80, 7, 537, 257, 0, 14); }},
      {"text", [] { MoveCursor(20, 3), PrintLine("Press N for next"); }},
      {"retraced orbit",
       [] {
         // The angle goes up to 19.9 in steps of 0.1, a little over three turns, so the later
         // circles fall among earlier ones of the same colour.
         for (int I = 0; I < 200; ++I) {
           const float T = static_cast<float>(I) / 10;
           Circle(std::cos(T), std::sin(T), 0.03f, 11);
         }
       }},
  };
  for (const Case& Each : Cases) {
    PixelRect First{}, Second{};
    // Each case gets its own run and setup, so nothing drawn by one is already there for the next.
    RunProgramBody([&] {
      ClearTextScreen();
      SetGraphicsMode();
      SetViewport(80, 7, 537, 257, 0, 14);
      SetWindow(-7.5f, -3.48000002f, 2.5f, 3.48000002f);
      Circle(0, 0, 0.14f, 14);
      // Without this, First would include the setup and could not show that the drawing itself
      // reported something.
      TakeDirty();
      Each.Draw();
      First = TakeDirty();
      Each.Draw();
      Second = TakeDirty();
    });
    EXPECT_TRUE(IsEmpty(Second)) << Each.Name << " reported " << RectName(Second) << " again";
    // Guards against a pass by a drawing that never reports at all. Clearing and setting the same
    // viewport again are left out, so for them only the second run is checked.
    if (std::string(Each.Name) != "clear" && std::string(Each.Name) != "viewport") {
      EXPECT_FALSE(IsEmpty(First)) << Each.Name << " reported no change the first time";
    }
  }
}

}  // namespace
