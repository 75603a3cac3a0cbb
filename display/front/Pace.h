#pragma once
// The steady clock of the key polls: each poll is one tick of 1/5000 s, so the
// orbit is traced at the same speed on any machine that can keep up. A front
// supplies the time and the actions; the decisions of when to show the picture
// and how long to sleep are made here.
//
// A front gives PaceActions, calls StartPace in FrontOpen with the display's
// refresh rate, PaceTick in FrontPolled (with Idle, and KeyTaken set when the poll
// takes a fresh key), PaceShowIfDue in FrontPump, PaceWaitForEvent in
// FrontWaitForEvent and PaceSleep in FrontSleep.
#include <limits>

constexpr double TickSeconds = 1.0 / 5000;
// At the program's speed (Speed in Front.h) a tick lasts TickSeconds / Speed().
// Further behind than this and the clock restarts from the present: after a
// stall the trace carries on at its pace instead of racing to catch up.
constexpr double MaxLagSeconds = 0.010;
// With nothing to show, the program runs this far ahead before it sleeps, so
// that a computation that draws nothing wakes up once in two seconds, not
// thousands of times a second: a wake-up costs as much as several hundred polls,
// and in a browser more still. A change found while ahead is still shown at its
// own time (PaceTick). An event that ends the sleep early restarts the clock, so
// this lead is never carried into the drawing that the event may start.
constexpr double IdleAheadSeconds = 2.0;
// A wait that only an event ends.
constexpr double Forever = std::numeric_limits<double>::infinity();

struct PaceActions {
  double (*Now)();       // seconds of a steady clock
  bool (*HasChanges)();  // the picture has changes not yet shown
  void (*Present)();     // shows them
  // Sleeps for Seconds (Forever: until an event), waking early for an event
  // that the program must see.
  void (*WaitForEvents)(double Seconds);
  // Sleeps until the next frame, Seconds away. A front may leave this null (the
  // wait is then WaitForEvents); one that has it wakes early only for a key
  // pressed afresh or a request, not for the auto-repeat of a held key, whose
  // copy is taken after the frame.
  void (*WaitForFrame)(double Seconds) = nullptr;
  // Whether the changes would show anything new: a pass may draw pixels over and
  // back again (scene 3's line through the Sun), which leaves nothing to show and
  // is no reason to wait for a frame. A front that can tell drops such changes
  // and says false; one that leaves this null has every change shown. Called when
  // a frame would be waited for, at most once a poll.
  bool (*ChangesShow)() = nullptr;
};

struct PaceClock {
  double Due = 0;        // where the program's own clock stands
  double NextFrame = 0;  // the earliest time at which the next frame may be shown
  double FrameInterval = 1.0 / 60;
  // A key pressed afresh was taken by the program: what it changes is shown at
  // the next poll, without waiting for the frame's time. Once a frame interval.
  bool KeyTaken = false;
  double NextKeyFrame = 0;
  // The clock is read only when a decision needs it, and otherwise about once a
  // millisecond: every PollsPerRead polls, from what the last ones cost.
  double LastRead = 0;
  int PollsSinceRead = 0;
  int PollsPerRead = 1;
};

void StartPace(PaceClock& Clock, double Now, double RefreshRate);
// One key poll: advances the program's clock by a tick; shows the picture at the
// refresh rate while it changes; sleeps while the program is ahead. Idle: the
// program is only waiting for a key, so once the picture is shown it sleeps
// until an event. Returns the time at the start, as read at this poll or a
// little earlier, so that the front need not read the clock again.
double PaceTick(PaceClock& Clock, const PaceActions& Actions, bool Idle = false);
// Shows whatever changed if a frame is due, without advancing the clock.
void PaceShowIfDue(PaceClock& Clock, const PaceActions& Actions);

// The waits of a front with a window or a page, the same whatever shows the
// picture: show what changed, then wait for events.
// Until an event arrives, or Seconds at most (the break and pause waits).
void PaceWaitForEvent(const PaceActions& Actions, double Seconds);
// For Seconds, reading events all the while (the short pause after a break).
void PaceSleep(const PaceActions& Actions, double Seconds);
