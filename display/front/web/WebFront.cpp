// The web front: shows the picture in the page's canvas at a steady pace, reads the
// page's key presses (and the taps and buttons that stand for keys), and hands the
// program's text to the page for screen readers. The program runs on the page's one
// thread; every wait hands the thread back to the browser (Asyncify) so that it can
// show the picture and deliver events, which come only then. A wait for a frame
// ends at the browser's animation frame, which shows it; a wait for a key sleeps
// until an event comes, with no timer. The page's side is web/PageProgram.js, which
// the page's layout, controls and address (web/PageLayout.js, PageControls.js,
// PageAddress.js) complete.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "BrowserKeys.h"
#include "Cp437.h"
#include "Display.h"
#include "Front.h"
#include "Pace.h"
#include "Palette.h"
#include "Picture.h"

namespace {

// Even a program that cannot keep up gives the browser its thread this often, so
// that the page shows the picture and takes keys.
constexpr double YieldEverySeconds = 0.025;
// For PageWait: no timer, only an event ends the wait.
constexpr double UntilAnEvent = -1;
// An animation frame that has not come this long after the frame's time (as on a
// busy machine) leaves the frame to a timer: well within the lag that the clock
// lets go by before it restarts (MaxLagSeconds).
constexpr double LateFrameSeconds = 0.002;

// The picture in the canvas's colours (RGBA bytes), read by putImageData.
std::uint32_t Pixels[ScreenHeight][ScreenWidth];
std::uint32_t Colours[16];
bool Open;
PaceClock Clock;
double LastYield;
long long Polls, Presents, Wakes;
// The program has waited since it last wrote text: its next text begins a new screen.
bool NewScreen = true;
bool ShownPaused;  // what the page's Pause button last showed
// Polls in a row with drawing between them since the last text: the second is an
// orbit under way (a key wait polls once after its screen, then only polls).
int BusyPolls;
bool InOrbit;
// Passes left in a step taken while paused (WebStep), after which it pauses again.
int StepPasses;

// clang-format off
EM_JS(int, PageOpen, (const std::uint32_t* Pixels, int Width, int Height), {
  return OrbitsPage.Open(Pixels, Width, Height);
});
EM_JS(void, PagePresent, (int X, int Y, int Width, int Height), {
  OrbitsPage.Present(X, Y, Width, Height);
});
// Milliseconds < 0: until an event (a key, a tap, a button, the page shown again).
EM_ASYNC_JS(void, PageWait, (double Milliseconds), {
  await OrbitsPage.Wait(Milliseconds);
});
// Until the browser's next animation frame, Latest milliseconds at most; less for a
// key pressed afresh. The least time between animation frames (ms) when one ended
// the wait, 0 when the time did, else -1.
EM_ASYNC_JS(double, PageWaitForFrame, (double Latest), {
  return await OrbitsPage.WaitForFrame(Latest);
});
EM_ASYNC_JS(void, PageWaitForever, (), {
  await new Promise(() => {});
});
// The oldest key press not yet taken: its code, its key as UTF-32, and the flags
// of OrbitsPage.KeyFlags; -1 when there is none.
EM_JS(int, PageTakeKey, (char* Code, int CodeBytes, char32_t* Key, int KeyBytes), {
  return OrbitsPage.TakeKey(Code, CodeBytes, Key, KeyBytes);
});
// Text as UTF-8; Fresh: it begins a new screen, replacing what the page holds.
// Screen: where the program is (SceneNumber), as the page's scene chooser shows it.
EM_JS(void, PagePrinted, (int Row, const char* Text, int Fresh, int Screen), {
  OrbitsPage.Printed(Row, UTF8ToString(Text), Fresh, Screen);
});
EM_JS(void, PageOrbit, (int Scene), {
  OrbitsPage.Orbit(Scene);
});
EM_JS(void, PagePaused, (int Paused), {
  OrbitsPage.Paused(Paused);
});
EM_JS(void, PageEnd, (const char* Message), {
  OrbitsPage.End(Message ? UTF8ToString(Message) : "");
});
// clang-format on

double Now() { return emscripten_get_now() / 1000; }

bool HasChanges() { return Open && !IsEmpty(Dirty); }

void Present() {
  const PixelRect Changed = TakeDirty();
  if (IsEmpty(Changed)) return;
  for (int Y = Changed.Y1; Y <= Changed.Y2; ++Y)
    for (int X = Changed.X1; X <= Changed.X2; ++X) Pixels[Y][X] = Colours[Picture[Y][X]];
  PagePresent(Changed.X1, Changed.Y1, Changed.X2 - Changed.X1 + 1, Changed.Y2 - Changed.Y1 + 1);
  ++Presents;
}

// Changes drawn over and back again within a frame (scene 3's line through the
// Sun) show nothing new, and are dropped rather than waited for (PaceActions).
bool ChangesShow() {
  const PixelRect Changed = Dirty;
  for (int Y = Changed.Y1; Y <= Changed.Y2; ++Y)
    for (int X = Changed.X1; X <= Changed.X2; ++X)
      if (Pixels[Y][X] != Colours[Picture[Y][X]]) return true;
  TakeDirty();
  return false;
}

// The flags of a key press, as the page packs them.
enum KeyFlag { ShiftFlag = 1, CtrlFlag = 2, AltFlag = 4, AltGraphFlag = 8, RepeatFlag = 16 };

void TakeKeys() {
  char Code[32];
  char32_t Key[32];
  for (int Flags; (Flags = PageTakeKey(Code, sizeof Code, Key, sizeof Key)) >= 0;) {
    const BrowserKey Event{Code,
                           Key,
                           (Flags & ShiftFlag) != 0,
                           (Flags & CtrlFlag) != 0,
                           (Flags & AltFlag) != 0,
                           (Flags & AltGraphFlag) != 0,
                           (Flags & RepeatFlag) != 0};
    DeliverBrowserKey(Event);
  }
  // A pause begins or ends only with a key; a step leaves it shown, and a pause
  // asked for in a step ends the step.
  if (IsPaused()) StepPasses = 0;
  if (IsPaused() != ShownPaused && StepPasses == 0) {
    ShownPaused = IsPaused();
    PagePaused(ShownPaused ? 1 : 0);
  }
}

void WaitForEvents(double Seconds) {
  PageWait(Seconds > 0 ? Seconds * 1000 : 0);
  ++Wakes;
  LastYield = Now();
  TakeKeys();
}

// The wait for a frame ends at the browser's animation frame, which shows the frame
// in its own turn, so that each frame costs one return from the browser: the last
// animation frame before the frame's time shows it at once, and the frames keep
// their cadence. Where none comes before it, the first after it does, or the timer.
void WaitForFrame(double Seconds) {
  // A frame further off than the next animation frames (a change found while
  // running ahead waits for its own time) is slept towards with a timer first.
  if (Seconds > 2 * Clock.FrameInterval) {
    WaitForEvents(Seconds - Clock.FrameInterval);
    return;
  }
  const double Gap = PageWaitForFrame((Seconds + LateFrameSeconds) * 1000) / 1000;
  ++Wakes;
  LastYield = Now();
  const double Early = Clock.NextFrame - LastYield;
  if (Gap > 0 && Early > 0 && Early < std::min(Gap, Clock.FrameInterval) && HasChanges()) {
    Present();
    Clock.NextFrame += Clock.FrameInterval;
  }
  TakeKeys();
}

// Nothing will change until an event comes: show what changed, then sleep.
void SleepUntilEvent() {
  NewScreen = true;
  if (HasChanges()) Present();
  PageWait(UntilAnEvent);
  ++Wakes;
  LastYield = Now();
  TakeKeys();
}

constexpr PaceActions Actions = {Now,           HasChanges,   Present,
                                 WaitForEvents, WaitForFrame, ChangesShow};

// At: the time now, or a little earlier.
void YieldIfOverdue(double At) {
  if (At - LastYield < YieldEverySeconds) return;
  PaceShowIfDue(Clock, Actions);
  WaitForEvents(0);
}

}  // namespace

