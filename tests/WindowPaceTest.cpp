// The pace of the key polls, on a clock of the test's own: a simulated program
// that polls once per pass, at whatever speed the test gives it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Display.h"
#include "Front.h"
#include "Pace.h"

namespace {

double FakeNow;
bool PictureChanged;
std::vector<double> PresentTimes;
int Waits;
int EndlessWaits;  // waits that only an event could end
// The next wait ends after this many seconds, as if an event came; 0 for none.
double NextWakeAfter;

double Now() { return FakeNow; }
bool HasChanges() { return PictureChanged; }
void Present() {
  PictureChanged = false;
  PresentTimes.push_back(FakeNow);
}
// Sleeps the way SDL does: in whole milliseconds, rounded up.
void WaitForEvents(double Seconds) {
  ++Waits;
  if (Seconds == Forever) {
    ++EndlessWaits;
    FakeNow += NextWakeAfter > 0 ? NextWakeAfter : 1;  // the event comes after a while
    NextWakeAfter = 0;
    return;
  }
  double Slept = std::ceil(Seconds * 1000) / 1000;
  if (NextWakeAfter > 0 && NextWakeAfter < Slept) Slept = NextWakeAfter;
  NextWakeAfter = 0;
  FakeNow += Slept;
}
constexpr PaceActions Actions = {Now, HasChanges, Present, WaitForEvents};

class Pace : public ::testing::Test {
 protected:
  PaceClock Clock;
  void SetUp() override {
    FakeNow = 1000;
    PictureChanged = false;
    PresentTimes.clear();
    Waits = EndlessWaits = 0;
    NextWakeAfter = 0;
    StartPace(Clock, FakeNow, 60);
  }
  // Runs passes that each take Cost seconds and (when Draws) change the picture,
  // for Seconds of the test's clock; returns the number of passes.
  long long Run(double Seconds, double Cost, bool Draws) {
    const double Until = FakeNow + Seconds;
    long long Passes = 0;
    while (FakeNow < Until) {
      FakeNow += Cost;
      if (Draws) PictureChanged = true;
      PaceTick(Clock, Actions);
      ++Passes;
    }
    return Passes;
  }
  int PresentsAfter(double Time) const {
    int Count = 0;
    for (double T : PresentTimes) Count += T >= Time;
    return Count;
  }
};

TEST_F(Pace, AFastProgramTracesFiveThousandPassesASecondAtTheRefreshRate) {
  const long long Passes = Run(10, 1e-6, true);
  EXPECT_NEAR(Passes / 10.0, 5000, 25);
  EXPECT_NEAR(PresentTimes.size() / 10.0, 60, 1);
  for (std::size_t I = 1; I < PresentTimes.size(); ++I)
    ASSERT_GE(PresentTimes[I] - PresentTimes[I - 1], 1.0 / 60 - 1e-3) << "frame " << I;
}

TEST_F(Pace, ASlowProgramNeverSleepsAndIsStillShownAtTheRefreshRate) {
  const long long Passes = Run(10, 400e-6, true);
  EXPECT_EQ(Waits, 0);
  EXPECT_NEAR(Passes / 10.0, 2500, 1);
  EXPECT_NEAR(PresentTimes.size() / 10.0, 60, 1);
}

TEST_F(Pace, AfterAStallTheClockRestartsInsteadOfRacingToCatchUp) {
  // A pause, a hidden window, a busy machine; even a tenth of a second's stall,
  // five hundred passes, would show as a jump in the trace if it were caught up.
  for (const double Stall : {3.0, 0.1}) {
    Run(1, 1e-6, true);
    FakeNow += Stall;
    const long long Passes = Run(1, 1e-6, true);
    EXPECT_NEAR(Passes, 5000, 60) << "after a stall of " << Stall << " s";
  }
}

TEST_F(Pace, AnUnchangingPictureIsNotShownAndTheWaitSleepsInLongStretches) {
  PictureChanged = true;
  Run(10, 0.2e-6, false);
  EXPECT_EQ(PresentTimes.size(), 1u);
  EXPECT_LE(Waits, 10 * 20 * 1.05)
      << "a computation that draws nothing wakes up twenty times a second at most";
}

// Passes that each draw pixels over and back again, and really change the picture
// only every Every-th pass, for 10 s: the frames shown and the waits. The front tells
// the pace which changes show anything new, as the window does.
bool ShowsSomething;
std::pair<std::size_t, int> FramesAndWaits(PaceClock& Clock, int Every) {
  PaceActions Telling = Actions;
  Telling.ChangesShow = [] {
    if (!ShowsSomething) PictureChanged = false;
    return ShowsSomething;
  };
  PresentTimes.clear();
  const int Before = Waits;
  for (long long Pass = 1; Pass <= 10 * 5000; ++Pass) {
    FakeNow += 1e-6;
    PictureChanged = true;
    ShowsSomething = ShowsSomething || Pass % Every == 0;
    PaceTick(Clock, Telling);
    if (PresentTimes.size() > 0 && PresentTimes.back() == FakeNow) ShowsSomething = false;
  }
  return {PresentTimes.size(), Waits - Before};
}

TEST_F(Pace, ChangesThatShowNothingNewBringNoWaitForAFrame) {
  // A real change twenty times a second: a frame for each, and no more waits.
  ShowsSomething = false;
  const auto [Frames, Waited] = FramesAndWaits(Clock, 250);
  EXPECT_NEAR(static_cast<double>(Frames), 10 * 20, 10);
  EXPECT_LE(Waited, 10 * 20 * 1.1) << "waits for frames that show nothing new";
  // None: the program runs ahead and sleeps it off, as when nothing is drawn.
  const auto [NoFrames, FewWaits] = FramesAndWaits(Clock, 1 << 30);
  EXPECT_EQ(NoFrames, 0u);
  EXPECT_LE(FewWaits, 10 * 20 * 1.05);
}

// Passes that draw nothing until the program has run ahead of the clock by at
// least Lead, as it does before it sleeps.
void RunAhead(PaceClock& Clock, double Lead) {
  while (Clock.Due - FakeNow < Lead) {
    FakeNow += 1e-6;
    PaceTick(Clock, Actions);
  }
}

TEST_F(Pace, AChangeAfterAQuietSpellIsShownAtItsOwnTimeNotEarly) {
  // Changes that come at every stage of the lead that the program builds up.
  for (const double Lead : {0.0, 0.01, 0.05, IdleAheadSeconds * 0.5, IdleAheadSeconds * 0.95}) {
    Run(1, 1e-6, false);
    RunAhead(Clock, Lead);
    const double ChangedAt = Clock.Due + TickSeconds;  // the time of the next pass
    const std::size_t Frames = PresentTimes.size();
    const double Start = FakeNow;
    Run(2e-3 + (ChangedAt - FakeNow), 1e-6, true);
    ASSERT_GT(PresentTimes.size(), Frames) << "lead " << Lead;
    EXPECT_GE(PresentTimes[Frames], ChangedAt - 2e-3) << "lead " << Lead;
    EXPECT_LT(PresentTimes[Frames], std::max(ChangedAt, Start) + 2e-3) << "lead " << Lead;
  }
}

TEST_F(Pace, AKeysChangeWhileRunningAheadIsShownAtOnceAndCarriesNoLead) {
  Run(1, 1e-6, false);
  RunAhead(Clock, IdleAheadSeconds * 0.9);
  Clock.KeyTaken = true;
  FakeNow += 1e-6;
  PictureChanged = true;
  PaceTick(Clock, Actions);
  ASSERT_EQ(PresentTimes.size(), 1u);
  EXPECT_EQ(PresentTimes.back(), FakeNow);
  const long long Passes = Run(0.1, 1e-6, true);
  EXPECT_NEAR(Passes, 0.1 * 5000, 25);
  EXPECT_GE(PresentTimes.size(), 6u);
}

TEST_F(Pace, AnEventEndingAQuietWaitCarriesNoLeadIntoTheDrawing) {
  // A key ends the sleep of a key wait early; the drawing it starts must then
  // show a full frame's worth of passes at each refresh, not one pass a frame
  // while the clock's lead runs off.
  Run(1, 1e-6, false);
  NextWakeAfter = 1e-3;
  for (const int Before = Waits; Waits == Before;) {
    FakeNow += 1e-6;
    PaceTick(Clock, Actions);
  }
  const double Start = FakeNow;
  const long long Passes = Run(0.1, 1e-6, true);
  EXPECT_NEAR(Passes, 0.1 * 5000, 100);
  EXPECT_GE(PresentsAfter(Start), 5);
}

TEST_F(Pace, AKeyWaitShowsThePictureThenSleepsUntilAnEvent) {
  PictureChanged = true;
  FakeNow += 1e-6;
  PaceTick(Clock, Actions);  // the poll after the drawing: shows it
  ASSERT_EQ(PresentTimes.size(), 1u);
  // Each poll of the wait sleeps until an event (here one a second): no timed
  // wake-ups, however long the wait.
  for (int Poll = 0; Poll < 10; ++Poll) PaceTick(Clock, Actions, true);
  EXPECT_EQ(EndlessWaits, 10);
  EXPECT_EQ(Waits, 10);
  EXPECT_EQ(PresentTimes.size(), 1u);
}

TEST_F(Pace, AKeyWaitJustAfterAFrameShowsTheLastChangeAtItsFrameFirst) {
  Run(0.1, 1e-6, true);
  PictureChanged = true;  // drawn right after a frame, then the wait begins
  const double Before = FakeNow;
  const std::size_t Frames = PresentTimes.size();
  PaceTick(Clock, Actions, true);
  ASSERT_EQ(PresentTimes.size(), Frames + 1);
  EXPECT_LE(PresentTimes.back() - Before, 1.0 / 60 + 1e-3);
  EXPECT_EQ(EndlessWaits, 1);
}

TEST_F(Pace, AKeysChangeIsShownAtOnceAndTheCadenceStartsFromIt) {
  Run(0.1, 1e-6, true);
  // A frame has just been shown; the program takes a key and draws its change.
  Run(2e-3, 1e-6, true);
  const std::size_t Frames = PresentTimes.size();
  Clock.KeyTaken = true;
  FakeNow += 1e-6;
  PictureChanged = true;
  PaceTick(Clock, Actions);
  ASSERT_EQ(PresentTimes.size(), Frames + 1);
  EXPECT_EQ(PresentTimes.back(), FakeNow);
  const double KeyFrame = FakeNow;
  // A second key within the frame interval waits for the frame.
  Clock.KeyTaken = true;
  FakeNow += 1e-6;
  PictureChanged = true;
  PaceTick(Clock, Actions);
  Run(0.1, 1e-6, true);
  ASSERT_GT(PresentTimes.size(), Frames + 2);
  for (std::size_t I = Frames + 1; I < PresentTimes.size(); ++I)
    ASSERT_GE(PresentTimes[I] - PresentTimes[I - 1], 1.0 / 60 - 1e-3) << "frame " << I;
  EXPECT_LT(PresentTimes[Frames + 1] - KeyFrame, 1.0 / 60 + 2e-3);
}

TEST_F(Pace, AKeyThatChangesNothingBringsNoFrame) {
  Run(1, 1e-6, false);
  Clock.KeyTaken = true;
  Run(0.01, 1e-6, false);
  EXPECT_TRUE(PresentTimes.empty());
}

int FrameWaits;
void WaitForFrame(double Seconds) {
  ++FrameWaits;
  FakeNow += std::ceil(Seconds * 1000) / 1000;
}

TEST_F(Pace, TheWaitForAFrameIsTheFrontsOwnWhenItHasOne) {
  // The front's frame wait lets auto-repeats pass; the other waits are its event waits.
  PaceActions WithFrames = Actions;
  WithFrames.WaitForFrame = WaitForFrame;
  FrameWaits = 0;
  for (double Until = FakeNow + 1; FakeNow < Until;) {
    FakeNow += 1e-6;
    PictureChanged = true;
    PaceTick(Clock, WithFrames);
  }
  EXPECT_NEAR(FrameWaits, 60, 1);
  EXPECT_EQ(Waits, 0);
}

TEST_F(Pace, FramesFollowTheDisplaysRefreshRate) {
  StartPace(Clock, FakeNow, 144);
  Run(5, 1e-6, true);
  EXPECT_NEAR(PresentTimes.size() / 5.0, 144, 2);
  PresentTimes.clear();
  StartPace(Clock, FakeNow, 0);  // not known: 60
  Run(5, 1e-6, true);
  EXPECT_NEAR(PresentTimes.size() / 5.0, 60, 1);
}

// The clock at a speed of the program's: SetSpeed is global, so each test
// sets it back.
class PaceAtSpeed : public Pace {
 protected:
  void TearDown() override { SetSpeed(1); }
  // The passes shown at each frame: the picture after so many steps.
  std::vector<long long> ShownPasses;
  void RunShowing(double Seconds) {
    for (const double Until = FakeNow + Seconds; FakeNow < Until;) {
      FakeNow += 1e-6;
      PictureChanged = true;
      ++Passes;
      const std::size_t Frames = PresentTimes.size();
      PaceTick(Clock, Actions);
      if (PresentTimes.size() > Frames) ShownPasses.push_back(Passes);
    }
  }
  long long Passes = 0;
};

// A pass is the same step at any speed: at a quarter the frame shows the picture
// of the same number of steps four times later, at the same refresh rate.
TEST_F(PaceAtSpeed, AQuarterSpeedTracesAQuarterAsFastAtTheSameFrameRate) {
  SetSpeed(0.25);
  RunShowing(8);
  EXPECT_NEAR(Passes / 8.0, 5000 / 4.0, 10);
  EXPECT_NEAR(PresentTimes.size() / 8.0, 60, 1);
  // Each frame shows the trace exactly as far as its time: a quarter of a frame's
  // 5000 / 60 passes each.
  for (std::size_t I = 1; I < ShownPasses.size(); ++I)
    ASSERT_NEAR(ShownPasses[I] - ShownPasses[I - 1], 5000 / 60.0 / 4, 2) << "frame " << I;
  for (const double Factor : {0.1, 4.0}) {
    SetSpeed(Factor);
    const long long Before = Passes;
    RunShowing(2);
    EXPECT_NEAR((Passes - Before) / 2.0, 5000 * Factor, 5000 * Factor * 0.01) << Factor;
  }
}

// A change of speed while the orbit runs: no frame jumps ahead or stands still,
// and each shows its own speed's share of passes.
TEST_F(PaceAtSpeed, AChangeWhileTheOrbitRunsMovesTheTraceWithoutAJump) {
  RunShowing(1);
  SetSpeed(0.5);
  const std::size_t Change = ShownPasses.size();
  RunShowing(1);
  ASSERT_GT(ShownPasses.size(), Change + 2);
  EXPECT_NEAR(ShownPasses[Change - 1] - ShownPasses[Change - 2], 5000 / 60.0, 2);
  for (std::size_t I = Change; I < ShownPasses.size(); ++I)
    ASSERT_NEAR(ShownPasses[I] - ShownPasses[I - 1], 5000 / 60.0 / 2, 2) << "frame " << I;
}

TEST_F(PaceAtSpeed, AFactorOutsideTheBoundsIsIgnored) {
  SetSpeed(0.5);
  for (const double Factor : {0.0, -1.0, 0.09, 4.01, std::nan(""), HUGE_VAL}) SetSpeed(Factor);
  RunShowing(2);
  EXPECT_NEAR(Passes / 2.0, 5000 / 2.0, 10);
}

}  // namespace
