// The rectangle that each drawing operation reports as changed (Dirty, taken with
// TakeDirty) holds every pixel that the operation changed. The window redraws only
// that rectangle, so a changed pixel outside it would stay wrong on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Display.h"
#include "Headless.h"
#include "Picture.h"
#include "TestSupport.h"

namespace {

// One operation for the test to measure between two snapshots of the picture. Prepare may be left
// empty, as most entries do, and the test asks before calling it; Operation is called without
// asking, so each entry has to give one.
struct Case {
  const char* Name;
  std::function<void()> Prepare;  // after the backdrop, before the rectangle is taken
  std::function<void()> Operation;
};

// GoogleTest finds this overload through the argument's type and prints the name in its messages
// instead of the bytes of the struct.
void PrintTo(const Case& C, std::ostream* Out) { *Out << C.Name; }

// Shapes crossing the viewport's edges and the window's tiles of 16 x 14 pixels.
const Case Cases[] = {
    {"CircleAcrossTheLeftEdge", {}, [] { Circle(-7.5f, 0, 0.14f, 12); }},
    {"CircleAcrossTheTopEdge", {}, [] { Circle(0, 3.48f, 0.3f, 12); }},
    {"CircleAcrossACorner", {}, [] { Circle(2.5f, -3.48f, 0.5f, 12); }},
    {"CircleOverTileEdges", {}, [] { Circle(-2, 0.5f, 1.2f, 12); }},
    {"CircleRoundTheViewport", {}, [] { Circle(-2.5f, 0, 4.2f, 12); }},
    {"CircleOfRadius1", {}, [] { Circle(1, 0, 0.03f, 11); }},
    {"LineOutThroughTheLeft", {}, [] { Line(0, 0, -20, 1, 12); }},
    {"LineOutThroughTheBottomRight", {}, [] { Line(-1, 1, 9, -9, 12); }},
    {"LineAcrossTheViewport", {}, [] { Line(-10, -5, 5, 5, 12); }},
    {"LineAlongARow", {}, [] { Line(-7, 1, 2, 1, 12); }},
    {"SteepLine", {}, [] { Line(-3, -3, -2.9f, 3, 12); }},
    {"LineOfOnePixel", {}, [] { Line(0.5f, 0.5f, 0.5f, 0.5f, 12); }},
    {"PaintTheSun", [] { Circle(0, 0, 0.14f, 14); }, [] { Paint(0, 0, 14); }},
    {"PaintTheWholeViewport", {}, [] { Paint(0, 0, 5); }},
    {"PaintARegionCutByTheEdge", [] { Circle(-7.5f, 0, 0.5f, 12); }, [] { Paint(-7.45f, 0, 12); }},
    {"PaintRoundALine", [] { Line(-7.5f, -1, 2.5f, 1, 12); }, [] { Paint(-7, 3, 6); }},
    {"ClearTheViewport", [] { Line(-7.5f, -3.48f, 2.5f, 3.48f, 12); }, [] { ClearViewport(); }},
    {"NewViewport", {}, [] { SetViewport(10, 300, 200, 340, 3, 5); }},
    {"ViewportToTheScreensEdges", {}, [] { SetViewport(0, 0, 639, 349, 2, 4); }},
    {"TextInOneRow",
     {},
     [] {
       MoveCursor(20, 13);
       PrintLine("Press N");
     }},
    {"TextMovedToTheNextRow",
     {},
     [] {
       // Ten characters from column 75 would end in column 84, past the 80 columns of a row.
       MoveCursor(21, 75);
       PrintLine("abcdefghij");
     }},
    {"TextWrappingPastColumn80",
     {},
     [] {
       MoveCursor(22, 1);
       PrintLine(std::string(100, 'w'));
     }},
    {"LineBreakOnRow24",
     [] {
       // Text high on the screen gives a scroll something to move, so pixels far from row 24 would
       // change as well.
       MoveCursor(2, 5);
       PrintLine("scrolled");
     },
     [] {
       MoveCursor(24, 30);
       PrintLine("last");
     }},
    {"LineBreakOnRow25",
     {},
     [] {
       MoveCursor(25, 1);
       PrintLine("bottom");
     }},
    {"EmptyLineOnRow24",
     {},
     [] {
       // With no characters to draw, whatever changes here comes from the line break alone.
       MoveCursor(24, 1);
       PrintLine("");
     }},
    {"GraphicsModeAgain", {}, [] { SetGraphicsMode(); }},
};

class ChangedArea : public ::testing::TestWithParam<Case> {};

TEST_P(ChangedArea, EveryChangedPixelLiesInTheReportedRectangle) {
  const Case& C = GetParam();
  std::string Before, After;
  PixelRect Reported{};
  RunProgramBody([&] {
    SetUpProgramBackdrop();
    if (C.Prepare) C.Prepare();
    // Throws away what the backdrop and Prepare reported. Left in, their areas would widen the
    // rectangle and could hide a pixel that the operation itself failed to report.
    TakeDirty();
    Before = PictureSnapshot();
    C.Operation();
    Reported = TakeDirty();
    After = PictureSnapshot();
  });
  int Changed = 0, Outside = 0;
  for (int Y = 0; Y < ScreenHeight; ++Y)
    for (int X = 0; X < ScreenWidth; ++X) {
      // The snapshot holds one character per pixel, row after row, so on a screen 640 wide pixel
      // (2, 1) is character 642.
      const auto Index = static_cast<std::size_t>(Y * ScreenWidth + X);
      if (Before[Index] == After[Index]) continue;
      ++Changed;
      // All four edges belong to the rectangle, hence the comparisons with equality.
      if (X >= Reported.X1 && X <= Reported.X2 && Y >= Reported.Y1 && Y <= Reported.Y2) continue;
      // Counts each stray pixel but describes only the first three, so that a wholly wrong
      // rectangle does not flood the output.
      if (++Outside <= 3)
        ADD_FAILURE() << PixelName(X, Y) << " changed outside the rectangle (" << Reported.X1
                      << ", " << Reported.Y1 << ")-(" << Reported.X2 << ", " << Reported.Y2 << ")";
    }
  // Without this, an operation that drew nothing would pass, having no changed pixel to check.
  EXPECT_GT(Changed, 0) << "the operation changes something";
  EXPECT_EQ(Outside, 0) << Outside << " of " << Changed << " changed pixels";
}

INSTANTIATE_TEST_SUITE_P(Operations, ChangedArea, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& Info) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // table and hold only letters, digits and underscores.
                           return std::string(Info.param.Name);
                         });

}  // namespace