// For the page's tests: how many key polls, frames and returns from the browser
// have passed.
extern "C" EMSCRIPTEN_KEEPALIVE double WebPolls() { return static_cast<double>(Polls); }
extern "C" EMSCRIPTEN_KEEPALIVE double WebPresents() { return static_cast<double>(Presents); }
extern "C" EMSCRIPTEN_KEEPALIVE double WebWakes() { return static_cast<double>(Wakes); }
// How far the orbit clock is ahead of the time now, in seconds (behind: below 0).
extern "C" EMSCRIPTEN_KEEPALIVE double WebLead() { return Clock.Due - Now(); }

// The program's facts for the page, read before the program starts (they are its
// constants): each scene's name (Scene from 1; empty past the last), and the least
// (Most 0) and the most speed.
extern "C" EMSCRIPTEN_KEEPALIVE const char* WebSceneName(int Scene) {
  return Scene >= 1 && Scene <= SceneCount ? SceneName(Scene) : "";
}
extern "C" EMSCRIPTEN_KEEPALIVE double WebSpeedBound(int Most) {
  return Most ? MaxSpeed : MinSpeed;
}

// The page's speed chooser: the orbit clock at Factor times its pace, at once.
extern "C" EMSCRIPTEN_KEEPALIVE void WebSetSpeed(double Factor) { SetSpeed(Factor); }

