// Runs the program with its real window in an X server of its own (Xvfb) and
// prints what it costs beside a floor: a minimal loop of its own that shows the
// same rectangles, at the same times, in the same kind of window surface. The
// floor runs at the same time as the program, in a second X server, showing the
// frames the program showed in the run before and getting the same keys, so that
// both see the same load on the machine. The floor writes the window pixels that
// the window front wrote, as it does, with plain stores into the window surface. Each phase gives
// the CPU of both (in % of one core), the median of the runs' ratios and of their
// differences; then the time from a key (an
// X test key event) to the first window pixel it changes, for the title's key and
// for "c" in an orbit, beside the floor showing the same change.
//
// Run by hand: build/bench/window_bench [RUNS] [WIDTHxHEIGHT] [SPEED] (default 5
// runs, in the program's own window size, at the normal speed; the figures are the medians over the
// runs, the key times the median and 95th percentile of all presses). Needs Xvfb and xdotool. The
// program and the floor run in child processes (this same executable, started again), with their
// counters and the program's frames in memory shared with this process.
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Course.h"
#include "Display.h"
#include "Guides.h"
#include "Pace.h"
#include "ProgramPath.h"
#include "WindowCounters.h"

namespace {

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Sleep(double Seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(Seconds)); }

[[noreturn]] void Die(const char* Message) {
  std::fprintf(stderr, "window_bench: %s\n", Message);
  std::exit(1);
}

// Each frame's time, the window rectangles it wrote pixels into and those it sent
// to the screen.
struct WindowFrameLog {
  static constexpr int MaxFrames = 1 << 14;
  static constexpr int MaxRects = 1 << 19;
  static constexpr int MaxWrites = 1 << 22;
  struct Frame {
    double Seconds;
    int FirstRect, RectCount;
    int FirstWrite, WriteCount;
  };
  int Width = 0, Height = 0;  // of the window surface
  std::atomic<int> Frames{0};
  int Rects = 0;
  int Writes = 0;     // those of the frame being drawn too
  bool Full = false;  // frames went unlogged
  Frame FrameAt[MaxFrames];
  SDL_Rect RectAt[MaxRects];
  SDL_Rect WriteAt[MaxWrites];
};

// The program's log, which the window front's hooks fill (WindowCounters.h).
WindowFrameLog* FrameLog;

void LogWrite(const SDL_Rect& Rect) {
  if (FrameLog->Writes == WindowFrameLog::MaxWrites) {
    FrameLog->Full = true;
    return;
  }
  FrameLog->WriteAt[FrameLog->Writes++] = Rect;
}

void LogFrame(int Width, int Height, const SDL_Rect* Rects, int RectCount) {
  WindowFrameLog& Log = *FrameLog;
  const int Frame = Log.Frames.load(std::memory_order_relaxed);
  const int FirstWrite =
      Frame == 0 ? 0 : Log.FrameAt[Frame - 1].FirstWrite + Log.FrameAt[Frame - 1].WriteCount;
  if (Log.Full || Frame == WindowFrameLog::MaxFrames ||
      Log.Rects + RectCount > WindowFrameLog::MaxRects) {
    Log.Full = true;
    return;
  }
  Log.Width = Width;
  Log.Height = Height;
  Log.FrameAt[Frame] = {Now(), Log.Rects, RectCount, FirstWrite, Log.Writes - FirstWrite};
  std::copy(Rects, Rects + RectCount, Log.RectAt + Log.Rects);
  Log.Rects += RectCount;
  Log.Frames.store(Frame + 1, std::memory_order_release);
}

// What the processes share: the counters of the program and of the floor, the
// program's frames, and what the floor is to show.
struct Shared {
  WindowCounters Program;
  WindowCounters Floor;
  // The program logs its frames into one while the floor shows those of the other,
  // logged in the run before: frame I at FloorStart + (its time - LoggedStart),
  // once FloorStart is set.
  // A third keeps the frames of the key presses.
  WindowFrameLog Logs[3];
  int Writing = 0, Replaying = 1;
  double Speed = 1;  // the program's --speed
  std::atomic<double> LoggedStart{0};
  std::atomic<double> FloorStart{0};
  // The rectangles the floor writes and shows at each key press, alternately in
  // grey and black.
  int KeyWriteCount = 0, KeyRectCount = 0;
  SDL_Rect KeyWrites[1 << 16];
  SDL_Rect KeyRects[1024];
};

void ClearLog(WindowFrameLog& Log) {
  Log.Frames.store(0);
  Log.Rects = Log.Writes = 0;
  Log.Full = false;
}

