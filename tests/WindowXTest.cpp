// The window front under a real X server (e2e/under-x.sh starts one for it): what
// SDL's dummy video driver cannot show, as the waits on the server's connection.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Display.h"
#include "WindowCounters.h"

namespace {

// An orbit's pass: a drawing, then a poll.
void TracePass() {
  static int Pass;
  ++Pass;
  Line(100, 100, 100 + Pass % 200, 150, Pass % 15 + 1);
  PollKey();
}

// Between two frames the program is ahead of its clock and sleeps until the next
// frame is due: once, or twice when an event ends the first sleep early. A wait
// that returned at once, or napped, would still show every frame in time.
TEST(WindowUnderX, TheFrameWaitSleepsUntilTheFrameIsDue) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run by e2e/under-x.sh";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ClearTextScreen();
  SetGraphicsMode();
  for (const long long Start = Counters->Presents; Counters->Presents < Start + 3;) TracePass();
  const long long Wakes = Counters->Wakes, Presents = Counters->Presents;
  constexpr int Frames = 60;
  while (Counters->Presents < Presents + Frames) TracePass();
  const double WakesPerFrame = static_cast<double>(Counters->Wakes - Wakes) / Frames;
  std::printf("%.2f wake-ups a frame\n", WakesPerFrame);
  EXPECT_LE(WakesPerFrame, 2);
}

}  // namespace