// The page's Guides toggle.
extern "C" EMSCRIPTEN_KEEPALIVE void WebShowGuides(int Shown) { ShowGuides(Shown != 0); }

// The page's Step button, while paused: the pause ends for Seconds of the clock at
// the speed in force, at least a pass (a key wait ends the step at once), then the
// program pauses again; the page shows the pause throughout. The page then wakes
// the program's wait (with a key press that is no key, a Shift).
extern "C" EMSCRIPTEN_KEEPALIVE void WebStep(double Seconds) {
  if (!IsPaused() || !(Seconds > 0)) return;
  StepPasses =
      std::max(1, static_cast<int>(std::lround(std::min(Seconds, 60.0) * Speed() / TickSeconds)));
  DeliverKey(KeyKind::Dropped);
}

void FrontClearTextScreen() {}

void FrontOpen() {
  if (Open) return;
  for (int Index = 0; Index < 16; ++Index) {
    const std::uint32_t Rgb = PaletteRgb[static_cast<std::size_t>(Index)];
    // RGBA in memory order, on a little-endian machine as WebAssembly is.
    Colours[Index] = 0xFF000000u | (Rgb & 0xFF) << 16 | (Rgb & 0xFF00) | (Rgb >> 16 & 0xFF);
  }
  if (!PageOpen(&Pixels[0][0], ScreenWidth, ScreenHeight)) {
    PageEnd("This browser cannot show the picture: it has no 2D canvas.");
    for (;;) PageWaitForever();
  }
  Open = true;
  StartPace(Clock, Now(), 0);
  LastYield = Now();
}

void FrontClose() { Open = false; }

void FrontPump() {
  if (Open) YieldIfOverdue(Now());
}

void FrontPolled(bool Idle) {
  if (!Open) return;
  ++Polls;
  if (StepPasses > 0 && !IsPaused() && (--StepPasses == 0 || Idle)) {
    StepPasses = 0;
    DeliverKey(KeyKind::Pause);
  }
  BusyPolls = Idle ? 0 : BusyPolls + 1;
  if (BusyPolls == 2 && !InOrbit) {
    InOrbit = true;
    NewScreen = true;
    PageOrbit(SceneNumber);
  }
  // A key wait with nothing pending: the clock restarts by itself once the
  // program draws again, as after any stall.
  if (Idle && KeysWaiting() == 0 && !RequestPending) {
    SleepUntilEvent();
    return;
  }
  // The clock as the tick read it: reading it at every poll would cost more than
  // the poll.
  YieldIfOverdue(PaceTick(Clock, Actions));
}

void FrontWaitForEvent() { SleepUntilEvent(); }

void FrontSleep(int Milliseconds) {
  NewScreen = true;
  PaceSleep(Actions, Milliseconds / 1000.0);
}

void FrontPrinted(int Row, std::string_view Text) {
  BusyPolls = 0;
  InOrbit = false;
  const std::string Utf8 = Cp437ToUtf8(Text);
  PagePrinted(Row, Utf8.c_str(), NewScreen ? 1 : 0, SceneNumber);
  NewScreen = false;
}

// The page keeps running: the picture gives way to the line that says the program
// has ended, and the program's own thread waits for good.
[[noreturn]] void FrontExit(int) {
  PageEnd(nullptr);
  for (;;) PageWaitForever();
}
