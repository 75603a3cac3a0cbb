// The display and keyboard services through their public operations, run headless.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Display.h"
#include "Headless.h"
#include "Keyboard.h"
#include "TestSupport.h"

namespace {

// The backdrop the program itself sets up.
void SetUpBackdrop() {
  ClearTextScreen();
  SetGraphicsMode();
  SetViewport(80, 7, 537, 257, 0, 14);
  SetWindow(-7.5f, -3.48000002f, 2.5f, 3.48000002f);
}

// Draws one pixel at a world point, as a line from the point to itself.
void Dot(float X, float Y, int Colour) { Line(X, Y, X, Y, Colour); }

TEST(Mapping, CornersOriginAndUnitPointLandOnTheirPixels) {
  struct Case {
    float X, Y;
    int Px, Py;
  };
  const Case Cases[] = {{-7.5f, -3.48000002f, 80, 257},
                        {2.5f, 3.48000002f, 537, 7},
                        {-7.5f, 3.48000002f, 80, 7},
                        {2.5f, -3.48000002f, 537, 257},
                        {0, 0, 423, 132},
                        {1, 0, 468, 132}};
  for (const Case& C : Cases) {
    RunProgramBody([&] {
      SetUpBackdrop();
      Dot(C.X, C.Y, 15);
    });
    EXPECT_EQ(CountColour(15, 0, 0, 639, 349), 1) << C.X << "," << C.Y;
    EXPECT_EQ(PixelAt(C.Px, C.Py), 15) << C.X << "," << C.Y;
  }
}

// The window's corners map to the viewport's, whichever way round either is given,
// and whichever is set first: a new viewport recomputes the window's scales.
TEST(Mapping, WindowSpansTheViewportInAnyOrder) {
  const std::vector<std::pair<const char*, std::function<void()>>> Orders = {
      {"viewport, then window",
       [] {
         SetViewport(200, 100, 300, 150, 0, 14);
         SetWindow(-50, -50, 50, 50);
       }},
      {"window, then viewport",
       [] {
         SetWindow(-50, -50, 50, 50);
         SetViewport(200, 100, 300, 150, 0, 14);
       }},
      {"viewport corners swapped",
       [] {
         SetViewport(300, 150, 200, 100, 0, 14);
         SetWindow(-50, -50, 50, 50);
       }},
      {"window corners swapped",
       [] {
         SetViewport(200, 100, 300, 150, 0, 14);
         SetWindow(50, 50, -50, -50);
       }},
      {"both swapped, window first",
       [] {
         SetWindow(50, -50, -50, 50);
         SetViewport(200, 150, 300, 100, 0, 14);
       }},
  };
  for (const auto& [Name, Frame] : Orders) {
    RunProgramBody([&, &Frame = Frame] {
      SetGraphicsMode();
      Frame();
      Dot(-50, 50, 15);
      Dot(50, -50, 15);
      Dot(0, 0, 15);
      Dot(25, 20, 15);  // a scale of 1 across and 1/2 down
    });
    EXPECT_EQ(PixelsOf(15, 0, 0, 639, 349),
              (std::vector<std::pair<int, int>>{{200, 100}, {275, 115}, {250, 125}, {300, 150}}))
        << Name;
  }
}

TEST(Mapping, RoundsHalfToEven) {
  // Without a window, coordinates are pixels: 2.5 goes to 2, 3.5 to 4.
  RunProgramBody([] {
    SetGraphicsMode();
    Dot(2.5f, 3.5f, 15);
    Dot(10.5f, 10.5f, 14);
  });
  EXPECT_EQ(PixelAt(2, 4), 15);
  EXPECT_EQ(PixelAt(10, 10), 14);
  // Through a window of scale 1: x -47.5 and y 47.5 lie 2.5 pixels from the corner,
  // -46.5 and 46.5 lie 3.5; a circle's radius is rounded the same way.
  RunProgramBody([] {
    SetGraphicsMode();
    SetViewport(0, 0, 100, 100, 0, 14);
    SetWindow(-50, -50, 50, 50);
    Dot(-47.5f, 47.5f, 15);
    Dot(-46.5f, 46.5f, 14);
    Circle(0, 0, 2.5f, 13);
    Circle(0, 0, 3.5f, 12);
  });
  EXPECT_EQ(PixelAt(2, 2), 15);
  EXPECT_EQ(PixelAt(4, 4), 14);
  EXPECT_EQ(PixelsOf(13, 0, 50, 100, 50), (std::vector<std::pair<int, int>>{{48, 50}, {52, 50}}));
  EXPECT_EQ(PixelsOf(12, 0, 50, 100, 50), (std::vector<std::pair<int, int>>{{46, 50}, {54, 50}}));
}

TEST(CircleShape, RadiusOneIsFourPixelsAroundTheCentre) {
  RunProgramBody([] {
    SetUpBackdrop();
    Circle(1, 0, 0.03f, 11);
  });
  EXPECT_EQ(PixelsOf(11, 80, 7, 537, 257),
            (std::vector<std::pair<int, int>>{{468, 131}, {467, 132}, {469, 132}, {468, 133}}));
}

TEST(CircleShape, RadiusSixIsTwentyEightPixelsThirteenByNine) {
  RunProgramBody([] {
    SetUpBackdrop();
    Circle(0, 0, 0.14f, 14);
  });
  const auto Pixels = PixelsOf(14, 80, 7, 537, 257);
  EXPECT_EQ(Pixels.size(), 28u);
  int MinX = 999, MaxX = -1, MinY = 999, MaxY = -1;
  for (auto [X, Y] : Pixels) {
    MinX = std::min(MinX, X), MaxX = std::max(MaxX, X);
    MinY = std::min(MinY, Y), MaxY = std::max(MaxY, Y);
  }
  EXPECT_EQ(MaxX - MinX + 1, 13);
  EXPECT_EQ(MaxY - MinY + 1, 9);
  EXPECT_EQ((MinX + MaxX) / 2, 423);
  EXPECT_EQ((MinY + MaxY) / 2, 132);
  EXPECT_EQ(PixelAt(423, 132), 0) << "the centre is not set";
}

TEST(CircleShape, OutlineCrossingTheViewportEdgeIsDrawnUpToTheEdge) {
  RunProgramBody([] {
    SetUpBackdrop();
    Circle(-7.5f, 0, 0.14f, 12);  // centred on the left edge, x = 80
  });
  EXPECT_EQ(CountColour(12, 0, 100, 79, 160), 0) << "nothing left of the viewport";
  EXPECT_EQ(PixelAt(79, 132), 14) << "the border is untouched";
  EXPECT_EQ(PixelAt(86, 132), 12);  // the rightmost point, 6 pixels in
  EXPECT_EQ(PixelAt(80, 128), 12);  // the top of the outline, on the edge
}

// A line crossing the viewport's edge: inside, the same pixels as the whole line drawn
// on an open screen; outside, nothing, the border included. Without a window the
// coordinates count from the viewport's corner, so each line is handed over shifted.
TEST(LineShape, LineCrossingTheViewportEdgeIsTheWholeLineCutAtTheEdge) {
  constexpr int X1 = 100, Y1 = 60, X2 = 299, Y2 = 159;  // the viewport
  struct Case {
    const char* Name;
    int Ax, Ay, Bx, By;  // screen pixels
  };
  const Case Cases[] = {
      {"out through the left", 150, 100, 20, 80},  {"out through the right", 150, 100, 420, 133},
      {"out through the top", 200, 120, 230, 3},   {"out through the bottom", 120, 70, 135, 340},
      {"across, left to right", 40, 90, 600, 140}, {"across the top corner", 70, 100, 150, 20},
      {"along the border", 80, 59, 320, 59},       {"outside", 0, 0, 639, 50},
      {"corner to corner", 0, 200, 400, 0},        {"steep, in and out", 250, 0, 260, 349},
  };
  for (const Case& C : Cases) {
    RunProgramBody([&] {
      SetGraphicsMode();
      Line(C.Ax, C.Ay, C.Bx, C.By, 12);
    });
    const std::string Whole = PictureSnapshot();
    std::string Before;
    RunProgramBody([&] {
      SetGraphicsMode();
      SetViewport(X1, Y1, X2, Y2, 0, 14);
      Before = PictureSnapshot();
      Line(C.Ax - X1, C.Ay - Y1, C.Bx - X1, C.By - Y1, 12);
    });
    int Inside = 0, Wrong = 0;
    for (int Y = 0; Y < ScreenHeight && Wrong < 3; ++Y)
      for (int X = 0; X < ScreenWidth && Wrong < 3; ++X) {
        const bool In = X >= X1 && X <= X2 && Y >= Y1 && Y <= Y2;
        const auto Index = static_cast<size_t>(Y * ScreenWidth + X);
        const int Expected = In ? Whole[Index] : Before[Index];
        Inside += In && Expected == 12;
        if (PixelAt(X, Y) != Expected) {
          ++Wrong;
          ADD_FAILURE() << C.Name << ": " << PixelName(X, Y) << " is " << PixelAt(X, Y) << ", not "
                        << Expected;
        }
      }
    if (std::string(C.Name) != "outside" && std::string(C.Name) != "along the border") {
      EXPECT_GT(Inside, 10) << C.Name;
    }
  }
}

TEST(PaintFill, RadiusOneCirclePaintedFromItsCentreIsAPlus) {
  RunProgramBody([] {
    SetUpBackdrop();
    Circle(1, 0, 0.03f, 11);
    Paint(1, 0, 11);
  });
  EXPECT_EQ(PixelsOf(11, 80, 7, 537, 257),
            (std::vector<std::pair<int, int>>{
                {468, 131}, {467, 132}, {468, 132}, {469, 132}, {468, 133}}));
}

TEST(PaintFill, StopsAtItsOwnColourAndAtTheViewportEdge) {
  RunProgramBody([] {
    SetGraphicsMode();
    SetViewport(10, 10, 29, 29, 0, 14);
    Line(0, 19, 19, 0, 5);  // viewport-relative: the diagonal (10, 29) to (29, 10)
    Paint(0, 0, 5);
  });
  EXPECT_EQ(PixelAt(10, 10), 5);
  EXPECT_EQ(PixelAt(28, 28), 0) << "the far side of the wall is not reached";
  EXPECT_EQ(PixelAt(9, 9), 14) << "the border is not filled";
  EXPECT_EQ(CountColour(5, 0, 0, 639, 9) + CountColour(5, 0, 0, 9, 349), 0);
}

TEST(PaintFill, PixelTouchingTheRegionOnlyDiagonallyStaysAsItWas) {
  // The pocket at (5, 5) is closed on all four sides by colour 9; its corners are
  // open. The fill from outside must not reach it.
  RunProgramBody([] {
    SetGraphicsMode();
    for (auto [X, Y] : {std::pair{5, 4}, {4, 5}, {6, 5}, {5, 6}}) Line(X, Y, X, Y, 9);
    Paint(0, 0, 9);
  });
  EXPECT_EQ(PixelAt(5, 5), 0);
  EXPECT_EQ(PixelAt(4, 4), 9);
  EXPECT_EQ(CountColour(0, 0, 0, 639, 349), 1);
}

TEST(PaintFill, WholeScreenAndFillOfTheSameColourIsNothing) {
  RunProgramBody([] {
    SetGraphicsMode();
    Paint(1, 1, 9);
    Line(0, 0, 0, 0, 3);
    Paint(5, 5, 9);  // already light blue: nothing happens
  });
  EXPECT_EQ(CountColour(9, 0, 0, 639, 349), 640 * 350 - 1);
  EXPECT_EQ(PixelAt(0, 0), 3);
}

TEST(Viewport, BorderRunsJustOutsideAndClearLeavesItAndRowTwenty) {
  RunProgramBody([] {
    SetGraphicsMode();
    Paint(1, 1, 9);
    SetViewport(80, 7, 537, 257, 0, 14);
    SetWindow(-7.5f, -3.48000002f, 2.5f, 3.48000002f);
    MoveCursor(20, 13);
    PrintLine("Press N for next; Press and hold down C for animation");
    Circle(0, 0, 3, 12);
    ClearViewport();
  });
  for (int Y = 6; Y <= 258; ++Y) EXPECT_TRUE(PixelAt(79, Y) == 14 && PixelAt(538, Y) == 14) << Y;
  for (int X = 79; X <= 538; ++X) EXPECT_TRUE(PixelAt(X, 6) == 14 && PixelAt(X, 258) == 14) << X;
  EXPECT_EQ(CountColour(0, 80, 7, 537, 257), 458 * 251);
  EXPECT_EQ(TextAt(20, 13, 4), "Pres");
  EXPECT_EQ(CountColour(9, 0, 0, 78, 349), 79 * 350) << "the surround left of the text";
}

TEST(Text, CellsWrappingAndScrolling) {
  RunProgramBody([] {
    SetGraphicsMode();
    SetTextColour(14);
    MoveCursor(3, 78);
    PrintLine("abcde");  // does not fit in columns 78-80: starts on row 4
    MoveCursor(6, 1);
    PrintLine(std::string(85, 'x') + "y");  // 80 on row 6, the rest on row 7
    MoveCursor(24, 1);
    PrintLine("last");  // the line break on row 24 scrolls rows 1-24
    MoveCursor(25, 1);
    PrintLine("bottom");  // row 25 stays; its line break scrolls rows 1-24 again
  });
  EXPECT_EQ(TextAt(2, 1, 5), "abcde") << "scrolled up twice from row 4";
  EXPECT_EQ(TextAt(4, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(TextAt(5, 1, 7), "xxxxxy ");
  EXPECT_EQ(TextAt(22, 1, 5), "last ");
  EXPECT_EQ(TextAt(24, 1, 80), std::string(80, ' '));
  EXPECT_EQ(TextAt(25, 1, 6), "bottom") << "row 25 lies below the scrolling rows";
  for (int Y = 0; Y < 350; ++Y)
    for (int X = 0; X < 640; ++X) ASSERT_TRUE(PixelAt(X, Y) == 0 || PixelAt(X, Y) == 14);
}

// A text that exactly fills the rest of its row stays on it, and the line break after
// it leaves no empty row.
TEST(Text, TextThatExactlyFitsTheRestOfItsRowStaysOnIt) {
  RunProgramBody([] {
    SetGraphicsMode();
    MoveCursor(3, 78);
    PrintLine("abc");
    PrintLine("d");
    MoveCursor(6, 1);
    PrintLine(std::string(80, 'x'));
    PrintLine("e");
  });
  EXPECT_EQ(TextAt(3, 77, 4), " abc");
  EXPECT_EQ(TextAt(4, 1, 80), "d" + std::string(79, ' '));
  EXPECT_EQ(TextAt(6, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(TextAt(7, 1, 2), "e ");
}

// In the colour set, or in white (15) in a run that sets none, after a run that
// set another.
TEST(Text, GlyphPixelsInTheTextColourOnBlack) {
  for (const auto& [Set, Colour] : {std::pair{13, 13}, std::pair{-1, 15}}) {
    RunProgramBody([&, Set = Set] {
      SetGraphicsMode();
      Paint(1, 1, 9);
      if (Set >= 0) SetTextColour(Set);
      MoveCursor(2, 2);
      PrintLine("W");
    });
    EXPECT_EQ(TextAt(2, 2, 1), "W");
    EXPECT_GT(CountColour(Colour, 8, 14, 15, 27), 10) << Colour;
    EXPECT_EQ(CountColour(Colour, 8, 14, 15, 27) + CountColour(0, 8, 14, 15, 27), 8 * 14) << Colour;
    EXPECT_EQ(PixelAt(7, 14), 9) << "the next cell is untouched";
  }
}

TEST(KeyPoll, KeysComeOneAPollInOrderAndAFullBufferLosesNewKeys) {
  std::vector<std::string> Polled;
  std::vector<std::string> Twenty;
  for (int I = 0; I < 20; ++I) Twenty.push_back(std::string(1, static_cast<char>('a' + I)));
  RunProgramBody(
      [&] {
        for (int I = 0; I < 40; ++I) Polled.push_back(PollKey());
      },
      {AfterPolls(1, {"x", std::string("\0\x3b", 2), "X"}), AfterPolls(9, Twenty)});
  EXPECT_EQ(Polled[0], "x");
  EXPECT_EQ(Polled[1], std::string("\0\x3b", 2));
  EXPECT_EQ(Polled[2], "X");
  EXPECT_EQ(Polled[3], "");
  std::string Got;
  for (int I = 9; I < 40; ++I) Got += Polled[static_cast<size_t>(I)];
  EXPECT_EQ(Got, "abcdefghijklmno") << "15 keys fit; the five typed into a full buffer are lost";
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// Nothing but the two message lines changes: in particular no drawing is made of
// the argument that faults.
TEST(Faults, EveryOutOfRangeArgumentEndsWithIllegalFunctionCall) {
  const std::vector<std::pair<const char*, std::function<void()>>> Faults = {
      {"text colour 16", [] { SetTextColour(16); }},
      {"text colour -1", [] { SetTextColour(-1); }},
      {"row 0", [] { MoveCursor(0, 1); }},
      {"row 26", [] { MoveCursor(26, 1); }},
      {"column 0", [] { MoveCursor(1, 0); }},
      {"column 81", [] { MoveCursor(1, 81); }},
      {"viewport off the right", [] { SetViewport(80, 7, 640, 257, 0, 14); }},
      {"viewport off the top", [] { SetViewport(80, -1, 537, 257, 0, 14); }},
      {"viewport equal x", [] { SetViewport(80, 7, 80, 257, 0, 14); }},
      {"viewport equal y", [] { SetViewport(80, 7, 537, 7, 0, 14); }},
      {"viewport fill colour", [] { SetViewport(80, 7, 537, 257, 16, 14); }},
      {"window equal x", [] { SetWindow(1, -1, 1, 1); }},
      {"window equal y", [] { SetWindow(-1, 2, 1, 2); }},
      {"window corner not a number", [] { SetWindow(NaN, -1, 1, 1); }},
      {"window corner infinite", [] { SetWindow(-1, -1, Infinity, 1); }},
      {"window corner infinite below", [] { SetWindow(-1, -Infinity, 1, 1); }},
      {"circle colour", [] { Circle(0, 0, 1, 99); }},
      {"circle centre not a number", [] { Circle(NaN, 0, 1, 12); }},
      {"circle radius infinite", [] { Circle(0, 0, Infinity, 12); }},
      {"paint colour", [] { Paint(0, 0, -3); }},
      {"paint seed not a number", [] { Paint(0, NaN, 12); }},
      {"line colour", [] { Line(0, 0, 1, 1, 16); }},
      {"line end infinite", [] { Line(0, 0, -Infinity, 0, 12); }},
      {"line start not a number", [] { Line(0, NaN, 1, 1, 12); }},
  };
  for (const auto& [Name, Fault] : Faults) {
    bool Returned = false;
    std::string Before;
    const HeadlessResult Result = RunProgramBody(
        [&, &Fault = Fault] {
          SetGraphicsMode();
          MoveCursor(5, 10);
          PrintLine("x");
          Before = PictureSnapshot();
          Fault();
          Returned = true;
        },
        {AfterPolls(1, {"k"})});
    EXPECT_FALSE(Returned) << Name;
    EXPECT_EQ(Result.Status, 0) << Name;
    EXPECT_FALSE(Result.ScriptRanOut) << Name << ": the key ended the wait";
    EXPECT_EQ(TextAt(6, 1, 21), "Illegal function call") << Name;
    EXPECT_EQ(TextAt(7, 1, 31), "Hit any key to return to system") << Name;
    // Rows 6 and 7 are pixel rows 70 to 97.
    const std::string After = PictureSnapshot();
    EXPECT_TRUE(After.substr(0, 70 * ScreenWidth) == Before.substr(0, 70 * ScreenWidth))
        << Name << ": the picture changed above the messages";
    EXPECT_TRUE(After.substr(98 * ScreenWidth) == Before.substr(98 * ScreenWidth))
        << Name << ": the picture changed below the messages";
  }
}

// With the cursor in the middle of a row the fault's message starts on the next one;
// in column 1 it starts where the cursor is. On row 24 the two lines scroll the text.
TEST(Faults, MessageStartsOnANewLine) {
  struct Case {
    int Row, Column;
    bool PrintFirst;  // a line printed at the cursor first, leaving it in column 1 below
    int MessageRow;
  };
  for (const Case& C : {Case{5, 10, false, 6}, Case{5, 80, false, 6}, Case{5, 10, true, 6},
                        Case{24, 40, false, 23}}) {
    RunProgramBody(
        [&] {
          SetGraphicsMode();
          MoveCursor(C.Row, C.Column);
          if (C.PrintFirst) PrintLine("x");
          SetTextColour(16);
        },
        {AfterPolls(1, {"k"})});
    EXPECT_EQ(TextAt(C.MessageRow, 1, 21), "Illegal function call") << C.Row << "," << C.Column;
    EXPECT_EQ(TextAt(C.MessageRow + 1, 1, 31), "Hit any key to return to system")
        << C.Row << "," << C.Column;
  }
}

TEST(BreakKey, DuringAWaitDiscardsTypedKeysShowsTheMessagesAndEndsAfterAKey) {
  bool Returned = false;
  const HeadlessResult Result = RunProgramBody(
      [&] {
        SetGraphicsMode();
        MoveCursor(10, 5);
        while (PollKey().empty()) {
        }
        Returned = true;
      },
      {AfterPolls(50, {"a"}), BreakAfter(0), AfterPolls(1, {"b"})});
  EXPECT_FALSE(Returned);
  EXPECT_EQ(Result.Status, 0);
  EXPECT_TRUE(Result.TextScreenClosed);
  EXPECT_EQ(TextAt(10, 5, 7), "*Break*");
  EXPECT_EQ(TextAt(11, 1, 31), "Hit any key to return to system");
}

// A program that ends in the wait after "Hit any key to return to system": by a
// break while it polls, by a fault, or by a fault with keys waiting in the buffer.
struct Ending {
  const char* Name;
  std::function<void()> Program;
  std::vector<ScriptStep> Lead;
};

std::vector<Ending> BreakAndFault(int BreakAt) {
  return {{"break",
           [] {
             SetGraphicsMode();
             while (PollKey().empty()) {
             }
           },
           {BreakAfter(BreakAt)}},
          {"fault", [] { SetTextColour(16); }, {}}};
}

// The short pause after "Hit any key to return to system": what is typed in it, or
// still waiting in the buffer from before, is thrown away, and the program still
// waits for one more key. Alike after a break and after a fault.
TEST(BreakKey, KeysTypedBeforeTheMessageOrInThePauseAfterItAreDiscardedAndOneMoreKeyEnds) {
  std::vector<Ending> Cases = BreakAndFault(50);
  Cases.push_back({"fault with keys waiting",
                   [] {
                     SetGraphicsMode();
                     PollKey();  // takes the first of the three; two wait as the fault comes
                     SetTextColour(16);
                   },
                   {AfterPolls(1, {"x", "y", "z"})}});
  for (const Ending& C : Cases) {
    int WaitingAfterPause = -1;
    std::vector<ScriptStep> Script = C.Lead;
    Script.push_back(KeysInSleep(0, {"a", std::string("\0\x3b", 2), "n"}));
    Script.push_back(CallAfter(0, [&] { WaitingAfterPause = KeysWaiting(); }));
    Script.push_back(AfterPolls(0, {"b"}));
    const HeadlessResult Result = RunProgramBody(C.Program, std::move(Script));
    EXPECT_EQ(WaitingAfterPause, 0) << C.Name << ": still waiting, the typed keys gone";
    EXPECT_EQ(Result.Status, 0) << C.Name;
    EXPECT_FALSE(Result.ScriptRanOut) << C.Name << ": one more key ends it";
    EXPECT_TRUE(Result.TextScreenClosed) << C.Name;
  }
}

// In the wait for a key after a break or a fault, a pause too ends with a key that
// is discarded, and the wait goes on until the next.
TEST(PauseKey, InTheFinalWaitEndsWithADiscardedKeyAndTheWaitGoesOn) {
  for (const Ending& C : BreakAndFault(20)) {
    bool Waiting = false;
    std::vector<ScriptStep> Script = C.Lead;
    Script.push_back(KeysInSleep(0, {}));  // the rest comes in the wait
    Script.push_back(PauseAfter(0));
    Script.push_back(AfterPolls(0, {"a"}));
    Script.push_back(CallAfter(0, [&] { Waiting = !IsPaused() && KeysWaiting() == 0; }));
    Script.push_back(AfterPolls(0, {"b"}));
    const HeadlessResult Result = RunProgramBody(C.Program, std::move(Script));
    EXPECT_TRUE(Waiting) << C.Name << ": the pause ended, its key gone, still waiting";
    EXPECT_EQ(Result.Status, 0) << C.Name;
    EXPECT_FALSE(Result.ScriptRanOut) << C.Name << ": the next key ends it";
  }
}

TEST(PauseKey, HaltsUntilAKeyWhichIsDiscardedAndBreakOnlyResumes) {
  std::vector<std::string> Polled;
  const HeadlessResult Result = RunProgramBody(
      [&] {
        for (int I = 0; I < 5; ++I) Polled.push_back(PollKey());
      },
      {PauseAfter(1), AfterPolls(0, {"z"}), PauseAfter(1), BreakAfter(0), AfterPolls(1, {"q"})});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Polled, (std::vector<std::string>{"", "", "q", "", ""}));
}

TEST(CloseRequest, EndsAtOnceFromAWait) {
  const HeadlessResult Result = RunProgramBody(
      [] {
        SetGraphicsMode();
        while (PollKey().empty()) {
        }
      },
      {CloseAfter(100)});
  EXPECT_EQ(Result.Status, 0);
  EXPECT_EQ(Result.Polls, 100);
  EXPECT_TRUE(Result.TextScreenClosed);
}

}  // namespace
