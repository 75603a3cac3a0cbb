#include "Pace.h"

#include <algorithm>

#include "Front.h"

namespace {

void ShowFrame(PaceClock& Clock, const PaceActions& Actions, double Now) {
  Actions.Present();
  // Keep the cadence of the refresh; after a quiet spell start it afresh.
  Clock.NextFrame += Clock.FrameInterval;
  if (Clock.NextFrame <= Now) Clock.NextFrame = Now + Clock.FrameInterval;
}

// A key's change is shown at once, and the cadence starts again from it. At most
// once a frame interval, so that keys typed ahead do not bring a frame each.
void ShowKeyFrame(PaceClock& Clock, const PaceActions& Actions, double Now) {
  Actions.Present();
  Clock.NextFrame = Clock.NextKeyFrame = Now + Clock.FrameInterval;
}

// Reading the clock costs more than a poll: between reads about a millisecond
// passes, so that a frame is at most that late when the program cannot keep up.
constexpr double ClockReadSeconds = 0.001;
constexpr int MaxPollsPerRead = 32;

// Counted: the polls since the last reading were spent computing, not waiting.
double ReadClock(PaceClock& Clock, const PaceActions& Actions, bool Counted = true) {
  const double Now = Actions.Now();
  if (Counted) {
    const double Cost = (Now - Clock.LastRead) / (Clock.PollsSinceRead + 1);
    Clock.PollsPerRead = Cost * MaxPollsPerRead <= ClockReadSeconds
                             ? MaxPollsPerRead
                             : std::max(1, static_cast<int>(ClockReadSeconds / Cost));
  }
  Clock.LastRead = Now;
  Clock.PollsSinceRead = 0;
  return Now;
}

void WaitForFrame(const PaceActions& Actions, double Seconds) {
  (Actions.WaitForFrame ? Actions.WaitForFrame : Actions.WaitForEvents)(Seconds);
}

}  // namespace

void StartPace(PaceClock& Clock, double Now, double RefreshRate) {
  if (!(RefreshRate >= 24 && RefreshRate <= 500)) RefreshRate = 60;
  Clock.FrameInterval = 1 / RefreshRate;
  Clock.Due = Now;
  Clock.NextFrame = Now;
  Clock.KeyTaken = false;
  Clock.NextKeyFrame = Now;
  Clock.LastRead = Now;
  Clock.PollsSinceRead = 0;
  Clock.PollsPerRead = 1;
}

double PaceTick(PaceClock& Clock, const PaceActions& Actions, bool Idle) {
  // A tick at the present speed: only the ticks still to come are lengthened or
  // shortened, so a change of speed never moves the trace.
  const double TickLength = TickSeconds / Speed();
  Clock.Due += TickLength;
  bool Changes = Actions.HasChanges();
  if (Changes && Clock.Due >= Clock.NextFrame && Actions.ChangesShow)
    Changes = Actions.ChangesShow();
  const bool AfterKey = Clock.KeyTaken;
  Clock.KeyTaken = false;
  // The time is needed where the program may wait or show a frame; elsewhere
  // the last reading does, as the time since is well under a frame.
  const bool MayWait =
      Changes ? Clock.Due >= Clock.NextFrame : Clock.Due - Clock.LastRead >= IdleAheadSeconds;
  double Now = Clock.LastRead;
  if (Idle || (AfterKey && Changes) || MayWait || ++Clock.PollsSinceRead >= Clock.PollsPerRead)
    Now = ReadClock(Clock, Actions);
  if (Now - Clock.Due > MaxLagSeconds) Clock.Due = Now;
  // Drawing stops within a tick of the next frame's time (below): further on, the
  // program found the change while it ran ahead with nothing to show. The change
  // is shown at its own time, not early; a key's at once, and the clock then starts
  // from the present, so that no lead is carried into the drawing the key starts.
  if (Changes && Clock.Due - Clock.NextFrame > TickLength) {
    if (AfterKey)
      Clock.Due = std::min(Clock.Due, Now);
    else
      Clock.NextFrame = Clock.Due;
  }

  if (Changes && AfterKey && Now >= Clock.NextKeyFrame) {
    ShowKeyFrame(Clock, Actions, Now);
    Changes = false;
  } else if (Changes && Now >= Clock.NextFrame) {
    ShowFrame(Clock, Actions, Now);
    Changes = false;
  }
  if (Idle) {
    // Only a key can change anything: show the picture when its frame is due,
    // then sleep until an event, and start the clock afresh after it.
    if (Changes) {
      WaitForFrame(Actions, Clock.NextFrame - Now);
      PaceShowIfDue(Clock, Actions);
      if (Actions.HasChanges()) return Now;  // an event came first
    }
    Actions.WaitForEvents(Forever);
    Clock.Due = ReadClock(Clock, Actions, false);
    return Now;
  }
  // While the picture changes, the program draws up to the time of the next frame
  // and then waits for it, so each frame shows the trace exactly as far as its
  // time. While it does not, the program runs a little ahead, then sleeps it off.
  if (Changes) {
    if (Clock.Due < Clock.NextFrame) return Now;
    // An event may end the wait early; the next poll waits for the rest.
    WaitForFrame(Actions, Clock.NextFrame - Now);
    PaceShowIfDue(Clock, Actions);
    return Now;
  }
  if (Clock.Due - Now < IdleAheadSeconds) return Now;
  Actions.WaitForEvents(Clock.Due - Now);
  Clock.Due = std::min(Clock.Due, ReadClock(Clock, Actions, false));
  return Now;
}

void PaceShowIfDue(PaceClock& Clock, const PaceActions& Actions) {
  const double Now = ReadClock(Clock, Actions, false);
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
