// The window front's seam: opens and closes the SDL window, reads its events and
// keeps the pace; the picture is drawn by SdlPicture.cpp, the keys read by
// SdlKeys.cpp, the display chosen by SdlDisplays.cpp, the X server asked by SdlX11.cpp.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "Front.h"
#include "Pace.h"
#include "Sdl.h"
#include "Terminal.h"
#include "Watcher.h"
#include "WindowCounters.h"

namespace {
WindowCounters OwnCounters;
}
WindowCounters* Counters = &OwnCounters;
SDL_Window* Sdl::Window;
int Sdl::WindowWidth, Sdl::WindowHeight;

double Sdl::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {

constexpr const char* WindowTitle = "Motion of planets and comets";
// While the program computes, events are read at least this often.
constexpr double ReadEverySeconds = 0.002;

bool Open;
double LastRead;
PaceClock Clock;
// The key just pressed is held and repeating: its copies are taken at the next
// frame, not at once.
bool Repeating;
// A key pressed afresh (not a repeat) is in the type-ahead buffer: the program
// takes it without waiting for the frame, and its change is shown at once.
bool FreshKey;
// The front asked for the end (a close or a signal): the pause after a break stops.
bool EndAsked;
// What the last poll found and whether events came since: see FrontPolled.
bool LastPollEmpty;
bool EventsSincePoll;

using Sdl::Now;

void End(int Status) {
  RequestEnd(Status);
  EndAsked = true;
}

void OnWindowEvent(const SDL_WindowEvent& Event) {
  switch (Event.event) {
    case SDL_WINDOWEVENT_CLOSE: End(0); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Sdl::ReadWindowSize();
      Sdl::RedrawAll();
      break;
    case SDL_WINDOWEVENT_EXPOSED: Sdl::Reshow(); break;
    case SDL_WINDOWEVENT_HIDDEN:
      // Also when another program destroyed the window: asking the display for
      // it then fails, which ends the program.
      Sdl::ReadWindowSize();
      Sdl::SetHidden(true);
      break;
    case SDL_WINDOWEVENT_MINIMIZED: Sdl::SetHidden(true); break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: Sdl::SetHidden(false); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Sdl::ForgetPress(); break;
    default: break;
  }
}

void OnEvent(const SDL_Event& Event) {
  const int Before = KeysWaiting();
  EventsSincePoll = true;
  switch (Event.type) {
    case SDL_QUIT: End(0); break;
    case SDL_WINDOWEVENT: OnWindowEvent(Event.window); break;
    case SDL_KEYDOWN:
      Repeating = Event.key.repeat != 0;
      Sdl::OnKeyDown(Event.key);
      break;
    case SDL_KEYUP:
      Repeating = false;
      Sdl::ForgetPress();
      break;
    case SDL_TEXTINPUT: Sdl::OnText(Event.text.text); break;
    default: break;  // among them the wake-up after a signal
  }
  if (KeysWaiting() > Before && !Repeating) FreshKey = true;
}

void TakeSignal() {
  if (const int Signal = TakeEndSignal()) End(128 + Signal);
}

// Handles the events already in SDL's queue.
void TakeQueuedEvents() {
  SDL_Event Event;
  while (SDL_PeepEvents(&Event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) OnEvent(Event);
  TakeSignal();
  LastRead = Now();
}

// A burst of key events (a stuck key sender, a tool typing for the user) is read
// and dropped beyond what the type-ahead can take: the window library's own
// reading of a key costs more the more events wait, so a long burst left to it
// would keep the program busy for minutes and its queue growing. The key events
// of one read beyond these are dropped, and those the server has sent read and
// dropped with them.
constexpr int KeysPerRead = 32;
int KeysThisRead;

int OnQueued(void*, SDL_Event* Event) {
  switch (Event->type) {
    case SDL_KEYDOWN:
      if (++KeysThisRead <= KeysPerRead) return 1;
      Sdl::DropWaitingKeys();
      return 0;
    case SDL_KEYUP:
    case SDL_TEXTINPUT: return KeysThisRead <= KeysPerRead;
    default: return 1;
  }
}

void ReadEvents() {
  KeysThisRead = 0;
  SDL_PumpEvents();
  TakeQueuedEvents();
}

// Sleeps until events arrive, or Seconds at most (Forever: no limit), and takes them.
void WaitOnce(double Seconds) {
  KeysThisRead = 0;
  SDL_Event Event;
  int Got;
  if (Seconds == Forever) {
    Got = SDL_WaitEvent(&Event);
  } else {
    const int Milliseconds = std::clamp(static_cast<int>(std::ceil(Seconds * 1000)), 1, 1000);
    Got = SDL_WaitEventTimeout(&Event, Milliseconds);
  }
  if (Got) OnEvent(Event);
  TakeQueuedEvents();
  Bump(Counters->Wakes);
}

bool FreshKeyWaiting() { return FreshKey && KeysWaiting() > 0; }

// Sleeps until events arrive, or Seconds at most, and takes them. Under X it
// sleeps on the server's connection itself: the window library's own wait reads
// the connection about ten times over, and these waits come sixty times a second
// while the orbit is traced. A wait without end is left to the library, as only
// its wait is sure to see the wake-up that a signal sends.
void WaitBriefly(double Seconds) {
  using Sdl::XWait;
  const XWait Waited = Seconds == Forever || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)
                           ? XWait::NoX
                           : Sdl::WaitForX(Seconds);
  if (Waited == XWait::NoX) {
    WaitOnce(Seconds);
    return;
  }
  Bump(Counters->Wakes);
  if (Waited == XWait::Woken) {
    ReadEvents();
  } else {
    // Nothing came: the events are as read.
    TakeSignal();
    LastRead = Now();
  }
}

// The pace's sleeps: none while the program has a key or a request to take.
void WaitForEvents(double Seconds) {
  if (KeysWaiting() > 0 || RequestPending) return;
  WaitBriefly(Seconds);
}

// Until the next frame. Other events (a held key's repeats, the mouse) are
// taken as they come without ending the wait. While a key repeats, the wait
// does not watch the events at all and reads them after it: each repeat would
// wake it only to be put off to the frame, and a wake-up costs hundreds of polls.
// A key pressed afresh meanwhile is taken a frame late at most; a signal ends
// the wait at once.
void WaitForFrame(double Seconds) {
  if (Repeating) {
    const timespec Span = Sdl::Timeout(Seconds);
    ppoll(nullptr, 0, &Span, nullptr);
    Bump(Counters->Wakes);
    ReadEvents();
    return;
  }
  const double Until = Now() + Seconds;
  for (double Left = Seconds; Left > 0 && !FreshKeyWaiting() && !RequestPending;
       Left = Until - Now())
    WaitBriefly(Left);
}

constexpr PaceActions Actions = {Sdl::Now,      Sdl::HasChanges, Sdl::Present,
                                 WaitForEvents, WaitForFrame,    Sdl::ChangesShow};
// The break and pause waits, which end at any event, keys waiting or not.
constexpr PaceActions EventActions = {Sdl::Now, Sdl::HasChanges, Sdl::Present, WaitOnce};

// A signal handler cannot call SDL: the watcher's thread wakes the program's
// thread with an event. Before SDL is open the program looks for the signal itself.
std::atomic<bool> EventsOpen;
void WakeForSignal() {
  if (!EventsOpen) return;
  SDL_Event Event{};
  Event.type = SDL_USEREVENT;
  SDL_PushEvent(&Event);
}

// A display that takes the connection and never answers would leave the program
// waiting on a blank screen.
constexpr double OpenSeconds = 10;

// ---- Opening the window

// The largest 4:3 size that fits the desktop with room for the window's frame,
// in steps that keep the picture's pixels even: 1280x960 on a 1920x1080 desktop.
void DefaultWindowSize(int& Width, int& Height) {
  SDL_Rect Usable{0, 0, 1024, 768};
  SDL_GetDisplayUsableBounds(0, &Usable);
  Height = (Usable.h - 80) / 120 * 120;
  while (Height > 240 && Height * 4 / 3 > Usable.w - 40) Height -= 120;
  Height = std::max(Height, 240);
  Width = Height * 4 / 3;
}

// Without memory the program cannot go on: it says so in a line of its own.
void OnNoMemory() { EndForFault("not enough memory"); }

// Before anything is opened or written.
void TakeCharge() {
  KeepStandardDescriptors();
  CatchEndSignals();
  std::set_new_handler(OnNoMemory);
}

}  // namespace

