// Opening the window: which displays to try, and what to say when none can show it.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Printable.h"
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

// SDL's own words for an allocation that failed.
bool OutOfMemory() { return std::strcmp(SDL_GetError(), "Out of memory") == 0; }

// Where the desktop may be: an X display named, a Wayland display that can be
// found (its name is a path, or it lies in the runtime directory; the Wayland
// library complains on standard error when neither is so).
const char* XDisplay() { return Variable("DISPLAY"); }
bool WaylandDisplay() {
  const char* Name = Variable("WAYLAND_DISPLAY");
  const char* Runtime = Variable("XDG_RUNTIME_DIR");
  return Variable("WAYLAND_SOCKET") || (Name && *Name == '/') || (Runtime && *Runtime == '/');
}

// The program may open so few files at once (ulimit -n) that a display's
// connections do not fit: fewer than these are left.
constexpr int DescriptorsNeeded = 4;
bool TooFewDescriptors() {
  int Opened[DescriptorsNeeded], Count = 0;
  while (Count < DescriptorsNeeded && (Opened[Count] = dup(STDERR_FILENO)) >= 0) ++Count;
  const bool TooFew = Count < DescriptorsNeeded && errno == EMFILE;
  while (Count > 0) close(Opened[--Count]);
  return TooFew;
}

// Xlib's own words for a server that wants an authority the client lacks.
bool RefusedForAuthority(const char* LibrariesSaid) {
  for (const char* Words : {"uthoriz", "protocol specified", "MIT-MAGIC-COOKIE"})
    if (std::strstr(LibrariesSaid, Words)) return true;
  return false;
}

// The display that opening tries first, as it may stand in a message.
std::string FirstDisplay() {
  if (const char* Name = XDisplay()) return "the display \"" + Printable(Name) + "\"";
  if (const char* Socket = Variable("WAYLAND_SOCKET"))
    return "the Wayland connection WAYLAND_SOCKET=" + Printable(Socket);
  const char* Wayland = Variable("WAYLAND_DISPLAY");
  return "the Wayland display \"" + Printable(Wayland ? Wayland : "wayland-0") + "\"";
}

}  // namespace

void Sdl::NoDisplay(const char* Reason) {
  if (OutOfMemory()) CannotOpen("not enough memory to open the window");
  // SDL's reason can hold the driver's name as SDL_VIDEODRIVER gave it.
  const std::string Message = "no display to open the window on (" + Printable(Reason) + ")";
  CannotOpen(Message.c_str());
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
void Sdl::NoDisplayFound(const char* LibrariesSaid) {
  std::string Message;
  const char* Wayland = Variable("WAYLAND_DISPLAY");
  const std::string Display = "cannot open " + FirstDisplay() + ": ";
  if (OutOfMemory())
    Message = Display + "not enough memory";
  else if (TooFewDescriptors())
    Message = Display + "the program may open too few files at once (ulimit -n)";
  else if (XDisplay() && RefusedForAuthority(LibrariesSaid))
    Message = Display +
              "its X server refused the connection, for want of its authority (check "
              "XAUTHORITY)";
  else if (XDisplay())
    Message =
        Display + "check that its X server is running and lets this user in (DISPLAY, XAUTHORITY)";
  else if (Variable("WAYLAND_SOCKET"))
    Message = Display + "it is not a connection to a running desktop (unset WAYLAND_SOCKET)";
  else if (Wayland && !WaylandDisplay())
    Message = Display + "XDG_RUNTIME_DIR, the folder where it lies, is not set";
  else if (WaylandDisplay())
    Message = Display + "check that the desktop is running (WAYLAND_DISPLAY, XDG_RUNTIME_DIR)";
  else
    Message =
        "found no display to open the window on: DISPLAY is not set (start it from a "
        "desktop)";
  CannotOpen(Message.c_str());
}

const char* Sdl::NoAnswer(double Seconds) {
  static std::string Message;
  Message = "cannot open " + FirstDisplay() + ": it has not answered for " +
            std::to_string(static_cast<int>(Seconds)) +
            " seconds (check that its server is running and not stopped)";
  return Message.c_str();
}

// The window surface has a pixel format SDL cannot draw into, or there was no
// memory for it.
void Sdl::UnsupportedDepth() {
  char Message[200];
  const int Depth = Sdl::XDepth();
  if (Depth != 0 && Depth != 15 && Depth != 16 && Depth != 24)
    std::snprintf(Message, sizeof Message,
                  "cannot show the window on a screen of depth %d: it needs a screen of "
                  "depth 15, 16 or 24 (bits a pixel)",
                  Depth);
  else if (OutOfMemory())
    std::snprintf(Message, sizeof Message, "not enough memory to draw the window");
  else
    std::snprintf(Message, sizeof Message, "cannot draw into the window (%s)", SDL_GetError());
  CannotOpen(Message);
}