constexpr const char* ProgramTitle = "Motion of planets and comets";
constexpr const char* FloorTitle = "Floor";

// ---- The floor: a minimal loop that shows rectangles

// Plain stores, as the window front writes the picture into the window surface.
void Fill(SDL_Surface* Surface, const SDL_Rect& Rect, Uint32 Colour) {
  const SDL_Rect Whole = {0, 0, Surface->w, Surface->h};
  SDL_Rect Clipped;
  if (!SDL_IntersectRect(&Rect, &Whole, &Clipped)) return;
  auto* Pixels = static_cast<Uint8*>(Surface->pixels);
  for (int Y = Clipped.y; Y < Clipped.y + Clipped.h; ++Y) {
    Uint32* Row = reinterpret_cast<Uint32*>(Pixels + Y * Surface->pitch) + Clipped.x;
    std::fill(Row, Row + Clipped.w, Colour);
  }
}

[[noreturn]] void RunFloor(Shared& Bench, bool Replay) {
  Counters = &Bench.Floor;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Die("the floor has no display");
  const WindowFrameLog& Log = Bench.Logs[Bench.Replaying];
  const int Width = Log.Width > 0 ? Log.Width : 1280;
  const int Height = Log.Height > 0 ? Log.Height : 960;
  SDL_Window* FloorWindow =
      SDL_CreateWindow(FloorTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!FloorWindow) Die("the floor has no window");
  SDL_StartTextInput();
  SDL_Surface* Surface = SDL_GetWindowSurface(FloorWindow);
  if (!Surface || Surface->format->BytesPerPixel != 4)
    Die("the floor has no window surface of 32-bit pixels");
  const Uint32 Colours[2] = {SDL_MapRGB(Surface->format, 0xAA, 0xAA, 0xAA),
                             SDL_MapRGB(Surface->format, 0, 0, 0)};
  Fill(Surface, {0, 0, Surface->w, Surface->h}, Colours[1]);
  SDL_UpdateWindowSurface(FloorWindow);
  Counters->FirstPresentSeconds.store(Now());

  const int Frames = Replay ? Log.Frames.load() : 0;
  int Next = 0, Presses = 0;
  for (;;) {
    const double Start = Bench.FloorStart.load();
    double Due = 1e300;
    if (Next < Frames && Start > 0)
      Due = Start + Log.FrameAt[Next].Seconds - Bench.LoggedStart.load();
    // Until the bench sets the start, a millisecond at a time; with no frame
    // left to show, until an event.
    const double Left = Start > 0 ? Due - Now() : 0.001;
    if (Left > 0) {
      SDL_Event Event;
      const int Milliseconds = static_cast<int>(std::min(Left, 1e6) * 1000 + 0.999);
      if (Start > 0 && Due == 1e300 ? SDL_WaitEvent(&Event)
                                    : SDL_WaitEventTimeout(&Event, std::max(Milliseconds, 1))) {
        do {
          if (Event.type == SDL_QUIT) std::exit(0);
          if (Event.type == SDL_KEYDOWN && !Event.key.repeat && !Replay) {
            const Uint32 Colour = Colours[Presses++ % 2];
            for (int I = 0; I < Bench.KeyWriteCount; ++I) Fill(Surface, Bench.KeyWrites[I], Colour);
            SDL_UpdateWindowSurfaceRects(FloorWindow, Bench.KeyRects, Bench.KeyRectCount);
            Counters->Presents.fetch_add(1);
          }
        } while (SDL_PollEvent(&Event));
      }
      continue;
    }
    const WindowFrameLog::Frame& Frame = Log.FrameAt[Next];
    const SDL_Rect* Rects = Log.RectAt + Frame.FirstRect;
    for (int I = Frame.FirstWrite; I < Frame.FirstWrite + Frame.WriteCount; ++I)
      Fill(Surface, Log.WriteAt[I], Colours[Next % 2]);
    SDL_UpdateWindowSurfaceRects(FloorWindow, Rects, Frame.RectCount);
    Counters->Presents.fetch_add(1);
    ++Next;
  }
}

// ---- Processes

// CPU time of every thread of the process so far, in seconds.
double CpuSeconds(pid_t Process) {
  const std::string Tasks = "/proc/" + std::to_string(Process) + "/task";
  DIR* Directory = opendir(Tasks.c_str());
  if (!Directory) return 0;
  double Total = 0;
  while (dirent* Entry = readdir(Directory)) {
    if (Entry->d_name[0] == '.') continue;
    std::ifstream Stat(Tasks + "/" + Entry->d_name + "/schedstat");
    double Nanoseconds = 0;
    if (Stat >> Nanoseconds) Total += Nanoseconds / 1e9;
  }
  closedir(Directory);
  return Total;
}

