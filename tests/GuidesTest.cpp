// The guides for a lesson through the program's entry on the headless front: the
// marks of the centre and the empty focus, the equal-time sectors of scene 3, the
// figures below the prompt line, and the toggle that acts at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Guides.h"
#include "Options.h"
#include "ProgramScript.h"
#include "Scenes.h"

namespace {

using PixelList = std::vector<std::pair<int, int>>;

// Each test starts with the guides on and leaves them off, as the program starts.
class GuidesTest : public testing::Test {
 protected:
  void SetUp() override { ShowGuides(true); }
  void TearDown() override { ShowGuides(false); }
};

PixelList Sorted(PixelList Pixels) {
  std::sort(Pixels.begin(), Pixels.end());
  return Pixels;
}

PixelList GuidePixels() {
  return Sorted(PixelsOf(GuideColour, ViewportX1, ViewportY1, ViewportX2, ViewportY2));
}

// The centre's filled disc of radius 2, 5 pixels across and 3 high, and the empty
// focus's outline of radius 3, both on the Sun's row, their rows squeezed as
// every circle's are.
PixelList MarksAt(int CentreX, int FocusX) {
  PixelList Marks;
  for (int Dy = -1; Dy <= 1; ++Dy)
    for (int Dx = -2; Dx <= 2; ++Dx) Marks.emplace_back(CentreX + Dx, SunY + Dy);
  const std::pair<int, int> Ring[] = {{0, -2},  {0, 2},  {-3, 0},  {3, 0},  {-1, -2}, {1, -2},
                                      {-1, 2},  {1, 2},  {-3, -1}, {3, -1}, {-3, 1},  {3, 1},
                                      {-2, -1}, {2, -1}, {-2, 1},  {2, 1}};
  for (const auto& [Dx, Dy] : Ring) Marks.emplace_back(FocusX + Dx, SunY + Dy);
  return Sorted(Marks);
}
PixelList PlanetMarks() { return MarksAt(364, 305); }
PixelList CometMarks() { return MarksAt(281, 140); }

// The line of figures, centred on its row in the guides' colour.
std::string RowMismatch(int Row, const std::string& Text) {
  return TextMismatch(Row, (80 - static_cast<int>(Text.size())) / 2 + 1, GuideColour, Text);
}

// The centre at x = 1 - a and the empty focus at 2 (1 - a): a = 16/7 for the
// planet, 4.0920716 for the comet. Drawn as the orbit starts, and again at once
// after each wipe.
TEST_F(GuidesTest, CentreAndEmptyFocusAreMarkedOnTheMajorAxisAndStayThroughAWipe) {
  for (const auto& [Scene, Marks] : {std::pair{1, PlanetMarks()}, std::pair{2, CometMarks()}}) {
    SCOPED_TRACE("scene " + std::to_string(Scene));
    RunScript(ToScene(Scene), {CallAfter(1, [Marks] { EXPECT_EQ(GuidePixels(), Marks); }),
                               AfterPolls(499, {"c"}), CallAfter(1, [Marks] {
                                 EXPECT_EQ(GuidePixels(), Marks);
                                 EXPECT_EQ(SunMismatch(), "");
                                 // The Sun, the marks and the one trail mark since the wipe.
                                 EXPECT_EQ(LitInViewport(),
                                           93 + static_cast<int>(Marks.size()) + 4);
                               })});
  }
}

// The colour of the one Sun-body line that a pass draws just after a wipe.
int LineColourOfPass() {
  const int Red = CountColour(OtherSectorColour, ViewportX1, ViewportY1, ViewportX2, ViewportY2);
  const int LightRed = CountColour(12, ViewportX1, ViewportY1, ViewportX2, ViewportY2);
  EXPECT_TRUE(Red == 0 || LightRed == 0) << Red << " red and " << LightRed << " light red";
  return Red > 0 ? OtherSectorColour : 12;
}

// Twelve sectors a revolution of 26,005.47 steps, the first from the start: sector K
// begins at pass ceil(K x 26005.47 / 12), light red and red in turn; the second
// revolution begins again with light red at the pass that completes the first, its
// first step.
TEST_F(GuidesTest, SectorsAlternateEveryTwelfthOfARevolutionCountedInSteps) {
  const std::pair<long long, int> Passes[] = {{1, 12},    {2167, 12},  {2168, 4},   {4334, 4},
                                              {4335, 12}, {6502, 4},   {23838, 12}, {23839, 4},
                                              {26005, 4}, {26006, 12}, {28172, 12}, {28173, 4}};
  std::vector<ScriptStep> Script = ToScene(3);
  long long At = 0;
  for (const auto& [Pass, Colour] : Passes) {
    Script.push_back(AfterPolls(Pass - 1 - At, {"c"}));
    Script.push_back(CallAfter(1, [Pass = Pass, Colour = Colour] {
      EXPECT_EQ(LineColourOfPass(), Colour) << "pass " << Pass;
    }));
    At = Pass;
  }
  RunScript(std::move(Script));
}

// The first revolution completes at step 10,857 for the planet and 26,006 for the
// comet; the figures come then, measured from the steps, and T^2/a^3 is the same
// for both. Before, the time so far, every five time units.
TEST_F(GuidesTest, FiguresOfTheFirstRevolutionComeWhenItIsComplete) {
  struct Case {
    int Scene;
    long long Revolution;
    const char* Before;
    const char* Figures;
  };
  const std::string Third = "T\xFD/a^3 39.48";
  for (const Case& C : {Case{1, 10857, "Time so far 20; the figures come after one revolution",
                             "Period 21.71   semi-major axis a 2.286   eccentricity 0.563   "},
                        Case{3, 26006, "Time so far 50; the figures come after one revolution",
                             "Period 52.01   semi-major axis a 4.092   eccentricity 0.756   "}}) {
    SCOPED_TRACE("scene " + std::to_string(C.Scene));
    const std::string Figures = C.Figures + Third;
    RunScript(ToScene(C.Scene), {CallAfter(C.Revolution - 1,
                                           [C] {
                                             EXPECT_EQ(MeasuredFigures().RevolutionPass, 0);
                                             EXPECT_EQ(RowMismatch(FiguresRow, C.Before), "");
                                           }),
                                 CallAfter(1, [C, Figures] {
                                   EXPECT_EQ(MeasuredFigures().RevolutionPass, C.Revolution);
                                   EXPECT_EQ(RowMismatch(FiguresRow, Figures), "");
                                   EXPECT_EQ(TextMismatch(PromptLine.Row, PromptLine.Column,
                                                          PromptLine.Colour, PromptLine.Text),
                                             "");
                                 })});
  }
}

// Turned off in an orbit, the rows below the prompt are light blue again at the
// next pass and the lines light red, and after the next wipe the picture is the
// usual one; turned on, the marks come at the next pass and the sectors alternate
// from the next twelfth (sector 3 begins at pass 6502, sector 5 at 10,836). A
// break writes where it does without the guides, below the caption.
TEST_F(GuidesTest, ToggleActsAtOnce) {
  static std::string Usual;
  ShowGuides(false);
  RunScript(ToScene(3),
            {AfterPolls(5000, {"c"}), CallAfter(10, [] { Usual = PictureSnapshot(); })});
  ShowGuides(true);
  const auto Red = [] {
    return CountColour(OtherSectorColour, ViewportX1, ViewportY1, ViewportX2, ViewportY2);
  };
  RunScript(
      ToScene(3),
      {CallAfter(2500,
                 [Red] {
                   EXPECT_EQ(SweepColour(), OtherSectorColour);
                   EXPECT_GT(Red(), 500);
                   ShowGuides(false);
                 }),
       CallAfter(1,
                 [] {
                   EXPECT_EQ(BackdropMismatch(true), "");
                   EXPECT_EQ(SweepColour(), 12);
                 }),
       AfterPolls(2499, {"c"}), CallAfter(10, [] { EXPECT_TRUE(PictureSnapshot() == Usual); }),
       CallAfter(1990, [] { ShowGuides(true); }),
       CallAfter(1,
                 [] {
                   EXPECT_EQ(GuidePixels(), CometMarks());
                   EXPECT_EQ(SweepColour(), 12);
                 }),
       CallAfter(10835 - 7001, [] { EXPECT_EQ(SweepColour(), 12); }),
       CallAfter(1, [] { EXPECT_EQ(SweepColour(), OtherSectorColour); }), BreakAfter(1),
       KeysInSleep(0, {}), CallAfter(0, [] { EXPECT_EQ(TextMismatch(12, 1, 7, "*Break*"), ""); })});
}

// --guides with the other options in any order, once; the help names it.
TEST(GuidesOptionTest, GuidesAmongTheOptionsOnceAndInTheHelp) {
  struct Case {
    std::vector<const char*> Arguments;
    bool Guides;
    const char* Error;
  };
  for (const Case& C :
       {Case{{"--guides"}, true, ""},
        Case{{"--scene", "3", "--guides", "--speed", "0.5"}, true, ""},
        Case{{"--speed", "2"}, false, ""},
        Case{{"--guides", "--guides"}, false, "--guides is given twice; give it once"},
        Case{{"--guides", "--help"}, false, "--help takes no other arguments"}}) {
    std::vector<const char*> Arguments = C.Arguments;
    Arguments.insert(Arguments.begin(), "orbits");
    const Options Read = ReadOptions(static_cast<int>(Arguments.size()), Arguments.data());
    EXPECT_EQ(Read.Guides, C.Guides) << Arguments.size();
    EXPECT_EQ(Read.Error, C.Error);
  }
  EXPECT_NE(HelpText().find("--guides"), std::string::npos);
}

}  // namespace