void FrontClearTextScreen() {
  TakeCharge();
  EnterAlternateScreen();
}

void FrontOpen() {
  if (Open) return;
  TakeCharge();
  StartWatcher(WakeForSignal);
  WatchOpening(OpenSeconds, Sdl::NoAnswer(OpenSeconds));
  // The program keeps its own signal handlers, which bring the terminal back.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window surface needs no GPU, and the probe for one costs time at start.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const char* Chosen = std::getenv("SDL_VIDEODRIVER");
  const bool DriverChosen = Chosen && *Chosen;
  if (!DriverChosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, Sdl::DisplayDrivers());
  // What the display libraries say of a display they cannot open comes before the
  // program's line, or instead of it: it is read for the cause, and not shown.
  SetAsideStandardError();
  const bool Initialised = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  char Said[1024];
  RestoreStandardError(Said, sizeof Said);
  if (!Initialised) {
    if (DriverChosen) Sdl::NoDisplay(SDL_GetError());
    Sdl::NoDisplayFound(Said);
  }
  const char* Driver = SDL_GetCurrentVideoDriver();
  const bool Invisible =
      Driver && (std::strcmp(Driver, "offscreen") == 0 || std::strcmp(Driver, "dummy") == 0);
  if (Invisible && !DriverChosen) Sdl::NoDisplay("it would be invisible");

  int Width = 0, Height = 0;
  DefaultWindowSize(Width, Height);
  Sdl::Window = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width,
                                 Height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!Sdl::Window) Sdl::NoDisplay(SDL_GetError());
  if (Driver && std::strcmp(Driver, "x11") == 0) Sdl::UseXConnection();
  // The picture is drawn into the window's surface, which SDL cannot make on every
  // screen (an X screen of depth 8 or 30): say so, rather than stay black.
  if (!SDL_GetWindowSurface(Sdl::Window)) Sdl::UnsupportedDepth();
  DisplayAnswered();
  SDL_SetEventFilter(OnQueued, nullptr);
  Sdl::ReadWindowSize();
  SDL_SetWindowMinimumSize(Sdl::Window, 160, 120);
  SDL_StartTextInput();
  Open = true;
  Sdl::SetHidden(false);

  SDL_DisplayMode Mode{};
  const int Display = SDL_GetWindowDisplayIndex(Sdl::Window);
  const double Rate =
      SDL_GetCurrentDisplayMode(Display < 0 ? 0 : Display, &Mode) == 0 ? Mode.refresh_rate : 0;
  StartPace(Clock, Now(), Rate);
  EventsOpen = true;
  ReadEvents();
}

