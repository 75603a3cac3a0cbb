// Passes that repeat the one before are not drawn again (Repeats.h). The picture
// must be the same as if every pass were drawn: at each key poll, and at any
// operation within a pass where the front may look at it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "Display.h"
#include "Headless.h"
#include "Picture.h"
#include "Repeats.h"
#include "TestSupport.h"

namespace {

void SetUpFrame() {
  SetUpProgramFrame();
  SetTextColour(7);
}

// A body on a slow ellipse round the Sun: it moves a pixel every few passes.
float BodyX(int Pass) { return static_cast<float>(-3 + 3.5 * std::cos(Pass * 0.002)); }
float BodyY(int Pass) { return static_cast<float>(2.4 * std::sin(Pass * 0.002)); }

void DrawSun() {
  Circle(0, 0, 0.14f, 14);
  Paint(0, 0, 14);
}

// The kinds of pass: the body alone (scenes 1 and 2), the body with the line from
// the Sun (scene 3), and a wipe (the "c" key) in the middle of a pass.
enum class PassKind {
  Body,
  SweptArea,
  Wipe,
  ShortSweep,
  Recolour,
  Text,
  Unsettled,
  BoxedStray,
  BoxedTwoLines,
  BoxedSweep
};

void DrawPass(PassKind Kind, int Pass) {
  const float X = BodyX(Pass), Y = BodyY(Pass);
  switch (Kind) {
    case PassKind::Body: Circle(X, Y, 0.1f, 11); break;
    case PassKind::SweptArea:
      Circle(X, Y, 0.1f, 11);
      Line(0, 0, X, Y, 12);
      DrawSun();
      break;
    case PassKind::Wipe:
      Circle(X, Y, 0.1f, 11);
      ClearViewport();
      DrawSun();
      break;
    case PassKind::ShortSweep:  // the sweep without the Sun drawn over it
      Circle(X, Y, 0.1f, 11);
      Line(0, 0, X, Y, 12);
      break;
    case PassKind::Recolour:  // the same shapes in other colours
      Circle(X, Y, 0.1f, 13);
      Line(0, 0, X, Y, 10);
      DrawSun();
      break;
    case PassKind::Text:
      MoveCursor(22, 2);
      PrintLine("*");
      break;
    // Lines in a small closed circle, then the circle filled from its centre. Drawn
    // again, the fill floods only what touches the centre, so these differ the
    // second time: a line clear of the centre, and a line from it with another
    // apart. A line from the centre alone does not.
    case PassKind::BoxedStray:
      Circle(-5, 2, 0.2f, 14);
      Line(-5.12f, 2.05f, -5.05f, 2.07f, 12);
      Paint(-5, 2, 14);
      break;
    case PassKind::BoxedTwoLines:
      Circle(-5, 2, 0.2f, 14);
      Line(-5, 2, -4.9f, 2.08f, 12);
      Line(-5.1f, 1.93f, -5.04f, 1.92f, 12);
      Paint(-5, 2, 14);
      break;
    case PassKind::BoxedSweep:
      Circle(-5, 2, 0.2f, 14);
      Line(-5, 2, -4.9f, 2.08f, 12);
      Paint(-5, 2, 14);
      break;
    case PassKind::Unsettled:
      // Not the same twice running: the fill floods the wall's pixels only while
      // they are not yet magenta. Only the third pass leaves the picture as is.
      Line(-5, -3.4f, -5, 3.4f, 5);
      Line(-5, -3.4f, -5, 3.4f, 0);
      Paint(0, 0, 5);
      break;
  }
}

int OperationsOf(PassKind Kind) {
  switch (Kind) {
    case PassKind::Body: return 1;
    case PassKind::ShortSweep:
    case PassKind::Text: return 2;
    case PassKind::Unsettled:
    case PassKind::BoxedStray:
    case PassKind::BoxedSweep: return 3;
    default: return 4;
  }
}

// Runs of passes of one kind, each run a number of passes.
struct PassRun {
  PassKind Kind;
  int Passes;
};

// What the front sees: the picture at every key poll, and at some operations
// within passes (the headless front's calls at an operation, which come through
// the same place as the window's presents between polls).
// The picture, hashed: runs of hundreds of passes are compared.
std::size_t PictureHash() {
  return std::hash<std::string_view>()(
      std::string_view(reinterpret_cast<const char*>(Picture), sizeof Picture));
}

struct Seen {
  std::vector<std::size_t> AtPolls, WithinPasses;
  int Unchanged = 0;  // passes that left nothing to present
};

Seen Watch(const std::vector<PassRun>& Runs, bool EveryPassDrawn) {
  Seen Out;
  const auto Program = [&] {
    SetUpFrame();
    PollKey();
    int Pass = 0;
    for (const PassRun& R : Runs)
      for (int I = 0; I < R.Passes; ++I, ++Pass) {
        // An operation that is not a drawing: no pass is then taken for a repeat.
        if (EveryPassDrawn) SetTextColour(7);
        DrawPass(R.Kind, Pass);
        PollKey();
        Out.AtPolls.push_back(PictureHash());
        Out.Unchanged += IsEmpty(TakeDirty());
      }
  };
  // Pass P is drawn after poll P + 1. At the start of the Operation-th operation
  // after that poll, the front has seen the pass's first Operation - 1 drawings
  // (and the text operation, where there is one).
  struct Call {
    int Pass, Operation;
  };
  constexpr Call Calls[] = {{2, 2}, {19, 3}, {37, 4}, {45, 2}};
  std::vector<ScriptStep> Script;
  long long Previous = 0;
  int RunStart = 0;
  for (const PassRun& R : Runs) {
    for (const Call& C : Calls) {
      if (C.Pass >= R.Passes || C.Operation > OperationsOf(R.Kind) + 1) continue;
      const long long Poll = RunStart + C.Pass + 1;
      Script.push_back(CallAfterOperations(Poll - Previous, C.Operation + EveryPassDrawn,
                                           [&] { Out.WithinPasses.push_back(PictureHash()); }));
      Previous = Poll;
    }
    RunStart += R.Passes;
  }
  RunProgramBody(Program, Script);
  return Out;
}

TEST(Repeats, ThePictureIsAsIfEveryPassWereDrawn) {
  const std::vector<std::vector<PassRun>> Sequences = {
      {{PassKind::Body, 400}},
      {{PassKind::SweptArea, 600}},
      {{PassKind::SweptArea, 100}, {PassKind::Wipe, 60}, {PassKind::SweptArea, 100}},
      {{PassKind::SweptArea, 50}, {PassKind::ShortSweep, 40}, {PassKind::SweptArea, 50}},
      {{PassKind::SweptArea, 50}, {PassKind::Recolour, 30}, {PassKind::SweptArea, 30}},
      {{PassKind::SweptArea, 50}, {PassKind::Text, 3}, {PassKind::SweptArea, 30}},
      {{PassKind::Wipe, 200}},
      {{PassKind::SweptArea, 30}, {PassKind::Unsettled, 5}, {PassKind::SweptArea, 10}},
      // Each on a clear viewport first, and then on what the one before left.
      {{PassKind::Wipe, 3},
       {PassKind::BoxedTwoLines, 6},
       {PassKind::Wipe, 3},
       {PassKind::BoxedStray, 6},
       {PassKind::Wipe, 3},
       {PassKind::BoxedSweep, 6},
       {PassKind::BoxedStray, 6},
       {PassKind::BoxedTwoLines, 6},
       {PassKind::SweptArea, 10}},
  };
  for (const std::vector<PassRun>& Runs : Sequences) {
    SCOPED_TRACE("sequence " + std::to_string(&Runs - Sequences.data()));
    const Seen Skipping = Watch(Runs, false);
    const Seen Drawn = Watch(Runs, true);
    ASSERT_EQ(Skipping.AtPolls.size(), Drawn.AtPolls.size());
    for (std::size_t I = 0; I < Drawn.AtPolls.size(); ++I)
      ASSERT_EQ(Skipping.AtPolls[I], Drawn.AtPolls[I]) << "at the poll of pass " << I;
    ASSERT_EQ(Skipping.WithinPasses.size(), Drawn.WithinPasses.size());
    for (std::size_t I = 0; I < Drawn.WithinPasses.size(); ++I)
      EXPECT_EQ(Skipping.WithinPasses[I], Drawn.WithinPasses[I]) << "within pass call " << I;
  }
}
// The Sun is drawn over the line's first pixels each pass and so redrawn, so only
// a pass left out reports no change at all.
TEST(Repeats, ARepeatedPassLeavesNothingToPresent) {
  const std::vector<PassRun> Sweep = {{PassKind::SweptArea, 700}};
  EXPECT_GT(Watch(Sweep, false).Unchanged, 250);
  EXPECT_EQ(Watch(Sweep, true).Unchanged, 0);
}

// Random passes of a few drawings each, on a coarse grid of points so that passes
// often repeat, and with fills that flood whatever they reach: each is drawn
// once as it comes and once with every pass drawn, and the pictures compared at
// every poll.
TEST(Repeats, RandomPassesGiveThePictureOfEveryPassDrawn) {
  struct Op {
    int Kind, Colour;
    float X1, Y1, X2, Y2;
  };
  std::mt19937 Random(45);
  auto Pick = [&](int N) { return std::uniform_int_distribution<int>(0, N - 1)(Random); };
  auto Point = [&] { return static_cast<float>(Pick(9) - 5) * 0.6f; };
  std::vector<std::vector<Op>> Passes;
  for (int P = 0; P < 1500; ++P) {
    // Now and then a new pass; otherwise the last one again.
    if (Passes.empty() || Pick(4) == 0) {
      std::vector<Op> Pass(static_cast<std::size_t>(1 + Pick(4)));
      for (Op& O : Pass) O = {Pick(4), Pick(16), Point(), Point(), Point(), Point()};
      Passes.push_back(Pass);
    } else {
      Passes.push_back(Passes.back());
    }
  }
  auto Run = [&](bool EveryPassDrawn) {
    std::vector<std::size_t> Seen;  // the picture at each poll, hashed
    RunProgramBody([&] {
      SetUpFrame();
      for (const std::vector<Op>& Pass : Passes) {
        if (EveryPassDrawn) SetTextColour(7);
        for (const Op& O : Pass) switch (O.Kind) {
            case 0: Circle(O.X1, O.Y1, std::fabs(O.X2) * 0.3f, O.Colour); break;
            case 1: Line(O.X1, O.Y1, O.X2, O.Y2, O.Colour); break;
            case 2: Paint(O.X1, O.Y1, O.Colour); break;
            default:
              if (O.Colour < 2) ClearViewport();
              break;
          }
        PollKey();
        Seen.push_back(PictureHash());
      }
    });
    return Seen;
  };
  const std::vector<std::size_t> Skipping = Run(false), Drawn = Run(true);
  ASSERT_EQ(Skipping.size(), Drawn.size());
  for (std::size_t I = 0; I < Drawn.size(); ++I)
    ASSERT_EQ(Skipping[I], Drawn[I]) << "at the poll of pass " << I;
}

// The pixels that a line or a circle is known to set, whatever the picture, are
// those it draws: lines of every slope, circles of radius up to 64, both across
// the viewport's edges. Without a world window, coordinates are pixels from the
// viewport's corner.
TEST(Repeats, WhatADrawingIsKnownToSetIsWhatItDraws) {
  constexpr int X1 = 80, Y1 = 7, X2 = 537, Y2 = 257;
  std::mt19937 Random(17);
  auto Pick = [&](int Low, int High) {
    return std::uniform_int_distribution<int>(Low, High)(Random);
  };
  std::vector<Drawing> Drawings;
  for (int I = 0; I < 80; ++I) {
    const int Ax = Pick(-20, 477), Ay = Pick(-20, 270);
    const int Length = Pick(0, 3) == 0 ? 200 : 12;
    Drawings.push_back({Drawing::Line, 15, X1 + Ax, Y1 + Ay, X1 + Ax + Pick(-Length, Length),
                        Y1 + Ay + Pick(-Length, Length)});
    Drawings.push_back(
        {Drawing::Circle, 15, X1 + Pick(-10, 467), Y1 + Pick(-10, 260), Pick(-3, 64), 0});
  }
  int Wrong = 0;
  RunProgramBody([&] {
    SetGraphicsMode();
    SetViewport(X1, Y1, X2, Y2, 0, 14);
    for (const Drawing& Op : Drawings) {
      ClearViewport();
      if (Op.What == Drawing::Line)
        Line(static_cast<float>(Op.A - X1), static_cast<float>(Op.B - Y1),
             static_cast<float>(Op.C - X1), static_cast<float>(Op.D - Y1), 15);
      else
        Circle(static_cast<float>(Op.A - X1), static_cast<float>(Op.B - Y1),
               static_cast<float>(Op.C), 15);
      PollKey();
      for (int Y = Y1; Y <= Y2; ++Y)
        for (int X = X1; X <= X2; ++X)
          if ((Picture[Y][X] == 15) != (DrawingCovers(Op, X, Y) == 1) && ++Wrong <= 5)
            ADD_FAILURE() << (Op.What == Drawing::Line ? "line " : "circle ") << Op.A << "," << Op.B
                          << " " << Op.C << "," << Op.D << ": pixel " << X << "," << Y;
    }
  });
  EXPECT_EQ(Wrong, 0);
}

}  // namespace
