// The window front under X: what SDL does not give, asked of the X server through
// the Xlib that SDL has loaded (the program does not link Xlib itself). The window
// system's header is included only here: its names (Window, Status, Bool) clash
// with those of the other files.
#include <SDL_syswm.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <poll.h>

#include <cstdio>
#include <ctime>
#include <vector>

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

// Xlib's own handler for a request the server refused prints five lines of its
// own and ends the process, with the terminal left as it was. Another program
// destroying the window is the one a user meets.
int OnRefused(Display*, XErrorEvent* Error) {
  if (Error->error_code == BadWindow || Error->error_code == BadDrawable)
    EndForFault("the window was destroyed by another program");
  char Message[80];
  std::snprintf(Message, sizeof Message, "the display refused a request for the window (error %d)",
                Error->error_code);
  EndForFault(Message);
}

void CatchDisplayFaults() {
  using IOHandler = int (*)(void*);
  if (auto Set = XlibFunction<IOHandler (*)(IOHandler)>("XSetIOErrorHandler")) Set(OnLostDisplay);
  if (auto Set = XlibFunction<XErrorHandler (*)(XErrorHandler)>("XSetErrorHandler")) Set(OnRefused);
}

// The window's X display and window; false when it is not shown through X.
bool XWindowInfo(SDL_SysWMinfo& Info) {
  SDL_VERSION(&Info.version);
  return SDL_GetWindowWMInfo(Sdl::Window, &Info) && Info.subsystem == SDL_SYSWM_X11;
}

// The connection to the X server.
struct Connection {
  Display* Link = nullptr;
  int Fd = -1;
  int (*EventsQueued)(Display*, int) = nullptr;
  int (*NextEvent)(Display*, XEvent*) = nullptr;
  int (*PutBackEvent)(Display*, XEvent*) = nullptr;
  Bool (*GetEventData)(Display*, XGenericEventCookie*) = nullptr;
  void (*FreeEventData)(Display*, XGenericEventCookie*) = nullptr;
  KeySym (*LookupKeysym)(XKeyEvent*, int) = nullptr;
};
Connection Server;

void FindConnection() {
  SDL_SysWMinfo Info;
  if (!XWindowInfo(Info)) return;
  auto Number = XlibFunction<int (*)(Display*)>("XConnectionNumber");
  const Connection Found = {
      Info.info.x11.display,
      Number ? Number(Info.info.x11.display) : -1,
      XlibFunction<int (*)(Display*, int)>("XEventsQueued"),
      XlibFunction<int (*)(Display*, XEvent*)>("XNextEvent"),
      XlibFunction<int (*)(Display*, XEvent*)>("XPutBackEvent"),
      XlibFunction<Bool (*)(Display*, XGenericEventCookie*)>("XGetEventData"),
      XlibFunction<void (*)(Display*, XGenericEventCookie*)>("XFreeEventData"),
      XlibFunction<KeySym (*)(XKeyEvent*, int)>("XLookupKeysym")};
  if (Found.Fd >= 0 && Found.EventsQueued && Found.NextEvent && Found.PutBackEvent &&
      Found.GetEventData && Found.FreeEventData && Found.LookupKeysym)
    Server = Found;
}

}  // namespace

void Sdl::UseXConnection() {
  CatchDisplayFaults();
  FindConnection();
}

int Sdl::XDepth() {
  SDL_SysWMinfo Info;
  if (!XWindowInfo(Info)) return 0;
  using GetAttributes = int (*)(Display*, ::Window, XWindowAttributes*);
  auto Get = XlibFunction<GetAttributes>("XGetWindowAttributes");
  XWindowAttributes Attributes;
  return Get && Get(Info.info.x11.display, Info.info.x11.window, &Attributes) ? Attributes.depth
                                                                              : 0;
}

// Every event the server has sent is read, in order, at a small cost each; the
// key presses are dropped, and with them the releases of those keys that follow
// them. Whatever else came (a close, an expose, the pointer's moves) is put back
// for SDL to read, and so are the modifier keys' presses and releases: dropped,
// the keys after them would come without them (Alt+Enter as Enter). An extension's event (the
// pointer's, from XInput2) carries data that Xlib frees at the next read unless it is claimed:
// claimed, it is copied back with the event, and the claim freed.
void Sdl::DropWaitingKeys() {
  if (!Server.Link) return;
  static std::vector<XEvent> Kept;
  bool Dropped[256] = {};  // the last event of each key code was a press dropped here
  while (Server.EventsQueued(Server.Link, QueuedAfterReading) > 0) {
    XEvent Event;
    Server.NextEvent(Server.Link, &Event);
    if (Event.type == GenericEvent) Server.GetEventData(Server.Link, &Event.xcookie);
    if ((Event.type == KeyPress || Event.type == KeyRelease) &&
        !IsModifierKey(Server.LookupKeysym(&Event.xkey, 0))) {
      bool& Down = Dropped[Event.xkey.keycode & 0xFF];
      const bool Drop = Event.type == KeyPress || Down;
      Down = Event.type == KeyPress;
      if (Drop) continue;
    }
    Kept.push_back(Event);
  }
  // Put back in front of the queue: the last first.
  for (auto Event = Kept.rbegin(); Event != Kept.rend(); ++Event)
    Server.PutBackEvent(Server.Link, &*Event);
  for (XEvent& Event : Kept)
    if (Event.type == GenericEvent && Event.xcookie.data)
      Server.FreeEventData(Server.Link, &Event.xcookie);
  Kept.clear();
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
  if (!Server.Link) return XWait::NoX;
  // Whatever is already read or buffered counts: flushed, read without waiting,
  // and the events Xlib holds counted, in one call.
  if (Server.EventsQueued(Server.Link, QueuedAfterFlush) > 0) return XWait::Woken;
  const timespec Until = Timeout(Seconds);
  pollfd Wait = {Server.Fd, POLLIN, 0};
  // A signal ends it too.
  return ppoll(&Wait, 1, &Until, nullptr) == 0 ? XWait::Quiet : XWait::Woken;
}