void FrontClose() {
  LeaveAlternateScreen();
  if (!Open) return;
  Open = false;
  EventsOpen = false;
  // Under X, SDL sends the wake-up message for each event that ends a wait on a
  // second connection to the server. One still in flight when the window goes
  // comes back as an error that makes Xlib end the process with status 1. The
  // program ends right after this, and the server takes the window away
  // cleanly when the connection closes, so under X the teardown is left to it.
  const char* Driver = SDL_GetCurrentVideoDriver();
  if (Driver && std::strcmp(Driver, "x11") == 0) return;
  Sdl::ForgetPicture();
  SDL_DestroyWindow(Sdl::Window);
  Sdl::Window = nullptr;
  SDL_Quit();
}

void FrontPump() {
  if (!Open) {
    TakeSignal();
    return;
  }
  if (Now() - LastRead < ReadEverySeconds) return;
  ReadEvents();
  PaceShowIfDue(Clock, Actions);
}

void FrontPolled(bool Idle) {
  if (!Open) {
    TakeSignal();
    return;
  }
  Bump(Counters->Polls);
  // A second poll in a row that finds nothing, with no event and no other
  // operation since the first, is a key wait: it sleeps until an event. The
  // first still returns at once, as does one that drains the type-ahead.
  const bool Waiting = Idle && LastPollEmpty && !EventsSincePoll;
  if (PaceTick(Clock, Actions, Waiting) - LastRead >= ReadEverySeconds) ReadEvents();
  LastPollEmpty = KeysWaiting() == 0;
  EventsSincePoll = false;
  // This poll takes the key pressed afresh: what it changes is shown at once.
  if (FreshKey) {
    Clock.KeyTaken = KeysWaiting() > 0;
    FreshKey = false;
  }
}

void FrontWaitForEvent() {
  if (!Open) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    TakeSignal();
    return;
  }
  PaceWaitForEvent(EventActions, Forever);
}

void FrontSleep(int Milliseconds) {
  if (!Open) {
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
    TakeSignal();
    return;
  }
  // A close or an end signal cuts the pause short: the program ends at once.
  const double Until = Now() + Milliseconds / 1000.0;
  if (Sdl::HasChanges()) Sdl::Present();
  for (double Left = Until - Now(); Left > 0 && !EndAsked; Left = Until - Now()) WaitOnce(Left);
  // What came within the pause is of the pause, though a busy machine let the
  // program read it only after its time.
  ReadEvents();
}

[[noreturn]] void FrontExit(int Status) { std::exit(Status); }

void FrontPrinted(int, std::string_view) {}
