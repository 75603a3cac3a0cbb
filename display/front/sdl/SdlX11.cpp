// The window front under X: what SDL does not give, asked of the X server through
// the Xlib that SDL has loaded (the program does not link Xlib itself). The window
// system's header is included only here: its names (Window, Status, Bool) clash
// with those of the other files.
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>

#include <ctime>

#include "Sdl.h"
#include "Terminal.h"

namespace {

// A function of the Xlib that the window library has loaded, or null. The library
// stays loaded as long as the window library uses it.
template <typename Function>
Function XlibFunction(const char* Name) {
  void* Xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (!Xlib) return nullptr;
  auto Found = reinterpret_cast<Function>(dlsym(Xlib, Name));
  dlclose(Xlib);
  return Found;
}

// Xlib's own handler for a lost server connection ends the process with status 1 and
// a message that lands in the terminal's alternate screen, where no one sees it.
int OnLostDisplay(void*) { EndForLostDisplay(); }

void CatchLostDisplay() {
  using Handler = int (*)(void*);
  if (auto Set = XlibFunction<Handler (*)(Handler)>("XSetIOErrorHandler")) Set(OnLostDisplay);
}

// The window's X display and window; false when it is not shown through X.
bool XWindowInfo(SDL_SysWMinfo& Info) {
  SDL_VERSION(&Info.version);
  return SDL_GetWindowWMInfo(Sdl::Window, &Info) && Info.subsystem == SDL_SYSWM_X11;
}

// The connection to the X server.
struct Connection {
  void* Display = nullptr;
  int Fd = -1;
  int (*EventsQueued)(void*, int) = nullptr;
};
Connection Server;

void FindConnection() {
  SDL_SysWMinfo Info;
  if (!XWindowInfo(Info)) return;
  auto Number = XlibFunction<int (*)(void*)>("XConnectionNumber");
  auto Queued = XlibFunction<int (*)(void*, int)>("XEventsQueued");
  if (!Number || !Queued) return;
  Server = {Info.info.x11.display, Number(Info.info.x11.display), Queued};
}

}  // namespace

void Sdl::UseXConnection() {
  CatchLostDisplay();
  FindConnection();
}

// SDL takes a full-screen request as done even where no window manager carries it
// out, and then believes the window has the screen's size: the server knows better.
void Sdl::ReadWindowSize() {
  Sdl::WindowWidth = Sdl::WindowHeight = 0;
  SDL_SysWMinfo Info;
  if (!XWindowInfo(Info)) return;
  using GetGeometry = int (*)(void*, unsigned long, unsigned long*, int*, int*, unsigned*,
                              unsigned*, unsigned*, unsigned*);
  if (auto Get = XlibFunction<GetGeometry>("XGetGeometry")) {
    unsigned long Root;
    int Left, Top;
    unsigned Width, Height, Border, Depth;
    if (Get(Info.info.x11.display, Info.info.x11.window, &Root, &Left, &Top, &Width, &Height,
            &Border, &Depth)) {
      Sdl::WindowWidth = static_cast<int>(Width);
      Sdl::WindowHeight = static_cast<int>(Height);
    }
  }
}

Sdl::XWait Sdl::WaitForX(double Seconds) {
  if (!Server.EventsQueued) return XWait::NoX;
  // Whatever is already read or buffered counts: flushed, read without waiting,
  // and the events Xlib holds counted, in one call.
  if (Server.EventsQueued(Server.Display, QueuedAfterFlush) > 0) return XWait::Woken;
  const auto Whole = static_cast<time_t>(Seconds);
  const timespec Timeout = {Whole, static_cast<long>((Seconds - static_cast<double>(Whole)) * 1e9)};
  pollfd Wait = {Server.Fd, POLLIN, 0};
  // A signal ends it too.
  return ppoll(&Wait, 1, &Timeout, nullptr) == 0 ? XWait::Quiet : XWait::Woken;
}
