// The window front: shows the picture in an SDL window at a steady pace, and turns
// SDL's key and text events into the key presses of a PC keyboard.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "Front.h"
#include "KeyTranslate.h"
#include "Keyboard.h"
#include "Pace.h"
#include "Palette.h"
#include "Picture.h"
#include "Terminal.h"
#include "WindowCounters.h"

namespace {
WindowCounters OwnCounters;
}
WindowCounters* Counters = &OwnCounters;

namespace {

constexpr const char* WindowTitle = "Motion of planets and comets";
// While the program computes, events are read at least this often.
constexpr double ReadEverySeconds = 0.002;
// The break and pause waits look at the requests at least this often.
constexpr double EventWaitSeconds = 0.1;

SDL_Window* Window;
bool Open;
double LastRead;
PaceClock Clock;

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Bump(std::atomic<long long>& Counter) {
  Counter.store(Counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// ---- Showing the picture

// The picture in the window: 4:3, centred between black bars, each of its pixels
// a block of whole window pixels. Source column X covers window columns
// ColumnStart[X] up to ColumnStart[X + 1], and so on for the rows.
struct Placement {
  SDL_Surface* Surface;  // the window surface it was worked out for
  int Width, Height;
  int ColumnStart[ScreenWidth + 1];
  int RowStart[ScreenHeight + 1];
};
Placement Place;
// Drawn into when the window surface does not have 32-bit pixels, then blitted.
SDL_Surface* Shadow;
Uint32 Colours[16];
// The picture as it was last shown: comparing with it finds what really changed,
// so that the cost of a frame follows the change and not the window size.
unsigned char Shown[ScreenHeight][ScreenWidth];
bool Redraw = true;  // the window is new or has a new size: draw all of it
bool Reshow;         // the window lost its contents, but the surface still has them
bool Hidden;

// The picture is compared in tiles and sent to the window as runs of tiles.
constexpr int TileWidth = 16;
constexpr int TileHeight = 14;
constexpr int TileColumns = ScreenWidth / TileWidth;
constexpr int TileRows = ScreenHeight / TileHeight;
static_assert(TileColumns * TileWidth == ScreenWidth && TileRows * TileHeight == ScreenHeight);
SDL_Rect Runs[TileRows * (TileColumns + 1) / 2];

SDL_Surface* Target() { return Shadow ? Shadow : Place.Surface; }

void PlacePicture(SDL_Surface* Surface) {
  Place.Surface = Surface;
  Place.Width = Surface->w;
  Place.Height = Surface->h;
  int Width = Surface->w;
  int Height = Width * 3 / 4;
  if (Height > Surface->h) {
    Height = Surface->h;
    Width = Height * 4 / 3;
  }
  const int Left = (Surface->w - Width) / 2;
  const int Top = (Surface->h - Height) / 2;
  // Rounded up, so that window column C shows source column C * 640 / Width.
  for (int X = 0; X <= ScreenWidth; ++X)
    Place.ColumnStart[X] = Left + (X * Width + ScreenWidth - 1) / ScreenWidth;
  for (int Y = 0; Y <= ScreenHeight; ++Y)
    Place.RowStart[Y] = Top + (Y * Height + ScreenHeight - 1) / ScreenHeight;

  SDL_FreeSurface(Shadow);
  Shadow = nullptr;
  if (Surface->format->BytesPerPixel != 4)
    Shadow = SDL_CreateRGBSurfaceWithFormat(0, Surface->w, Surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
  for (int Index = 0; Index < 16; ++Index) {
    const std::uint32_t Rgb = PaletteRgb[static_cast<std::size_t>(Index)];
    Colours[Index] = SDL_MapRGB(Target()->format, (Rgb >> 16) & 0xFF, (Rgb >> 8) & 0xFF, Rgb & 0xFF);
  }
}

// Scales the shown pixels of the inclusive source rectangle into the target and
// returns the window rectangle they cover.
SDL_Rect DrawShown(int X1, int Y1, int X2, int Y2) {
  SDL_Surface* Into = Target();
  const int Left = Place.ColumnStart[X1];
  const int Right = Place.ColumnStart[X2 + 1];
  for (int Y = Y1; Y <= Y2; ++Y) {
    const int Top = Place.RowStart[Y];
    const int Bottom = Place.RowStart[Y + 1];
    if (Top == Bottom || Left == Right) continue;
    auto* Row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(Into->pixels) + Top * Into->pitch);
    for (int X = X1; X <= X2; ++X)
      std::fill(Row + Place.ColumnStart[X], Row + Place.ColumnStart[X + 1], Colours[Shown[Y][X]]);
    for (int Copy = Top + 1; Copy < Bottom; ++Copy)
      std::memcpy(static_cast<Uint8*>(Into->pixels) + Copy * Into->pitch + Left * 4, Row + Left,
                  static_cast<std::size_t>(Right - Left) * 4);
  }
  return {Left, Place.RowStart[Y1], Right - Left, Place.RowStart[Y2 + 1] - Place.RowStart[Y1]};
}

bool TileChanged(int Column, int Row) {
  for (int Y = Row * TileHeight; Y < (Row + 1) * TileHeight; ++Y)
    if (std::memcmp(&Picture[Y][Column * TileWidth], &Shown[Y][Column * TileWidth], TileWidth) != 0)
      return true;
  return false;
}

// Takes the changed tiles within the dirty rectangle into Shown and the target;
// returns how many runs of them it drew.
int DrawChanges(const PixelRect& Changed) {
  int RunCount = 0;
  for (int Row = Changed.Y1 / TileHeight; Row <= Changed.Y2 / TileHeight; ++Row) {
    int Column = Changed.X1 / TileWidth;
    const int LastColumn = Changed.X2 / TileWidth;
    while (Column <= LastColumn) {
      const int First = Column;
      while (Column <= LastColumn && TileChanged(Column, Row)) ++Column;
      if (Column == First) {
        ++Column;
        continue;
      }
      const int X1 = First * TileWidth, X2 = Column * TileWidth - 1;
      const int Y1 = Row * TileHeight, Y2 = Y1 + TileHeight - 1;
      for (int Y = Y1; Y <= Y2; ++Y)
        std::memcpy(&Shown[Y][X1], &Picture[Y][X1], static_cast<std::size_t>(X2 - X1 + 1));
      Runs[RunCount++] = DrawShown(X1, Y1, X2, Y2);
    }
  }
  return RunCount;
}

void UpdateWindow(const SDL_Rect* Rects, int RectCount) {
  if (Shadow)
    for (int I = 0; I < RectCount; ++I) {
      SDL_Rect Rect = Rects[I];
      SDL_BlitSurface(Shadow, &Rect, Place.Surface, &Rect);
    }
  SDL_UpdateWindowSurfaceRects(Window, Rects, RectCount);
  Bump(Counters->Presents);
  if (Counters->FirstPresentSeconds.load(std::memory_order_relaxed) == 0)
    Counters->FirstPresentSeconds.store(Now(), std::memory_order_relaxed);
}

bool HasChanges() { return !Hidden && (Redraw || Reshow || !IsEmpty(Dirty)); }

void Present() {
  SDL_Surface* Surface = SDL_GetWindowSurface(Window);
  if (!Surface) return;
  if (Surface != Place.Surface || Surface->w != Place.Width || Surface->h != Place.Height) {
    PlacePicture(Surface);
    Redraw = true;
  }
  // Without a 32-bit surface to draw into there is nothing to show.
  if (!Target() || Target()->format->BytesPerPixel != 4) return;
  PixelRect Changed = TakeDirty();
  Changed = {std::max(Changed.X1, 0), std::max(Changed.Y1, 0), std::min(Changed.X2, ScreenWidth - 1),
             std::min(Changed.Y2, ScreenHeight - 1)};
  const SDL_Rect Whole = {0, 0, Surface->w, Surface->h};
  if (Redraw) {
    SDL_FillRect(Target(), nullptr, Colours[0]);
    std::memcpy(Shown, Picture, sizeof Shown);
    DrawShown(0, 0, ScreenWidth - 1, ScreenHeight - 1);
    Redraw = Reshow = false;
    UpdateWindow(&Whole, 1);
    return;
  }
  const int RunCount = IsEmpty(Changed) ? 0 : DrawChanges(Changed);
  if (Reshow) {
    Reshow = false;
    UpdateWindow(&Whole, 1);
  } else if (RunCount > 0) {
    UpdateWindow(Runs, RunCount);
  }
}

void ToggleFullScreen() {
  const bool Full = (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(Window, Full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Redraw = true;
}

// ---- Reading the keyboard

// SDL's scancodes are USB usage codes, by key position: runs of them map onto
// runs of PhysicalKey.
struct ScancodeRun {
  SDL_Scancode First;
  PhysicalKey Key;
  int Length;
};
using enum PhysicalKey;
constexpr ScancodeRun ScancodeRuns[] = {
    {SDL_SCANCODE_A, KeyA, 26},
    {SDL_SCANCODE_1, Digit1, 10},
    {SDL_SCANCODE_RETURN, Enter, 1},
    {SDL_SCANCODE_ESCAPE, Escape, 1},
    {SDL_SCANCODE_BACKSPACE, Backspace, 1},
    {SDL_SCANCODE_TAB, Tab, 1},
    {SDL_SCANCODE_SPACE, Space, 1},
    {SDL_SCANCODE_MINUS, Minus, 1},
    {SDL_SCANCODE_EQUALS, Equal, 1},
    {SDL_SCANCODE_LEFTBRACKET, BracketLeft, 1},
    {SDL_SCANCODE_RIGHTBRACKET, BracketRight, 1},
    {SDL_SCANCODE_BACKSLASH, Backslash, 1},
    {SDL_SCANCODE_NONUSHASH, Backslash, 1},
    {SDL_SCANCODE_SEMICOLON, Semicolon, 1},
    {SDL_SCANCODE_APOSTROPHE, Quote, 1},
    {SDL_SCANCODE_GRAVE, Backquote, 1},
    {SDL_SCANCODE_COMMA, Comma, 1},
    {SDL_SCANCODE_PERIOD, Period, 1},
    {SDL_SCANCODE_SLASH, Slash, 1},
    {SDL_SCANCODE_CAPSLOCK, CapsLock, 1},
    {SDL_SCANCODE_F1, F1, 12},
    {SDL_SCANCODE_PRINTSCREEN, PrintScreen, 1},
    {SDL_SCANCODE_SCROLLLOCK, ScrollLock, 1},
    {SDL_SCANCODE_PAUSE, Pause, 1},
    {SDL_SCANCODE_INSERT, Insert, 1},
    {SDL_SCANCODE_HOME, Home, 1},
    {SDL_SCANCODE_PAGEUP, PageUp, 1},
    {SDL_SCANCODE_DELETE, Delete, 1},
    {SDL_SCANCODE_END, End, 1},
    {SDL_SCANCODE_PAGEDOWN, PageDown, 1},
    {SDL_SCANCODE_RIGHT, ArrowRight, 1},
    {SDL_SCANCODE_LEFT, ArrowLeft, 1},
    {SDL_SCANCODE_DOWN, ArrowDown, 1},
    {SDL_SCANCODE_UP, ArrowUp, 1},
    {SDL_SCANCODE_NUMLOCKCLEAR, NumLock, 1},
    {SDL_SCANCODE_KP_DIVIDE, NumpadDivide, 1},
    {SDL_SCANCODE_KP_MULTIPLY, NumpadMultiply, 1},
    {SDL_SCANCODE_KP_MINUS, NumpadSubtract, 1},
    {SDL_SCANCODE_KP_PLUS, NumpadAdd, 1},
    {SDL_SCANCODE_KP_ENTER, NumpadEnter, 1},
    {SDL_SCANCODE_KP_1, Numpad1, 9},
    {SDL_SCANCODE_KP_0, Numpad0, 1},
    {SDL_SCANCODE_KP_PERIOD, NumpadDecimal, 1},
    {SDL_SCANCODE_NONUSBACKSLASH, IntlBackslash, 1},
    {SDL_SCANCODE_LCTRL, Control, 1},
    {SDL_SCANCODE_LSHIFT, Shift, 1},
    {SDL_SCANCODE_LALT, Alt, 1},
    {SDL_SCANCODE_LGUI, Meta, 1},
    {SDL_SCANCODE_RCTRL, Control, 1},
    {SDL_SCANCODE_RSHIFT, Shift, 1},
    {SDL_SCANCODE_RALT, Alt, 1},
    {SDL_SCANCODE_RGUI, Meta, 1},
    {SDL_SCANCODE_MODE, Shift, 1},  // AltGr: a shift key for the layout's third level
};

constexpr auto KeyOfScancode = [] {
  std::array<PhysicalKey, SDL_NUM_SCANCODES> Keys{};
  for (const ScancodeRun& Run : ScancodeRuns)
    for (int I = 0; I < Run.Length; ++I)
      Keys[static_cast<std::size_t>(Run.First + I)] = static_cast<PhysicalKey>(static_cast<int>(Run.Key) + I);
  return Keys;
}();

// SDL reports most key presses twice, as a key event and, when it types something,
// as text that follows it. A press that was reported from its key event (Alt+a,
// for one, also types "a") must not be reported again from its text.
bool SwallowText;

void OnKeyDown(const SDL_KeyboardEvent& Event) {
  const SDL_Keysym& Sym = Event.keysym;
  const auto Index = static_cast<std::size_t>(Sym.scancode);
  KeyPress Press{};
  Press.Key = Index < KeyOfScancode.size() ? KeyOfScancode[Index] : PhysicalKey::Other;
  if ((Sym.sym & SDLK_SCANCODE_MASK) == 0) Press.LayoutCharacter = static_cast<char32_t>(Sym.sym);
  Press.Shift = (Sym.mod & KMOD_SHIFT) != 0;
  Press.Ctrl = (Sym.mod & KMOD_CTRL) != 0;
  Press.Alt = (Sym.mod & KMOD_ALT) != 0;
  Press.NumLock = (Sym.mod & KMOD_NUM) != 0;

  SwallowText = true;
  if (Press.Alt && !Press.Ctrl && (Press.Key == Enter || Press.Key == NumpadEnter)) {
    if (!Event.repeat) ToggleFullScreen();
    return;
  }
  const KeyOutcome Outcome = TranslateKey(Press);
  if (Outcome.FromText) {
    SwallowText = false;
    return;
  }
  // Holding a request key or a shift key makes one request, not a stream of them.
  const bool Repeats = Outcome.Kind != KeyKind::Break && Outcome.Kind != KeyKind::Pause &&
                       Outcome.Kind != KeyKind::ShiftKey;
  if (Event.repeat && !Repeats) return;
  DeliverKey(Outcome.Kind, Outcome.Code);
}

void OnText(const char* Utf8) {
  if (SwallowText) {
    SwallowText = false;
    return;
  }
  // UTF-32LE, assembled byte by byte, is the same on every machine.
  char* Text = SDL_iconv_string("UTF-32LE", "UTF-8", Utf8, std::strlen(Utf8) + 1);
  if (!Text) return;
  const auto* Bytes = reinterpret_cast<const unsigned char*>(Text);
  for (;; Bytes += 4) {
    const char32_t Character = Bytes[0] | Bytes[1] << 8 | Bytes[2] << 16 | static_cast<char32_t>(Bytes[3]) << 24;
    if (Character == 0) break;
    const KeyOutcome Outcome = TranslateText(Character);
    DeliverKey(Outcome.Kind, Outcome.Code);
  }
  SDL_free(Text);
}

// ---- Events

void OnWindowEvent(const SDL_WindowEvent& Event) {
  switch (Event.event) {
    case SDL_WINDOWEVENT_CLOSE: RequestEnd(0); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: Redraw = true; break;
    case SDL_WINDOWEVENT_EXPOSED: Reshow = true; break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: Hidden = true; break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      Hidden = false;
      Redraw = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST: SwallowText = false; break;
    default: break;
  }
}

void OnEvent(const SDL_Event& Event) {
  switch (Event.type) {
    case SDL_QUIT: RequestEnd(0); break;
    case SDL_WINDOWEVENT: OnWindowEvent(Event.window); break;
    case SDL_KEYDOWN: OnKeyDown(Event.key); break;
    case SDL_KEYUP: SwallowText = false; break;
    case SDL_TEXTINPUT: OnText(Event.text.text); break;
    default: break;
  }
}

void TakeSignal() {
  if (const int Signal = TakeEndSignal()) RequestEnd(128 + Signal);
}

// Handles the events already in SDL's queue.
void TakeQueuedEvents() {
  SDL_Event Event;
  while (SDL_PeepEvents(&Event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) OnEvent(Event);
  TakeSignal();
  LastRead = Now();
}

void ReadEvents() {
  SDL_PumpEvents();
  TakeQueuedEvents();
}

void WaitForEvents(double Seconds) {
  const int Milliseconds = std::clamp(static_cast<int>(std::ceil(Seconds * 1000)), 1, 1000);
  SDL_Event Event;
  if (SDL_WaitEventTimeout(&Event, Milliseconds)) OnEvent(Event);
  TakeQueuedEvents();
}

constexpr PaceActions Actions = {Now, HasChanges, Present, WaitForEvents};

// ---- Opening the window

[[noreturn]] void NoDisplay(const char* Reason) {
  LeaveAlternateScreen();
  std::fprintf(stderr, "orbits: no display to open the window on (%s)\n", Reason);
  SDL_Quit();
  std::exit(1);
}

// The drivers that can really show a window, and only where they can work: left
// to itself SDL would also try those that show nothing, and probing for a
// desktop that is not there makes some libraries print messages of their own.
const char* DisplayDrivers() {
  const bool X = std::getenv("DISPLAY") != nullptr;
  const bool Wayland = std::getenv("WAYLAND_DISPLAY") != nullptr || std::getenv("XDG_RUNTIME_DIR") != nullptr;
  if (X && Wayland) return "x11,wayland,kmsdrm";
  if (X) return "x11,kmsdrm";
  if (Wayland) return "wayland,kmsdrm";
  return "kmsdrm";
}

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

}  // namespace

void FrontClearTextScreen() {
  CatchEndSignals();
  EnterAlternateScreen();
}

void FrontOpen() {
  if (Open) return;
  CatchEndSignals();
  // The program keeps its own signal handlers, which bring the terminal back.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The window surface needs no GPU, and the probe for one costs time at start.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const char* Chosen = std::getenv("SDL_VIDEODRIVER");
  const bool DriverChosen = Chosen && *Chosen;
  if (!DriverChosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, DisplayDrivers());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) NoDisplay(SDL_GetError());
  const char* Driver = SDL_GetCurrentVideoDriver();
  const bool Invisible = Driver && (std::strcmp(Driver, "offscreen") == 0 || std::strcmp(Driver, "dummy") == 0);
  if (Invisible && !DriverChosen) NoDisplay("it would be invisible");

  int Width = 0, Height = 0;
  DefaultWindowSize(Width, Height);
  Window = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!Window) NoDisplay(SDL_GetError());
  SDL_SetWindowMinimumSize(Window, 160, 120);
  SDL_StartTextInput();
  Open = true;
  Redraw = true;
  Hidden = false;

  SDL_DisplayMode Mode{};
  const int Display = SDL_GetWindowDisplayIndex(Window);
  const double Rate = SDL_GetCurrentDisplayMode(Display < 0 ? 0 : Display, &Mode) == 0 ? Mode.refresh_rate : 0;
  StartPace(Clock, Now(), Rate);
  ReadEvents();
}

void FrontClose() {
  LeaveAlternateScreen();
  if (!Open) return;
  Open = false;
  // Under X, SDL sends the wake-up message for each event that ends a wait on a
  // second connection to the server. One still in flight when the window goes
  // comes back as an error that makes Xlib end the process with status 1. The
  // program ends right after this, and the server takes the window away
  // cleanly when the connection closes, so under X the teardown is left to it.
  const char* Driver = SDL_GetCurrentVideoDriver();
  if (Driver && std::strcmp(Driver, "x11") == 0) return;
  SDL_DestroyWindow(Window);
  Window = nullptr;
  SDL_FreeSurface(Shadow);
  Shadow = nullptr;
  Place.Surface = nullptr;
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

void FrontPolled() {
  if (!Open) {
    TakeSignal();
    return;
  }
  Bump(Counters->Polls);
  if (PaceTick(Clock, Actions) - LastRead >= ReadEverySeconds) ReadEvents();
}

void FrontWaitForEvent() {
  if (!Open) {
    std::this_thread::sleep_for(std::chrono::duration<double>(EventWaitSeconds));
    TakeSignal();
    return;
  }
  if (HasChanges()) Present();
  WaitForEvents(EventWaitSeconds);
}

void FrontSleep(int Milliseconds) {
  const double Until = Now() + Milliseconds / 1000.0;
  if (Open && HasChanges()) Present();
  for (double Left = Until - Now(); Left > 0; Left = Until - Now()) {
    if (Open)
      WaitForEvents(Left);
    else
      std::this_thread::sleep_for(std::chrono::duration<double>(Left));
  }
  TakeSignal();
}

[[noreturn]] void FrontExit(int Status) { std::exit(Status); }
