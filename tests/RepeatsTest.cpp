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
enum class PassKind { Body, SweptArea, Wipe, ShortSweep, Recolour, Text, Unsettled };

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
    case PassKind::Unsettled: return 3;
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
struct Seen {
  std::vector<std::string> AtPolls, WithinPasses;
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
        Out.AtPolls.push_back(PictureSnapshot());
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
                                           [&] { Out.WithinPasses.push_back(PictureSnapshot()); }));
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
  };
  for (const std::vector<PassRun>& Runs : Sequences) {
    SCOPED_TRACE("sequence " + std::to_string(&Runs - Sequences.data()));
    const Seen Skipping = Watch(Runs, false);
    const Seen Drawn = Watch(Runs, true);
    ASSERT_EQ(Skipping.AtPolls.size(), Drawn.AtPolls.size());
    for (std::size_t I = 0; I < Drawn.AtPolls.size(); ++I)
      ASSERT_TRUE(Skipping.AtPolls[I] == Drawn.AtPolls[I]) << "at the poll of pass " << I;
    ASSERT_EQ(Skipping.WithinPasses.size(), Drawn.WithinPasses.size());
    for (std::size_t I = 0; I < Drawn.WithinPasses.size(); ++I)
      EXPECT_TRUE(Skipping.WithinPasses[I] == Drawn.WithinPasses[I]) << "within pass call " << I;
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
        Seen.push_back(std::hash<std::string_view>()(
            std::string_view(reinterpret_cast<const char*>(Picture), sizeof Picture)));
      }
    });
    return Seen;
  };
  const std::vector<std::size_t> Skipping = Run(false), Drawn = Run(true);
  ASSERT_EQ(Skipping.size(), Drawn.size());
  for (std::size_t I = 0; I < Drawn.size(); ++I)
    ASSERT_EQ(Skipping[I], Drawn[I]) << "at the poll of pass " << I;
}

}  // namespace
