// The three orbit scenes through the program's entry on the headless front: the
// captions, the trail, the swept area of scene 3, and the keys of the orbit loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Course.h"
#include "Integrator.h"
#include "Keyboard.h"
#include "ProgramScript.h"
#include "Scenes.h"
#include "TestSupport.h"

namespace {

using PixelList = std::vector<std::pair<int, int>>;

PixelList TrailPixels() { return PixelsOf(11, ViewportX1, ViewportY1, ViewportX2, ViewportY2); }

bool Contains(const PixelList& Pixels, std::pair<int, int> Pixel) {
  return std::find(Pixels.begin(), Pixels.end(), Pixel) != Pixels.end();
}

// The pixel of the body now: the frame's window (x -7.5 .. 2.5, y +-3.48000002) on the
// viewport, rounded to nearest with ties to even.
std::pair<int, int> BodyPixel() {
  const double YMax = static_cast<float>(static_cast<double>(0.87f) * 4);
  const double X = static_cast<float>(State[PositionX]), Y = static_cast<float>(State[PositionY]);
  return {ViewportX1 + static_cast<int>(std::nearbyint((X + 7.5) * (457 / 10.0))),
          ViewportY1 + static_cast<int>(std::nearbyint((YMax - Y) * (250 / (2 * YMax))))};
}

TEST(CaptionTest, EachSceneShowsItsCaptionAtColumn15AndThePromptLineOnRow20) {
  ASSERT_EQ(static_cast<int>(Captions.size()), SceneCount) << "the captions of every scene";
  for (int Scene = 1; Scene <= SceneCount; ++Scene) {
    SCOPED_TRACE("scene " + std::to_string(Scene));
    RunScript(ToCaption(Scene), {CallAfter(1, [Scene] {
                EXPECT_EQ(SceneNumber, Scene);
                EXPECT_EQ(ScreenMismatch(CaptionLines(Scene)), "");
                EXPECT_EQ(TextMismatch(PromptLine.Row, PromptLine.Column, PromptLine.Colour,
                                       PromptLine.Text),
                          "");
                EXPECT_EQ(FrameMismatch(true), "");
              })});
  }
}

struct TrailCase {
  int Scene, Steps, X, Y;
};

void PrintTo(const TrailCase& Case, std::ostream* Out) {
  *Out << "scene " << Case.Scene << ", " << Case.Steps << " steps";
}

class TrailMarkTest : public testing::TestWithParam<TrailCase> {};

// A "c" one pass earlier wipes the trail, so that the mark of the last step stands
// alone by the Sun. In scene 3 the Sun-body line, drawn after the mark, ends on the
// body's pixel and reaches it over one of the four.
TEST_P(TrailMarkTest, MarkIsTheFourPixelsAroundTheBodysPixel) {
  const TrailCase Case = GetParam();
  RunScript(ToScene(Case.Scene),
            {AfterPolls(Case.Steps - 1, {"c"}), CallAfter(1, [Case] {
               const bool Lines = Case.Scene == 3;
               const PixelList Ring = RingAround(Case.X, Case.Y);
               for (const auto& Mark : TrailPixels())
                 EXPECT_TRUE(Contains(Ring, Mark)) << PixelName(Mark.first, Mark.second);
               int UnderLine = 0;
               for (const auto& [X, Y] : Ring) {
                 EXPECT_TRUE(PixelAt(X, Y) == 11 || (Lines && PixelAt(X, Y) == 12))
                     << PixelName(X, Y) << " is " << PixelAt(X, Y);
                 UnderLine += PixelAt(X, Y) == 12;
               }
               EXPECT_EQ(UnderLine, Lines ? 1 : 0);
               // The tools take the scene the program names as sweeping its area.
               EXPECT_EQ(UnderLine == 1, Case.Scene == SweepingScene());
               EXPECT_EQ(PixelAt(Case.X, Case.Y), Lines ? 12 : 0);
               // The wipe redrew the Sun; without lines nothing else is left.
               EXPECT_EQ(SunMismatch(), "");
               if (!Lines) {
                 EXPECT_EQ(LitInViewport(), 93 + 4);
               }
             })});
}

INSTANTIATE_TEST_SUITE_P(Scenes, TrailMarkTest,
                         testing::Values(TrailCase{1, 1000, 414, 72}, TrailCase{1, 5000, 261, 121},
                                         TrailCase{1, 10000, 424, 187}, TrailCase{2, 1000, 416, 65},
                                         TrailCase{2, 5000, 218, 41}, TrailCase{2, 10000, 111, 93},
                                         TrailCase{3, 1000, 416, 65}, TrailCase{3, 5000, 218, 41},
                                         TrailCase{3, 10000, 111, 93}));

// The body's extreme pixels over one revolution.
struct OrbitCase {
  int Scene;
  int Revolution;  // passes of one revolution
  int AphelionX;   // on row 132
  int TopY, BottomY, ExtremeRowX;
};

void PrintTo(const OrbitCase& Case, std::ostream* Out) { *Out << "scene " << Case.Scene; }

class OrbitTest : public testing::TestWithParam<OrbitCase> {};

TEST_P(OrbitTest, RevolutionReachesItsExtremePixelsCounterClockwise) {
  const OrbitCase Case = GetParam();
  RunScript(ToScene(Case.Scene),
            {// From the start marker right of the Sun the body first moves up the screen:
             // nothing lies below the marker's lower arm.
             CallAfter(200,
                       [] {
                         int MinY = ScreenHeight, MaxY = 0;
                         for (const auto& [X, Y] : TrailPixels()) {
                           MinY = std::min(MinY, Y);
                           MaxY = std::max(MaxY, Y);
                         }
                         EXPECT_EQ(MaxY, 133);
                         EXPECT_LT(MinY, 120);
                       }),
             CallAfter(Case.Revolution - 200, [Case] {
               int MinX = ScreenWidth, MaxX = 0, MinY = ScreenHeight, MaxY = 0;
               for (const auto& [X, Y] : TrailPixels()) {
                 MinX = std::min(MinX, X);
                 MaxX = std::max(MaxX, X);
                 MinY = std::min(MinY, Y);
                 MaxY = std::max(MaxY, Y);
               }
               // The marks reach one pixel beyond the body's pixel, and an outermost
               // mark pixel can only be the outer arm of a mark on the extreme pixel.
               // All lie well inside the viewport, so nothing of the orbit is clipped.
               EXPECT_EQ(MinX, Case.AphelionX - 1);
               EXPECT_EQ(PixelAt(Case.AphelionX - 1, 132), 11);
               EXPECT_EQ(MinY, Case.TopY - 1);
               EXPECT_EQ(PixelAt(Case.ExtremeRowX, Case.TopY - 1), 11);
               EXPECT_EQ(MaxY, Case.BottomY + 1);
               EXPECT_EQ(PixelAt(Case.ExtremeRowX, Case.BottomY + 1), 11);
               // Perihelion, at the start point.
               EXPECT_EQ(MaxX, 468 + 1);
               EXPECT_EQ(PixelAt(468 + 1, 132), 11);
             })});
}

INSTANTIATE_TEST_SUITE_P(Scenes, OrbitTest,
                         testing::Values(OrbitCase{1, 10857, 260, 64, 200, 364},
                                         OrbitCase{2, 26006, 94, 36, 228, 281},
                                         OrbitCase{3, 26006, 94, 36, 228, 281}));

// After a revolution of scene 3 no black pixel is left inside the trail: the lines
// have filled the ellipse in light red, the light-cyan marks edge it, and the Sun,
// redrawn after every line, is whole. The last step of a four-connected line may come
// in over the outer arm of a neighbouring mark, so a few edge pixels are light red.
TEST(SweptAreaTest, RevolutionFillsTheEllipseEdgedByTheTrailWithTheSunOnTop) {
  RunScript(ToScene(3), {CallAfter(26006, [] {
              // Outside: the black pixels reachable from the viewport's edge.
              static bool Outside[ScreenHeight][ScreenWidth];
              std::fill(&Outside[0][0], &Outside[0][0] + ScreenHeight * ScreenWidth, false);
              std::vector<std::pair<int, int>> Open;
              auto Reach = [&](int X, int Y) {
                if (X < ViewportX1 || X > ViewportX2 || Y < ViewportY1 || Y > ViewportY2 ||
                    Outside[Y][X] || PixelAt(X, Y) != 0)
                  return;
                Outside[Y][X] = true;
                Open.emplace_back(X, Y);
              };
              for (int X = ViewportX1; X <= ViewportX2; ++X) {
                Reach(X, ViewportY1);
                Reach(X, ViewportY2);
              }
              for (int Y = ViewportY1; Y <= ViewportY2; ++Y) {
                Reach(ViewportX1, Y);
                Reach(ViewportX2, Y);
              }
              while (!Open.empty()) {
                const auto [X, Y] = Open.back();
                Open.pop_back();
                Reach(X - 1, Y);
                Reach(X + 1, Y);
                Reach(X, Y - 1);
                Reach(X, Y + 1);
              }
              int Failures = 0, Filled = 0, Edge = 0, RedEdge = 0;
              for (int Y = ViewportY1; Y <= ViewportY2 && Failures < 5; ++Y)
                for (int X = ViewportX1; X <= ViewportX2 && Failures < 5; ++X) {
                  if (Outside[Y][X]) continue;
                  const int Colour = PixelAt(X, Y);
                  const bool OnEdge = Outside[Y][X - 1] || Outside[Y][X + 1] || Outside[Y - 1][X] ||
                                      Outside[Y + 1][X];
                  const bool Good =
                      Colour == 11 || Colour == 12 || (!OnEdge && Colour == 14 && InSun(X, Y));
                  Filled += Colour == 12;
                  Edge += OnEdge;
                  RedEdge += OnEdge && Colour == 12;
                  if (!Good) {
                    ++Failures;
                    ADD_FAILURE() << PixelName(X, Y) << " is " << Colour
                                  << (OnEdge ? " on the edge" : " inside");
                  }
                }
              EXPECT_GT(Edge, 800);
              EXPECT_LE(RedEdge * 100, Edge) << RedEdge << " of " << Edge << " edge pixels";
              EXPECT_EQ(SunMismatch(), "");
              // The ellipse of about 7.2 by 5.4 units, less its band of marks.
              EXPECT_GT(Filled, 45000);
            })});
}

// In scene 3 at pass 1000 a "c" wipes the viewport; the next pass draws its one mark
// and one line, and the Sun again.
TEST(WipeTest, CWipesTrailMarkerAndLinesButNotTheSunOrThePromptLine) {
  static std::string Before;
  RunScript(
      ToScene(3),
      {AfterPolls(1000, {"c"}),
       CallAfter(0,
                 [] {
                   Before = PictureSnapshot();
                   EXPECT_GT(CountColour(12, ViewportX1, ViewportY1, ViewportX2, ViewportY2), 1000);
                   EXPECT_EQ(PixelAt(468, 131), 11);  // the marker
                 }),
       CallAfter(1, [] {
         const std::string After = PictureSnapshot();
         for (int Y = 0; Y < ScreenHeight; ++Y)
           for (int X = 0; X < ScreenWidth; ++X)
             if (X < ViewportX1 || X > ViewportX2 || Y < ViewportY1 || Y > ViewportY2) {
               ASSERT_EQ(After[Y * ScreenWidth + X], Before[Y * ScreenWidth + X])
                   << "outside the viewport at " << PixelName(X, Y);
             }
         EXPECT_EQ(
             TextMismatch(PromptLine.Row, PromptLine.Column, PromptLine.Colour, PromptLine.Text),
             "");
         EXPECT_EQ(SunMismatch(), "");
         const auto [BodyX, BodyY] = BodyPixel();
         const PixelList Ring = RingAround(BodyX, BodyY);
         const PixelList Marks = TrailPixels();
         EXPECT_EQ(Marks.size(), 3u);
         for (const auto& Mark : Marks)
           EXPECT_TRUE(Contains(Ring, Mark)) << PixelName(Mark.first, Mark.second);
         // One four-connected line from the Sun's centre to the body.
         const auto Line = PixelsOf(12, ViewportX1, ViewportY1, ViewportX2, ViewportY2);
         EXPECT_LE(static_cast<int>(Line.size()),
                   std::abs(BodyX - SunX) + std::abs(BodyY - SunY) + 1);
         EXPECT_GT(static_cast<int>(Line.size()), std::abs(BodyY - SunY) - 5);
         for (const auto& [X, Y] : Line) {
           EXPECT_TRUE(X >= std::min(BodyX, SunX) && X <= std::max(BodyX, SunX) &&
                       Y >= std::min(BodyY, SunY) && Y <= std::max(BodyY, SunY))
               << PixelName(X, Y);
         }
         EXPECT_EQ(LitInViewport(), 93 + static_cast<int>(Marks.size() + Line.size()));
       })});
}

// The mark drawn on the pass after a "c" is around that pass's body pixel. The body
// moves a tenth of a pixel a pass or less, so the pass is one at which its pixel has
// just changed: a mark drawn a step late, or early, stands elsewhere.
TEST(WipeTest, MarkOfThePassAfterACIsAroundThatPassesBodyPixel) {
  for (const auto& [Scene, Speed] : {std::pair{1, 1.25}, std::pair{3, 1.325}}) {
    SCOPED_TRACE("scene " + std::to_string(Scene));
    State[PositionX] = 1, State[VelocityX] = 0, State[PositionY] = 0, State[VelocityY] = Speed;
    int Pass = 0;
    std::pair<int, int> Previous, Body = BodyPixel();
    do {
      ++Pass;
      Previous = Body;
      Step();
      Body = BodyPixel();
    } while (Pass < 1000 || Body == Previous);
    RunScript(ToScene(Scene),
              {AfterPolls(Pass - 1, {"c"}), CallAfter(1, [&, Scene = Scene] {
                 const bool Lines = Scene == 3;
                 const PixelList Ring = RingAround(Body.first, Body.second);
                 for (const auto& Mark : TrailPixels())
                   EXPECT_TRUE(Contains(Ring, Mark)) << PixelName(Mark.first, Mark.second);
                 for (const auto& [X, Y] : Ring)
                   EXPECT_TRUE(PixelAt(X, Y) == 11 || (Lines && PixelAt(X, Y) == 12))
                       << PixelName(X, Y) << " is " << PixelAt(X, Y);
                 EXPECT_EQ(PixelAt(Body.first, Body.second), Lines ? 12 : 0);
               })});
  }
}

// Each scene starts the body at (1, 0) moving straight up at its start speed, the
// double nearest 1.25 or 1.325: after 1000 passes it stands where the integrator,
// started there, puts it, to 12 significant digits.
TEST(StartTest, EachSceneStartsTheBodyAtItsSpeedFromTheStartPoint) {
  struct Case {
    int Scene;
    double X, Y;
  };
  for (const Case& C :
       {Case{1, -0.194283801398, 1.66045707000}, Case{2, -0.139552763633, 1.85583499615},
        Case{3, -0.139552763633, 1.85583499615}}) {
    RunScript(ToScene(C.Scene), {CallAfter(1000, [C] {
                EXPECT_NEAR(State[PositionX], C.X, 5e-12) << "scene " << C.Scene;
                EXPECT_NEAR(State[PositionY], C.Y, 5e-12) << "scene " << C.Scene;
              })});
  }
}

// Shifted letters, other characters, Ctrl+C and extended keys are taken from the
// buffer and change nothing: the picture at pass 600 is that of a run without them.
TEST(KeysTest, KeysOtherThanLowerCaseCAndNAreIgnoredInAScene) {
  static std::string Reference;
  RunScript(ToScene(1), {CallAfter(600, [] { Reference = PictureSnapshot(); })});
  const std::string Keys[] = {"C",
                              "N",
                              "x",
                              " ",
                              "\x03",
                              std::string("\0;", 2),
                              std::string("\0H", 2),
                              std::string("\0\x31", 2)};
  for (const std::string& Key : Keys) {
    SCOPED_TRACE("key " + std::to_string(static_cast<unsigned char>(Key.back())) +
                 (Key.size() == 2 ? " extended" : ""));
    RunScript(ToScene(1), {AfterPolls(300, {Key}), CallAfter(300, [] {
                             EXPECT_EQ(SceneNumber, 1);
                             EXPECT_EQ(KeysWaiting(), 0);
                             EXPECT_TRUE(PictureSnapshot() == Reference);
                           })});
  }
}

// An "n" and another key typed together in scene 1: the "n" ends the scene, the other
// key the caption wait of scene 2 at its first poll, so the next poll is scene 2's
// first pass, with the Sun and the start marker and nothing of the caption.
TEST(KeysTest, KeyTypedAheadInASceneEndsTheNextCaptionsWaitAtOnce) {
  RunScript(ToScene(1), {AfterPolls(10, {"n", AnyKey}), CallAfter(2, [] {
                           EXPECT_EQ(SceneNumber, 2);
                           EXPECT_EQ(StartSpeed, 1.325);
                           EXPECT_EQ(SunMismatch(), "");
                           EXPECT_EQ(TrailPixels(), PlusAt(468, 132));
                           EXPECT_EQ(LitInViewport(), 93 + 5);
                         })});
}

// The pictures of every screen from Scene's caption to the credits, each at its
// first poll and each orbit at its pass 2000; Lead leads to that caption.
std::vector<std::string> PicturesFrom(int Scene, void (*Entry)(), std::vector<ScriptStep> Lead) {
  static std::vector<std::string> Pictures;
  Pictures.clear();
  std::vector<ScriptStep> Script = std::move(Lead);
  bool Started = false;
  for (const PathStop& Where : ProgramPath()) {
    Started = Started || Where == PathStop{ScreenKind::Caption, Scene};
    if (!Started) continue;
    Script.push_back(CallAfter(Where.Kind == ScreenKind::Orbit ? 2000 : 1,
                               [] { Pictures.push_back(PictureSnapshot()); }));
    Script.push_back(AfterPolls(0, {KeyThatEnds(Where)}));
  }
  const HeadlessResult Result = RunHeadless(Entry, std::move(Script));
  EXPECT_EQ(Result.Status, 0);
  EXPECT_FALSE(Result.ScriptRanOut);
  return Pictures;
}

int StartScene;
void RunFromStartScene() { RunProgramFrom(StartScene); }

// Started at a scene, the course's first screen is that scene's caption exactly as
// a run from the title shows it, and the rest follows to the pixel: the orbit,
// the scenes after it and the credits.
TEST(StartSceneTest, EveryScreenFromTheScenesCaptionOnIsTheUsualRunsScreen) {
  for (StartScene = 1; StartScene <= SceneCount; ++StartScene) {
    SCOPED_TRACE("from scene " + std::to_string(StartScene));
    const std::vector<std::string> Usual =
        PicturesFrom(StartScene, RunProgram, ToCaption(StartScene));
    const std::vector<std::string> Started = PicturesFrom(StartScene, RunFromStartScene, {});
    ASSERT_EQ(Started.size(), static_cast<std::size_t>(2 * (SceneCount - StartScene + 1) + 1));
    ASSERT_EQ(Usual.size(), Started.size());
    for (std::size_t I = 0; I < Usual.size(); ++I)
      EXPECT_TRUE(Started[I] == Usual[I]) << "screen " << I << " differs";
  }
}

}  // namespace
