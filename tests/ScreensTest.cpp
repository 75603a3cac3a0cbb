// The backdrop, the title and credits screens, the key waits and a whole run,
// through the program's entry on the headless front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramScript.h"
#include "Scenes.h"
#include "TestSupport.h"

namespace {

// Neither one character nor a 0 and a scan code: the front delivers it as a key
// combination that the poll drops.
const std::string DroppedKey = "dropped";
const std::string F1Key("\0;", 2);

std::string Trimmed(std::string Text) {
  while (!Text.empty() && Text.back() == ' ') Text.pop_back();
  return Text;
}

// The first poll is the title wait's, with the whole title written.
TEST(ScreensTest, StartUpLeavesALightBlueScreenAndABlackViewportInAYellowBorder) {
  RunScript({CallAfter(1, [] {
    EXPECT_EQ(BackdropMismatch(false), "");
    EXPECT_EQ(PixelAt(79, 6), 14);
    EXPECT_EQ(PixelAt(538, 258), 14);
    // Nothing in the viewport but the title's glyphs.
    int TitleInk = 0;
    for (const ScreenLine& Line : TitleLines) TitleInk += InkCount(Line.Text);
    EXPECT_EQ(LitInViewport(), TitleInk);
  })});
}

TEST(ScreensTest, TitleScreenTextsStandInTheirCellsAndColours) {
  RunScript({CallAfter(1, [] { EXPECT_EQ(ScreenMismatch(TitleLines), ""); })});
}

// The Sun and the start marker that the title key brings up are wiped by the first
// caption before the next poll; the scenes draw them again, and at the first pass the
// first trail mark lies on the marker's arms.
TEST(ScreensTest, SunAndStartMarkerAreCentredOnTheOriginAndTheStartPoint) {
  RunScript(ToScene(1), {CallAfter(1, [] {
              EXPECT_EQ(SunMismatch(), "");
              EXPECT_EQ(PixelsOf(11, ViewportX1, ViewportY1, ViewportX2, ViewportY2),
                        PlusAt(468, 132));
              EXPECT_EQ(LitInViewport(), 93 + 5);
              // Both lie within text row 10 (y 126..139), which holds no title text.
              EXPECT_EQ(CountColour(0, ViewportX1, 126, ViewportX2, 139),
                        (ViewportX2 - ViewportX1 + 1) * 14 - 93 - 5);
            })});
}

// Between the title key and the next poll: the Sun and the marker on the title
// screen, in text row 10, the title text untouched. Five operations after the poll,
// both have been drawn (circle and fill each) and the scenes have begun.
TEST(ScreensTest, SunAndStartMarkerAppearOnTheTitleScreenAfterTheTitleKey) {
  RunScript({AfterPolls(1, {AnyKey}),
             CallAfterOperations(0, 5,
                                 [] {
                                   EXPECT_EQ(SunMismatch(), "");
                                   EXPECT_EQ(PixelsOf(11, 440, 120, 500, 145), PlusAt(468, 132));
                                   int TitleInk = 0;
                                   for (const ScreenLine& Line : TitleLines) {
                                     EXPECT_EQ(TextAt(Line.Row, Line.Column,
                                                      static_cast<int>(Line.Text.size())),
                                               Line.Text);
                                     TitleInk += InkCount(Line.Text);
                                   }
                                   EXPECT_EQ(LitInViewport(), TitleInk + 93 + 5);
                                   EXPECT_EQ(CountColour(0, ViewportX1, 126, ViewportX2, 139),
                                             (ViewportX2 - ViewportX1 + 1) * 14 - 93 - 5);
                                 }),
             StopAfter(1)});
}

// The key is discarded: an "n" neither ends the first caption's wait nor skips scene 1.
TEST(ScreensTest, KeyTypedAheadEndsTheTitleWaitAtOnceAndIsDiscarded) {
  RunScript({AfterPolls(1, {"n"}), CallAfter(1, [] {
               EXPECT_EQ(HeadlessPolls(), 2);
               EXPECT_EQ(SceneNumber, 1);
               EXPECT_EQ(ScreenMismatch(CaptionLines(1)), "");
             })});
}

TEST(ScreensTest, DroppedKeyDoesNotEndAWaitButAFunctionKeyDoes) {
  RunScript({AfterPolls(1, {DroppedKey}),
             CallAfter(2, [] { EXPECT_EQ(ScreenMismatch(TitleLines), ""); }),
             AfterPolls(0, {F1Key}),
             CallAfter(1, [] { EXPECT_EQ(ScreenMismatch(CaptionLines(1)), ""); })});
}

TEST(ScreensTest, NInSceneThreeLeadsToTheCreditsWithThePromptLineBelowTheViewport) {
  RunScript(ToCredits(), {CallAfter(1, [] {
              EXPECT_EQ(SceneNumber, SceneCount + 1);
              // Our own two lines, each inside the viewport from column 20 (48
              // columns): the web address, which the user types as it stands, and
              // a copyright notice.
              const std::string Address = Trimmed(TextAt(10, 20, 48));
              const std::string Notice = Trimmed(TextAt(13, 20, 48));
              EXPECT_EQ(Address, "https://velquarnostimbrel.example/");
              EXPECT_TRUE(!Notice.empty() && Notice[0] != ' ') << "'" << Notice << "'";
              EXPECT_NE(Notice.find("Korvelmistrun"), std::string::npos) << Notice;
              EXPECT_NE(Notice.find("2002"), std::string::npos) << Notice;
              const std::vector<ScreenLine> Credits = {
                  {3, 20, 3, "The book"},
                  {4, 20, 14, "Velquarnostimbrel"},
                  {5, 20, 3, "by Korvelmistrun"},
                  {6, 20, 3, "was published by"},
                  {7, 20, 3, "Brantlewick in 2OO2"},
                  {9, 20, 7, "Further information:"},
                  {10, 20, 7, Address},
                  {13, 20, 11, Notice},
              };
              EXPECT_EQ(ScreenMismatch(Credits), "");
              EXPECT_EQ(TextMismatch(PromptLine.Row, PromptLine.Column, PromptLine.Colour,
                                     PromptLine.Text),
                        "");
              EXPECT_EQ(BackdropMismatch(true), "");
            })});
}

TEST(ScreensTest, WholeRunEndsWithStatusZeroAndGivesTheTextScreenBack) {
  const HeadlessResult Result = RunHeadless(RunProgram, WholeRun([](const PathStop& Where) {
                                              return Where.Kind == ScreenKind::Orbit
                                                         ? std::vector<ScriptStep>{WaitPolls(100)}
                                                         : std::vector<ScriptStep>{};
                                            }));
  EXPECT_EQ(Result.Status, 0);
  EXPECT_FALSE(Result.ScriptRanOut);
  EXPECT_TRUE(Result.TextScreenClosed);
  // One poll for each wait and for each pass of the scenes, none more.
  EXPECT_EQ(Result.Polls, 1 + (1 + 100) * SceneCount + 1);
}

}  // namespace
