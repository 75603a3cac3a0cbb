// Opening the window: which displays to try, and what to say when none can show it.
#include <cstdio>
#include <cstdlib>

#include "Sdl.h"
#include "Terminal.h"

namespace {

[[noreturn]] void CannotOpen(const char* Message) {
  LeaveAlternateScreen();
  std::fprintf(stderr, "orbits: %s\n", Message);
  SDL_Quit();
  std::exit(1);
}

const char* Variable(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value && *Value ? Value : nullptr;
}

// Where the desktop may be: an X display named, a Wayland display that can be
// found (its name is a path, or it lies in the runtime directory; the Wayland
// library complains on standard error when neither is so).
const char* XDisplay() { return Variable("DISPLAY"); }
bool WaylandDisplay() {
  const char* Name = Variable("WAYLAND_DISPLAY");
  const char* Runtime = Variable("XDG_RUNTIME_DIR");
  return Variable("WAYLAND_SOCKET") || (Name && *Name == '/') || (Runtime && *Runtime == '/');
}

}  // namespace

void Sdl::NoDisplay(const char* Reason) {
  char Message[300];
  std::snprintf(Message, sizeof Message, "no display to open the window on (%s)", Reason);
  CannotOpen(Message);
}

// The drivers that can really show a window, and only where they can work: left
// to itself SDL would also try those that show nothing, and probing for a
// desktop that is not there makes some libraries print messages of their own.
const char* Sdl::DisplayDrivers() {
  const bool X11 = XDisplay(), Wayland = WaylandDisplay();
  if (X11 && Wayland) return "x11,wayland,kmsdrm";
  if (X11) return "x11,kmsdrm";
  if (Wayland) return "wayland,kmsdrm";
  return "kmsdrm";
}

// None of the displays could be opened: what to check, in the user's terms.
void Sdl::NoDisplayFound() {
  char Message[400];
  const char* Wayland = Variable("WAYLAND_DISPLAY");
  if (const char* Name = XDisplay())
    std::snprintf(Message, sizeof Message,
                  "cannot open the display \"%.100s\": check that its X server is running "
                  "and lets this user in (DISPLAY, XAUTHORITY)",
                  Name);
  else if (Wayland && !WaylandDisplay())
    std::snprintf(Message, sizeof Message,
                  "cannot open the Wayland display \"%.100s\": XDG_RUNTIME_DIR, the folder "
                  "where it lies, is not set",
                  Wayland);
  else if (WaylandDisplay())
    std::snprintf(Message, sizeof Message,
                  "cannot open the Wayland display \"%.100s\": check that the desktop is "
                  "running (WAYLAND_DISPLAY, XDG_RUNTIME_DIR)",
                  Wayland ? Wayland : "wayland-0");
  else
    std::snprintf(Message, sizeof Message,
                  "found no display to open the window on: DISPLAY is not set (start it "
                  "from a desktop)");
  CannotOpen(Message);
}

// The window surface has a pixel format SDL cannot draw into.
void Sdl::UnsupportedDepth() {
  char Message[200];
  if (const int Depth = Sdl::XDepth())
    std::snprintf(Message, sizeof Message,
                  "cannot show the window on a screen of depth %d: it needs a screen of "
                  "depth 15, 16 or 24 (bits a pixel)",
                  Depth);
  else
    std::snprintf(Message, sizeof Message, "cannot draw into the window (%s)", SDL_GetError());
  CannotOpen(Message);
}
