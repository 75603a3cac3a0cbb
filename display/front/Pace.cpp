#include "Pace.h"

#include <algorithm>

namespace {

void ShowFrame(PaceClock& Clock, const PaceActions& Actions, double Now) {
  Actions.Present();
  // Keep the cadence of the refresh; after a quiet spell start it afresh.
  Clock.NextFrame += Clock.FrameInterval;
  if (Clock.NextFrame <= Now) Clock.NextFrame = Now + Clock.FrameInterval;
}

}  // namespace

void StartPace(PaceClock& Clock, double Now, double RefreshRate) {
  if (!(RefreshRate >= 24 && RefreshRate <= 500)) RefreshRate = 60;
  Clock.FrameInterval = 1 / RefreshRate;
  Clock.Due = Now;
  Clock.NextFrame = Now;
}

double PaceTick(PaceClock& Clock, const PaceActions& Actions) {
  Clock.Due += TickSeconds;
  double Now = Actions.Now();
  if (Now - Clock.Due > MaxLagSeconds) Clock.Due = Now;

  bool Changes = Actions.HasChanges();
  if (Changes && Now >= Clock.NextFrame) {
    ShowFrame(Clock, Actions, Now);
    Changes = false;
  }
  // While the picture changes, the program draws up to the time of the next frame
  // and then waits for it, so each frame shows the trace exactly as far as its
  // time. While it does not, the program runs a little ahead, then sleeps it off.
  double Until;
  if (Changes) {
    if (Clock.Due < Clock.NextFrame) return Now;
    Until = Clock.NextFrame;
  } else {
    if (Clock.Due - Now < IdleAheadSeconds) return Now;
    Until = Clock.Due;
  }
  Actions.WaitForEvents(Until - Now);
  if (Changes) {
    // An event may end the wait early; the next poll waits for the rest.
    PaceShowIfDue(Clock, Actions);
  } else {
    Clock.Due = std::min(Clock.Due, Actions.Now());
  }
  return Now;
}

void PaceShowIfDue(PaceClock& Clock, const PaceActions& Actions) {
  double Now = Actions.Now();
  if (Now >= Clock.NextFrame && Actions.HasChanges()) ShowFrame(Clock, Actions, Now);
}

void PaceWaitForEvent(const PaceActions& Actions, double Seconds) {
  if (Actions.HasChanges()) Actions.Present();
  Actions.WaitForEvents(Seconds);
}

void PaceSleep(const PaceActions& Actions, double Seconds) {
  const double Until = Actions.Now() + Seconds;
  if (Actions.HasChanges()) Actions.Present();
  for (double Left = Until - Actions.Now(); Left > 0; Left = Until - Actions.Now())
    Actions.WaitForEvents(Left);
}