int Run(const std::string& Command) { return std::system(Command.c_str()); }

std::string Output(const std::string& Command) {
  std::string Text;
  if (FILE* Pipe = popen(Command.c_str(), "r")) {
    char Buffer[256];
    while (std::fgets(Buffer, sizeof Buffer, Pipe)) Text += Buffer;
    pclose(Pipe);
  }
  return Text;
}

// An X server of its own for the program and one for the floor, each with the
// bench's own connection to it: both windows have the focus and get the same keys.
struct XServer {
  pid_t Pid = 0;
  std::string Name;  // the display, ":N"
  Display* X = nullptr;
  int DamageBase = 0;
};
XServer Servers[2];
// The X screens' size, and the window size asked for (0: the program's own).
int ScreenWidth = 1920, ScreenHeight = 1080;
int AskedWidth, AskedHeight;
XServer& ProgramServer = Servers[0];
XServer& FloorServer = Servers[1];
int Memory;
Shared* Bench;
const char* Self;

void StartServer(XServer& Server) {
  int Pipe[2];
  if (pipe(Pipe) != 0) Die("no pipe");
  const pid_t Child = fork();
  if (Child == 0) {
    close(Pipe[0]);
    const std::string Fd = std::to_string(Pipe[1]);
    const int Null = open("/dev/null", O_WRONLY);
    dup2(Null, STDERR_FILENO);
    const std::string Screen =
        std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24";
    execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-screen", "0", Screen.c_str(), "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(Pipe[1]);
  char Number[32] = {};
  const ssize_t Got = read(Pipe[0], Number, sizeof Number - 1);
  close(Pipe[0]);
  if (Got <= 0) Die("Xvfb did not start (is the xvfb package installed?)");
  Number[std::strcspn(Number, "\n")] = 0;
  Server.Pid = Child;
  Server.Name = std::string(":") + Number;
  Server.X = XOpenDisplay(Server.Name.c_str());
  int Error = 0, Major = 0, Minor = 0;
  if (!Server.X || !XDamageQueryExtension(Server.X, &Server.DamageBase, &Error) ||
      !XTestQueryExtension(Server.X, &Error, &Error, &Major, &Minor))
    Die("the X server has no damage or test extension");
  XDamageQueryVersion(Server.X, &Major, &Minor);
}

// xdotool with Arguments on Server.
int Xdotool(const XServer& Server, const std::string& Arguments) {
  return Run("DISPLAY=" + Server.Name + " xdotool " + Arguments);
}

// Starts this executable again as the program or the floor; returns once it has
// shown its first frame, with its window focused.
pid_t Start(const char* Mode, WindowCounters& Shown, const char* Title, const XServer& Server,
            Window& XWindow) {
  new (&Shown) WindowCounters;
  const double Begin = Now();
  const pid_t Child = fork();
  if (Child == 0) {
    // A terminal would be switched to its alternate screen, hiding these figures.
    const int Null = open("/dev/null", O_WRONLY);
    dup2(Null, STDOUT_FILENO);
    setenv("DISPLAY", Server.Name.c_str(), 1);
    const std::string Fd = std::to_string(Memory);
    execl("/proc/self/exe", Self, Mode, Fd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  while (Shown.FirstPresentSeconds.load() == 0) {
    if (Now() - Begin > 10) Die("no frame within 10 s");
    Sleep(0.0005);
  }
  // By its process too: the window of one just ended may not have gone yet.
  const std::string Search = "DISPLAY=" + Server.Name +
                             " xdotool search --sync --onlyvisible --pid " + std::to_string(Child) +
                             " --name '^" + std::string(Title) + "$'";
  XWindow = std::strtoul(Output(Search).c_str(), nullptr, 10);
  if (XWindow == 0 || Xdotool(Server, "windowfocus --sync " + std::to_string(XWindow)) != 0)
    Die("cannot focus the window (is the xdotool package installed?)");
  // The program opens its window in its own size: it is given the size asked for,
  // and the bench goes on once a frame of that size is shown.
  const WindowFrameLog& Log = Bench->Logs[Bench->Writing];
  if (&Shown == &Bench->Program && AskedWidth > 0 &&
      (Log.Width != AskedWidth || Log.Height != AskedHeight)) {
    const std::string Id = std::to_string(XWindow);
    if (Xdotool(Server, "windowmove --sync " + Id + " 0 0") != 0 ||
        Xdotool(Server, "windowsize --sync " + Id + " " + std::to_string(AskedWidth) + " " +
                            std::to_string(AskedHeight)) != 0)
      Die("cannot give the window its size");
    while (Log.Width != AskedWidth || Log.Height != AskedHeight) {
      if (Now() - Begin > 10) Die("no frame of the size asked for within 10 s");
      Sleep(0.0005);
    }
  }
  return Child;
}

int Stop(pid_t Child, rusage* Usage = nullptr) {
  kill(Child, SIGTERM);
  int Code = 0;
  rusage Ignored{};
  wait4(Child, &Code, 0, Usage ? Usage : &Ignored);
  return Code;
}

// ---- The phases

enum Phase { Title, Scene1, Retracing1, HoldingC, Scene3, Retracing3, Credits, PhaseCount };
const char* PhaseNames[PhaseCount] = {"waiting at the title",      "scene 1, first revolution",
                                      "scene 1, retracing",        "holding c (scene 1)",
                                      "scene 3, first revolution", "scene 3, retracing",
                                      "waiting at the credits"};

struct Figures {
  double Cpu = 0, Polls = 0, Frames = 0, Wakes = 0;
  double Area = 0;  // window pixels sent a second, in millions
};

// The window pixels of the program's frames shown from From to To, in millions.
double AreaShown(double From, double To) {
  const WindowFrameLog& Log = Bench->Logs[Bench->Writing];
  double Pixels = 0;
  for (int I = 0; I < Log.Frames.load(); ++I) {
    const WindowFrameLog::Frame& Frame = Log.FrameAt[I];
    if (Frame.Seconds < From || Frame.Seconds >= To) continue;
    for (int R = Frame.FirstRect; R < Frame.FirstRect + Frame.RectCount; ++R)
      Pixels += static_cast<double>(Log.RectAt[R].w) * Log.RectAt[R].h;
  }
  return Pixels / 1e6;
}

struct Sample {
  double Time, Cpu;
  long long Polls, Presents, Wakes;
};

Sample Take(pid_t Process, const WindowCounters& Shown) {
  return {Now(), CpuSeconds(Process), Shown.Polls.load(), Shown.Presents.load(),
          Shown.Wakes.load()};
}

// Both processes over the same seconds.
void Measure(pid_t Program, pid_t Floor, double Seconds, Figures& ProgramOut, Figures& FloorOut) {
  const Sample From[2] = {Take(Program, Bench->Program), Take(Floor, Bench->Floor)};
  Sleep(Seconds);
  const Sample To[2] = {Take(Program, Bench->Program), Take(Floor, Bench->Floor)};
  Figures* Out[2] = {&ProgramOut, &FloorOut};
  for (int I = 0; I < 2; ++I) {
    const double Span = To[I].Time - From[I].Time;
    *Out[I] = {100 * (To[I].Cpu - From[I].Cpu) / Span, (To[I].Polls - From[I].Polls) / Span,
               (To[I].Presents - From[I].Presents) / Span, (To[I].Wakes - From[I].Wakes) / Span};
  }
  ProgramOut.Area = AreaShown(From[0].Time, To[0].Time) / (To[0].Time - From[0].Time);
}

// While the floor runs beside the program, its window gets the same keys: they
// only wake it up, as a held key's repeats wake the program.
bool FloorListens;

void SendKeys(const std::string& Arguments) {
  if (Xdotool(ProgramServer, Arguments) != 0 ||
      (FloorListens && Xdotool(FloorServer, Arguments) != 0))
    Die("xdotool failed (is the xdotool package installed?)");
}

void Keys(const std::string& Keys) { SendKeys("key " + Keys); }

// Ends each screen of the program's path from From up to Until with its key, a
// moment apart, so that the program is at Until's first poll; returns when the
// last key was sent.
double Advance(const PathStop& From, const PathStop& Until) {
  bool Started = false;
  double Sent = 0;
  for (const PathStop& Where : ProgramPath()) {
    Started = Started || Where == From;
    if (Where == Until) break;
    if (!Started) continue;
    if (Sent > 0) Sleep(0.3);
    Sent = Now();
    Keys(KeyThatEnds(Where));
  }
  return Sent;
}

void SleepUntil(double Time) { Sleep(std::max(0.0, Time - Now())); }

// The seconds the scene's body takes for its first revolution, a poll a step.
double RevolutionSeconds(int Scene) {
  return static_cast<double>(FirstRevolutionEnds(SceneStartSpeed(Scene), 1).at(0)) * TickSeconds /
         Bench->Speed;
}

// A scene from its first steps: its first revolution, then the trace retracing
// pixels already drawn.
void MeasureOrbit(pid_t Program, pid_t Floor, int Scene, double Started, Figures* Out,
                  Figures* FloorOut, Phase First, Phase Retracing) {
  const double Revolution = RevolutionSeconds(Scene);
  SleepUntil(Started + 0.2);
  Measure(Program, Floor, Revolution - 0.3, Out[First], FloorOut[First]);
  SleepUntil(Started + Revolution + 0.2);
  Measure(Program, Floor, 3, Out[Retracing], FloorOut[Retracing]);
}

// The program's script, with the floor showing the frames of the run before at
// the same times.
void RunPhases(pid_t Program, pid_t Floor, Figures* Out, Figures* FloorOut) {
  Sleep(1);
  Measure(Program, Floor, 4, Out[Title], FloorOut[Title]);
  double Started = Advance({ScreenKind::Title, 0}, {ScreenKind::Orbit, 1});
  MeasureOrbit(Program, Floor, 1, Started, Out, FloorOut, Scene1, Retracing1);
  SendKeys("keydown c");
  Sleep(0.5);
  Measure(Program, Floor, 3, Out[HoldingC], FloorOut[HoldingC]);
  SendKeys("keyup c");
  Sleep(0.3);
  // On to the scene that sweeps out its area.
  const int Sweeping = SweepingScene();
  Started = Advance({ScreenKind::Orbit, 1}, {ScreenKind::Orbit, Sweeping});
  MeasureOrbit(Program, Floor, Sweeping, Started, Out, FloorOut, Scene3, Retracing3);
  Sleep(0.3);
  Advance({ScreenKind::Orbit, Sweeping}, {ScreenKind::Credits, 0});
  Sleep(1);
  Measure(Program, Floor, 4, Out[Credits], FloorOut[Credits]);
}

// ---- From a key to the screen

// The window's pixels, whole.
XImage* Snapshot(const XServer& Server, Window W) {
  const WindowFrameLog& Log = Bench->Logs[Bench->Writing];
  return XGetImage(Server.X, W, 0, 0, Log.Width, Log.Height, AllPlanes, ZPixmap);
}

// Sends the key and returns the seconds until the window first shows a change:
// any pixel unlike Before, or (Wiped) one that was lit and is now black, which
// the trace itself never does. Negative when none comes within a second.
double KeyToScreen(const XServer& Server, Window W, KeySym Symbol, const XImage* Before,
                   bool Wiped) {
  Display* X = Server.X;
  const KeyCode Key = XKeysymToKeycode(X, Symbol);
  const Damage Watch = XDamageCreate(X, W, XDamageReportRawRectangles);
  XSync(X, False);
  while (XPending(X)) {
    XEvent Event;
    XNextEvent(X, &Event);
  }
  const double Sent = Now();
  XTestFakeKeyEvent(X, Key, True, 0);
  XTestFakeKeyEvent(X, Key, False, 0);
  XFlush(X);
  double Seen = -1;
  while (Seen < 0 && Now() - Sent < 1) {
    if (!XPending(X)) {
      pollfd Wait{ConnectionNumber(X), POLLIN, 0};
      poll(&Wait, 1, 10);
      continue;
    }
    XEvent Event;
    XNextEvent(X, &Event);
    if (Event.type != Server.DamageBase + XDamageNotify) continue;
    const double Arrived = Now();
    const XRectangle Area = reinterpret_cast<XDamageNotifyEvent&>(Event).area;
    const int X1 = std::max<int>(Area.x, 0), Y1 = std::max<int>(Area.y, 0);
    const int X2 = std::min<int>(Area.x + Area.width, Before->width);
    const int Y2 = std::min<int>(Area.y + Area.height, Before->height);
    if (X1 >= X2 || Y1 >= Y2) continue;
    XImage* After = XGetImage(X, W, X1, Y1, X2 - X1, Y2 - Y1, AllPlanes, ZPixmap);
    if (!After) continue;
    for (int Y = Y1; Y < Y2 && Seen < 0; ++Y)
      for (int Column = X1; Column < X2; ++Column) {
        const unsigned long Was = XGetPixel(const_cast<XImage*>(Before), Column, Y) & 0xFFFFFF;
        const unsigned long Is = XGetPixel(After, Column - X1, Y - Y1) & 0xFFFFFF;
        if (Wiped ? (Was != 0 && Is == 0) : Was != Is) {
          Seen = Arrived - Sent;
          break;
        }
      }
    XDestroyImage(After);
  }
  XDamageDestroy(X, Watch);
  return Seen;
}

// The rectangles of the program's last frame shown before Time.
void TakeKeyRects(double Time) {
  const WindowFrameLog& Log = Bench->Logs[Bench->Writing];
  for (int I = Log.Frames.load() - 1; I >= 0; --I)
    if (Log.FrameAt[I].Seconds <= Time) {
      const WindowFrameLog::Frame& Frame = Log.FrameAt[I];
      Bench->KeyRectCount = std::min(Frame.RectCount, static_cast<int>(std::size(Bench->KeyRects)));
      std::copy(Log.RectAt + Frame.FirstRect, Log.RectAt + Frame.FirstRect + Bench->KeyRectCount,
                Bench->KeyRects);
      Bench->KeyWriteCount =
          std::min(Frame.WriteCount, static_cast<int>(std::size(Bench->KeyWrites)));
      std::copy(Log.WriteAt + Frame.FirstWrite,
                Log.WriteAt + Frame.FirstWrite + Bench->KeyWriteCount, Bench->KeyWrites);
      return;
    }
}

struct KeyTimes {
  std::vector<double> Program, Floor;
};

std::mt19937 Random(17);

// The floor in key mode shows the program's rectangles at each press.
void FloorKeyTimes(KeySym Key, int Presses, std::vector<double>& Out) {
  Window W;
  const pid_t Floor = Start("--floor-keys", Bench->Floor, FloorTitle, FloorServer, W);
  Sleep(0.3);
  for (int I = 0; I < Presses; ++I) {
    XImage* Before = Snapshot(FloorServer, W);
    const double Time = KeyToScreen(FloorServer, W, Key, Before, false);
    XDestroyImage(Before);
    if (Time >= 0) Out.push_back(Time);
    Sleep(0.05 + std::uniform_real_distribution<double>(0, 0.03)(Random));
  }
  Stop(Floor);
}

void TitleKeyTimes(int Presses, KeyTimes& Out) {
  for (int I = 0; I < Presses; ++I) {
    ClearLog(Bench->Logs[Bench->Writing]);
    Window W;
    const pid_t Program = Start("--program", Bench->Program, ProgramTitle, ProgramServer, W);
    Sleep(0.2 + std::uniform_real_distribution<double>(0, 0.05)(Random));
    XImage* Before = Snapshot(ProgramServer, W);
    const double Sent = Now();
    const double Time = KeyToScreen(ProgramServer, W, XK_space, Before, false);
    XDestroyImage(Before);
    if (Time >= 0) Out.Program.push_back(Time);
    Stop(Program);
    if (I == 0) TakeKeyRects(Sent + Time);
  }
  FloorKeyTimes(XK_space, Presses, Out.Floor);
}

void OrbitKeyTimes(int Presses, KeyTimes& Out) {
  ClearLog(Bench->Logs[Bench->Writing]);
  Window W;
  const pid_t Program = Start("--program", Bench->Program, ProgramTitle, ProgramServer, W);
  Sleep(0.3);
  const double Started = Advance({ScreenKind::Title, 0}, {ScreenKind::Orbit, 1});
  SleepUntil(Started + RevolutionSeconds(1) + 0.2);  // the whole orbit is drawn
  double Sent = 0, Time = -1;
  for (int I = 0; I < Presses; ++I) {
    XImage* Before = Snapshot(ProgramServer, W);
    Sleep(std::uniform_real_distribution<double>(0, 1.0 / 60)(Random));  // at any point of a frame
    Sent = Now();
    Time = KeyToScreen(ProgramServer, W, XK_c, Before, true);
    XDestroyImage(Before);
    if (Time >= 0) Out.Program.push_back(Time);
    Sleep(0.25);
  }
  Stop(Program);
  if (Time >= 0) TakeKeyRects(Sent + Time);
  FloorKeyTimes(XK_c, Presses, Out.Floor);
}

// ---- Figures

double Median(std::vector<double> Values) {
  if (Values.empty()) return 0;
  std::sort(Values.begin(), Values.end());
  const std::size_t Middle = Values.size() / 2;
  return Values.size() % 2 ? Values[Middle] : (Values[Middle - 1] + Values[Middle]) / 2;
}

double Percentile95(std::vector<double> Values) {
  if (Values.empty()) return 0;
  std::sort(Values.begin(), Values.end());
  return Values[std::min(Values.size() - 1,
                         static_cast<std::size_t>(0.95 * static_cast<double>(Values.size())))];
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  if (ArgumentCount == 3 && Arguments[1][0] == '-' && Arguments[1][1] == '-') {
    void* Mapped = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED,
                        std::atoi(Arguments[2]), 0);
    if (Mapped == MAP_FAILED) Die("cannot map the counters");
    auto& Common = *static_cast<Shared*>(Mapped);
    if (std::strcmp(Arguments[1], "--program") == 0) {
      Counters = &Common.Program;
      FrameLog = &Common.Logs[Common.Writing];
      FrameHooks = {LogWrite, LogFrame};
      SetSpeed(Common.Speed);
      // WINDOW_BENCH_GUIDES=1: the program with its guides (--guides).
      ShowGuides(std::getenv("WINDOW_BENCH_GUIDES") != nullptr);
      RunProgram();
    }
    RunFloor(Common, std::strcmp(Arguments[1], "--floor") == 0);
  }
  const int Runs = ArgumentCount > 1 ? std::atoi(Arguments[1]) : 5;
  const bool SizeGiven = ArgumentCount > 2 && std::strchr(Arguments[2], 'x');
  double Speed = 1;
  char End = 0;
  bool Good = ArgumentCount <= 4 && Runs >= 1 && Runs <= 100;
  if (Good && SizeGiven)
    Good = std::sscanf(Arguments[2], "%dx%d%c", &AskedWidth, &AskedHeight, &End) == 2 &&
           AskedWidth >= 160 && AskedHeight >= 120 && AskedWidth <= 7680 && AskedHeight <= 4320;
  const int SpeedAt = SizeGiven ? 3 : 2;
  if (Good && ArgumentCount > SpeedAt)
    Good = ArgumentCount == SpeedAt + 1 &&
           std::sscanf(Arguments[SpeedAt], "%lf%c", &Speed, &End) == 1 && Speed >= MinSpeed &&
           Speed <= MaxSpeed;
  if (!Good)
    Die("usage: window_bench [RUNS] [WIDTHxHEIGHT] [SPEED]  (1 to 100 runs, default 5; a\n"
        "  window from 160x120 to 7680x4320, default the program's own size; the program's\n"
        "  --speed, default 1)");
  ScreenWidth = std::max(ScreenWidth, AskedWidth);
  ScreenHeight = std::max(ScreenHeight, AskedHeight);
  Self = Arguments[0];

  Memory = memfd_create("window-bench", 0);
  if (Memory < 0 || ftruncate(Memory, sizeof(Shared)) != 0) Die("no shared memory");
  void* Mapped = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, Memory, 0);
  if (Mapped == MAP_FAILED) Die("cannot map the counters");
  Bench = new (Mapped) Shared;
  Bench->Speed = Speed;

  for (XServer& Server : Servers) StartServer(Server);
  Sleep(0.2);
  // A window that goes away while it is watched is no reason to stop.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

  std::vector<Figures> Program[PhaseCount], Floor[PhaseCount];
  std::vector<double> FirstFrame, PeakMemory;
  KeyTimes TitleKey, OrbitKey;
  int ExitStatus = -1;
  // The first run only logs the frames that the floor shows beside the second.
  for (int R = 0; R <= Runs; ++R) {
    std::fprintf(stderr, "window_bench: %s\n",
                 R == 0 ? "a first run, for the floor of the next"
                        : ("run " + std::to_string(R) + " of " + std::to_string(Runs)).c_str());
    Bench->Writing = R % 2;
    Bench->Replaying = 1 - R % 2;
    ClearLog(Bench->Logs[Bench->Writing]);
    Window W;
    pid_t Minimal = 0;
    Bench->FloorStart.store(0);
    if (R > 0) Minimal = Start("--floor", Bench->Floor, FloorTitle, FloorServer, W);
    FloorListens = Minimal != 0;
    const double Begin = Now();
    const pid_t Orbits = Start("--program", Bench->Program, ProgramTitle, ProgramServer, W);
    const double ScriptStart = Now();
    Bench->FloorStart.store(ScriptStart);
    Figures Shown[PhaseCount], FloorShown[PhaseCount];
    RunPhases(Orbits, Minimal, Shown, FloorShown);
    rusage Usage{};
    const int Code = Stop(Orbits, &Usage);
    if (Minimal) Stop(Minimal);
    FloorListens = false;
    Bench->LoggedStart.store(ScriptStart);
    if (Bench->Logs[Bench->Writing].Full)
      std::fprintf(stderr, "window_bench: the frame log is full: the floor shows fewer frames\n");
    if (R == 0) continue;
    FirstFrame.push_back(Bench->Program.FirstPresentSeconds.load() - Begin);
    ExitStatus = WIFEXITED(Code) ? WEXITSTATUS(Code) : -1;
    PeakMemory.push_back(Usage.ru_maxrss / 1024.0);
    // Each run's CPU, orbits/floor by phase, to show how far the runs agree.
    std::fprintf(stderr, "window_bench: run %d, CPU %% (orbits/floor):", R);
    for (int P = 0; P < PhaseCount; ++P) {
      Program[P].push_back(Shown[P]);
      Floor[P].push_back(FloorShown[P]);
      std::fprintf(stderr, " %.2f/%.2f", Shown[P].Cpu, FloorShown[P].Cpu);
    }
    std::fprintf(stderr, "\n");

    Bench->Writing = 2;
    TitleKeyTimes(5, TitleKey);
    OrbitKeyTimes(12, OrbitKey);
  }
  for (const XServer& Server : Servers) {
    kill(Server.Pid, SIGTERM);
    waitpid(Server.Pid, nullptr, 0);
  }

  auto MedianOf = [](const std::vector<Figures>& Runs, auto Field) {
    std::vector<double> Values;
    for (const Figures& F : Runs) Values.push_back(F.*Field);
    return Median(Values);
  };
  std::printf(
      "Window %dx%d on a %dx%d Xvfb screen, speed %g; CPU in %% of one core; medians of %d runs.\n",
      Bench->Logs[Bench->Writing].Width, Bench->Logs[Bench->Writing].Height, ScreenWidth,
      ScreenHeight, Speed, Runs);
  std::printf(
      "Beside it, at the same time and with the same keys, the floor: a minimal loop that\n"
      "writes and shows the window rectangles of the run before at the same times in a\n"
      "window of the same size, in an X server of its own. Ratio: orbits/floor; +pp:\n"
      "orbits - floor, in points of a core; each the median of the runs'. Goal: within\n"
      "1.2 times the floor, or within 0.2 points of it where the floor is under 1 %%.\n\n");
  std::printf("%-26s %7s %8s %7s %6s %8s %8s %6s %6s %4s\n", "", "polls/s", "frames/s", "wakes/s",
              "Mpx/s", "orbits", "floor", "ratio", "+pp", "goal");
  for (int P = 0; P < PhaseCount; ++P) {
    // The ratio and the difference of each run, its program and floor side by side:
    // their medians. A floor too small to print has no ratio.
    std::vector<double> Ratios, Differences;
    for (std::size_t R = 0; R < Program[P].size(); ++R) {
      const double Cpu = Program[P][R].Cpu, FloorCpu = Floor[P][R].Cpu;
      if (FloorCpu >= 0.005) Ratios.push_back(Cpu / FloorCpu);
      Differences.push_back(Cpu - FloorCpu);
    }
    const bool HasRatio = Ratios.size() * 2 > Program[P].size();
    char Ratio[16] = "-";
    if (HasRatio) std::snprintf(Ratio, sizeof Ratio, "%.2f", Median(Ratios));
    const double Difference = Median(Differences);
    const double FloorCpu = MedianOf(Floor[P], &Figures::Cpu);
    const bool Met = (HasRatio && Median(Ratios) <= 1.2) || (Difference <= 0.2 && FloorCpu < 1);
    std::printf("%-26s %7.0f %8.1f %7.1f %6.2f %6.2f %% %6.2f %% %6s %+6.2f %4s\n", PhaseNames[P],
                MedianOf(Program[P], &Figures::Polls), MedianOf(Program[P], &Figures::Frames),
                MedianOf(Program[P], &Figures::Wakes), MedianOf(Program[P], &Figures::Area),
                MedianOf(Program[P], &Figures::Cpu), FloorCpu, Ratio, Difference,
                Met ? "yes" : "no");
  }
  std::printf("\n%-27s %21s %21s\n", "from a key to the screen", "orbits median / p95",
              "floor median / p95");
  for (const auto& [Name, Times] : {std::pair{"title key (caption shown)", &TitleKey},
                                    std::pair{"c in an orbit (wiped)", &OrbitKey}})
    std::printf("%-27s %8.2f / %6.2f ms %8.2f / %6.2f ms   (%zu and %zu presses)\n", Name,
                1000 * Median(Times->Program), 1000 * Percentile95(Times->Program),
                1000 * Median(Times->Floor), 1000 * Percentile95(Times->Floor),
                Times->Program.size(), Times->Floor.size());
  std::printf("\nTime from start to the first frame: %.0f ms\n", 1000 * Median(FirstFrame));
  std::printf("Peak memory (resident): %.1f MB\n", Median(PeakMemory));
  std::printf("Exit status after SIGTERM: %d\n", ExitStatus);
  return 0;
}
