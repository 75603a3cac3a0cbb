// What the end-to-end scripts need from the X server beyond xdotool and xwd:
//   xprobe close WINDOW            asks the window to close, as a window manager does
//   xprobe cover WINDOW            covers the window with one of its own, until that is
//                                  shown, then takes it away: the window is uncovered
//   xprobe manager                 succeeds when a window manager runs (it has said so
//                                  on the root window) and maps a new window
//   xprobe burst COUNT [moving]    COUNT presses and releases of the X key, as fast as the
//                                  server takes them (XTest), as one burst; moving: each
//                                  after a move of the pointer, over the screen's middle
//   xprobe mute PATH [junk]        listens on the socket PATH (a DISPLAY that names it) and
//                                  takes every connection without answering it, or answers
//                                  with junk; until killed
//   xprobe place SCREEN.xwd        where the picture lies on the screen: X Y WIDTH HEIGHT
//   xprobe colours SCREEN.xwd X1 Y1 X2 Y2
//                                  the colours (palette indices, ascending) seen at the
//                                  picture's pixels X1..X2, Y1..Y2; "?" for any other colour
//   xprobe screen SCREEN.xwd X1 Y1 X2 Y2
//                                  the same for the screen's own pixels X1..X2, Y1..Y2
// The picture is found by its light-blue surround, which reaches all four edges.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// The 16 colours as the screen shows them.
constexpr std::uint32_t Colours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
constexpr std::uint32_t LightBlue = Colours[9];
constexpr int PictureWidth = 640, PictureHeight = 350;

int Fail(const char* Message) {
  std::fprintf(stderr, "xprobe: %s\n", Message);
  return 2;
}

int CloseWindow(const char* Id) {
  Display* Server = XOpenDisplay(nullptr);
  if (!Server) return Fail("cannot open the display");
  XEvent Event{};
  Event.xclient.type = ClientMessage;
  Event.xclient.window = std::strtoul(Id, nullptr, 0);
  Event.xclient.message_type = XInternAtom(Server, "WM_PROTOCOLS", False);
  Event.xclient.format = 32;
  Event.xclient.data.l[0] = static_cast<long>(XInternAtom(Server, "WM_DELETE_WINDOW", False));
  Event.xclient.data.l[1] = CurrentTime;
  XSendEvent(Server, Event.xclient.window, False, NoEventMask, &Event);
  XSync(Server, False);
  XCloseDisplay(Server);
  return 0;
}

int Cover(const char* Id) {
  Display* Server = XOpenDisplay(nullptr);
  if (!Server) return Fail("cannot open the display");
  const ::Window Covered = std::strtoul(Id, nullptr, 0);
  XWindowAttributes Attributes;
  if (!XGetWindowAttributes(Server, Covered, &Attributes)) return Fail("no such window");
  int X = 0, Y = 0;
  ::Window Child;
  XTranslateCoordinates(Server, Covered, Attributes.root, 0, 0, &X, &Y, &Child);
  XSetWindowAttributes Settings{};
  Settings.override_redirect = True;
  Settings.background_pixel = 0x123456;  // no colour of the picture's
  Settings.event_mask = ExposureMask;
  const ::Window Over =
      XCreateWindow(Server, Attributes.root, X, Y, static_cast<unsigned>(Attributes.width),
                    static_cast<unsigned>(Attributes.height), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask, &Settings);
  XMapRaised(Server, Over);
  XEvent Event;
  do XNextEvent(Server, &Event);
  while (Event.type != Expose);
  XSync(Server, False);
  XDestroyWindow(Server, Over);
  XSync(Server, False);
  XCloseDisplay(Server);
  return 0;
}

int ManagerRuns() {
  Display* Server = XOpenDisplay(nullptr);
  if (!Server) return Fail("cannot open the display");
  const Atom Check = XInternAtom(Server, "_NET_SUPPORTING_WM_CHECK", True);
  Atom Type = None;
  int Format = 0;
  unsigned long Count = 0, After = 0;
  unsigned char* Value = nullptr;
  const bool Runs =
      Check != None &&
      XGetWindowProperty(Server, DefaultRootWindow(Server), Check, 0, 1, False, XA_WINDOW, &Type,
                         &Format, &Count, &After, &Value) == Success &&
      Count == 1;
  if (Value) XFree(Value);
  // Said so, it may not yet manage windows: a window of ours must be mapped by it.
  // A manager that is still starting up (its first run on a new machine is slow)
  // would otherwise leave the program's first window unmapped.
  bool Manages = false;
  if (Runs) {
    XSetWindowAttributes Settings{};
    Settings.event_mask = StructureNotifyMask;
    const ::Window Trial =
        XCreateWindow(Server, DefaultRootWindow(Server), 0, 0, 10, 10, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWEventMask, &Settings);
    XMapWindow(Server, Trial);
    XFlush(Server);
    pollfd Connection = {ConnectionNumber(Server), POLLIN, 0};
    while (!Manages && (XPending(Server) > 0 || poll(&Connection, 1, 1000) > 0)) {
      while (!Manages && XPending(Server) > 0) {
        XEvent Event;
        XNextEvent(Server, &Event);
        Manages = Event.type == MapNotify;
      }
    }
    XDestroyWindow(Server, Trial);
    XSync(Server, False);
  }
  XCloseDisplay(Server);
  return Manages ? 0 : 1;
}

int Burst(const char* Count, bool Moving) {
  Display* Server = XOpenDisplay(nullptr);
  if (!Server) return Fail("cannot open the display");
  int Unused;
  if (!XTestQueryExtension(Server, &Unused, &Unused, &Unused, &Unused))
    return Fail("the display has no XTest");
  const KeyCode Key = XKeysymToKeycode(Server, XK_x);
  const long Presses = std::strtol(Count, nullptr, 10);
  const int Width = DisplayWidth(Server, 0), Height = DisplayHeight(Server, 0);
  for (long I = 0; I < Presses; ++I) {
    if (Moving)
      XTestFakeMotionEvent(Server, 0, Width / 4 + static_cast<int>(I % (Width / 2)),
                           Height / 4 + static_cast<int>(I * 7 % (Height / 2)), CurrentTime);
    XTestFakeKeyEvent(Server, Key, True, CurrentTime);
    XTestFakeKeyEvent(Server, Key, False, CurrentTime);
  }
  XSync(Server, False);
  XCloseDisplay(Server);
  return 0;
}

int Mute(const char* Path, bool Junk) {
  sockaddr_un Address{};
  Address.sun_family = AF_UNIX;
  if (std::strlen(Path) >= sizeof Address.sun_path) return Fail("the path is too long");
  std::strcpy(Address.sun_path, Path);
  const int Listener = socket(AF_UNIX, SOCK_STREAM, 0);
  if (Listener < 0 || bind(Listener, reinterpret_cast<sockaddr*>(&Address), sizeof Address) != 0 ||
      listen(Listener, 16) != 0)
    return Fail("cannot listen on the socket");
  std::vector<int> Taken;  // held open, never read
  for (;;) {
    const int Connection = accept(Listener, nullptr, nullptr);
    if (Connection < 0) continue;
    if (Junk) {
      const char Bytes[] = "\x01\x00\x0b\x00\x00\x00\xff\xffjunkjunkjunk";
      if (write(Connection, Bytes, sizeof Bytes - 1) < 0) return Fail("cannot answer");
    }
    Taken.push_back(Connection);
  }
}

// A screen dump in X's window dump format, as 0xRRGGBB pixels.
struct Screen {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;
  std::uint32_t At(int X, int Y) const { return Pixels[static_cast<std::size_t>(Y) * Width + X]; }
};

std::uint32_t Field(const std::string& Data, int Index, bool Swap) {
  std::uint32_t Value = 0;
  for (int I = 0; I < 4; ++I) {
    const int Byte = Swap ? 3 - I : I;
    Value =
        Value << 8 | static_cast<unsigned char>(Data[static_cast<std::size_t>(Index * 4 + Byte)]);
  }
  return Value;
}

// Moves the masked bits of Pixel down into eight bits.
std::uint32_t Channel(std::uint32_t Pixel, std::uint32_t Mask) {
  if (Mask == 0) return 0;
  int Shift = 0;
  while (!(Mask & 1)) Mask >>= 1, ++Shift;
  return ((Pixel >> Shift) & Mask) * 255 / Mask;
}

bool ReadDump(const char* Path, Screen& Into) {
  std::ifstream File(Path, std::ios::binary);
  const std::string Data((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
  if (Data.size() < 100) return false;
  const bool Swap = Field(Data, 0, false) > 0xFFFF;  // the header is normally big-endian
  const std::uint32_t HeaderSize = Field(Data, 0, Swap), Width = Field(Data, 4, Swap),
                      Height = Field(Data, 5, Swap);
  const std::uint32_t LsbFirst = Field(Data, 7, Swap) == 0, BitsPerPixel = Field(Data, 11, Swap);
  const std::uint32_t BytesPerLine = Field(Data, 12, Swap), ColourCount = Field(Data, 19, Swap);
  const std::uint32_t Masks[3] = {Field(Data, 14, Swap), Field(Data, 15, Swap),
                                  Field(Data, 16, Swap)};
  const std::size_t Start = HeaderSize + ColourCount * 12u;
  const std::uint32_t BytesPerPixel = BitsPerPixel / 8;
  if (BytesPerPixel < 2 || BytesPerPixel > 4 || Width == 0 || Width > 20000 || Height > 20000)
    return false;
  if (Data.size() < Start + std::size_t{BytesPerLine} * Height ||
      BytesPerLine < Width * BytesPerPixel)
    return false;
  Into.Width = static_cast<int>(Width);
  Into.Height = static_cast<int>(Height);
  Into.Pixels.resize(std::size_t{Width} * Height);
  for (std::uint32_t Y = 0; Y < Height; ++Y)
    for (std::uint32_t X = 0; X < Width; ++X) {
      const char* Bytes = &Data[Start + Y * BytesPerLine + X * BytesPerPixel];
      std::uint32_t Pixel = 0;
      for (std::uint32_t I = 0; I < BytesPerPixel; ++I) {
        const std::uint32_t Byte =
            static_cast<unsigned char>(Bytes[LsbFirst ? BytesPerPixel - 1 - I : I]);
        Pixel = Pixel << 8 | Byte;
      }
      Into.Pixels[Y * Width + X] =
          Channel(Pixel, Masks[0]) << 16 | Channel(Pixel, Masks[1]) << 8 | Channel(Pixel, Masks[2]);
    }
  return true;
}

struct Place {
  int X, Y, Width, Height;
};

bool FindPicture(const Screen& On, Place& Found) {
  int X1 = On.Width, Y1 = On.Height, X2 = -1, Y2 = -1;
  for (int Y = 0; Y < On.Height; ++Y)
    for (int X = 0; X < On.Width; ++X)
      if (On.At(X, Y) == LightBlue) {
        X1 = std::min(X1, X), X2 = std::max(X2, X);
        Y1 = std::min(Y1, Y), Y2 = std::max(Y2, Y);
      }
  Found = {X1, Y1, X2 - X1 + 1, Y2 - Y1 + 1};
  return X2 >= X1 + PictureWidth / 4 && Y2 >= Y1 + PictureHeight / 4;
}

int ColourIndex(std::uint32_t Rgb) {
  for (int I = 0; I < 16; ++I)
    if (Colours[I] == Rgb) return I;
  return -1;
}

int Probe(int Count, char** Arguments) {
  Screen Dump;
  if (!ReadDump(Arguments[2], Dump)) return Fail("cannot read the screen dump");
  Place Picture{};
  if (!FindPicture(Dump, Picture)) return Fail("no picture on the screen");
  if (std::strcmp(Arguments[1], "place") == 0) {
    std::printf("%d %d %d %d\n", Picture.X, Picture.Y, Picture.Width, Picture.Height);
    return 0;
  }
  if (Count != 7) return Fail("colours and screen take a dump and X1 Y1 X2 Y2");
  const int X1 = std::atoi(Arguments[3]), Y1 = std::atoi(Arguments[4]);
  const int X2 = std::atoi(Arguments[5]), Y2 = std::atoi(Arguments[6]);
  const bool OfScreen = std::strcmp(Arguments[1], "screen") == 0;
  const int Width = OfScreen ? Dump.Width : PictureWidth,
            Height = OfScreen ? Dump.Height : PictureHeight;
  if (X1 < 0 || Y1 < 0 || X2 >= Width || Y2 >= Height || X1 > X2 || Y1 > Y2)
    return Fail(OfScreen ? "the rectangle is not on the screen"
                         : "the rectangle is not inside the picture");
  std::set<int> Seen;
  for (int Y = Y1; Y <= Y2; ++Y)
    for (int X = X1; X <= X2; ++X) {
      if (OfScreen) {
        Seen.insert(ColourIndex(Dump.At(X, Y)));
        continue;
      }
      // The centre of the picture's pixel, wherever it lands on the screen.
      const int ScreenX = Picture.X + (2 * X + 1) * Picture.Width / (2 * PictureWidth);
      const int ScreenY = Picture.Y + (2 * Y + 1) * Picture.Height / (2 * PictureHeight);
      Seen.insert(ColourIndex(Dump.At(ScreenX, ScreenY)));
    }
  std::string Text;
  for (int Colour : Seen) {
    if (!Text.empty()) Text += ' ';
    Text += Colour < 0 ? std::string("?") : std::to_string(Colour);
  }
  std::printf("%s\n", Text.c_str());
  return 0;
}

}  // namespace

int main(int Count, char** Arguments) {
  if (Count == 3 && std::strcmp(Arguments[1], "close") == 0) return CloseWindow(Arguments[2]);
  if ((Count == 3 || (Count == 4 && std::strcmp(Arguments[3], "moving") == 0)) &&
      std::strcmp(Arguments[1], "burst") == 0)
    return Burst(Arguments[2], Count == 4);
  if (Count == 2 && std::strcmp(Arguments[1], "manager") == 0) return ManagerRuns();
  if ((Count == 3 || (Count == 4 && std::strcmp(Arguments[3], "junk") == 0)) &&
      std::strcmp(Arguments[1], "mute") == 0)
    return Mute(Arguments[2], Count == 4);
  if (Count == 3 && std::strcmp(Arguments[1], "cover") == 0) return Cover(Arguments[2]);
  if (Count >= 3 &&
      (std::strcmp(Arguments[1], "place") == 0 || std::strcmp(Arguments[1], "colours") == 0 ||
       std::strcmp(Arguments[1], "screen") == 0))
    return Probe(Count, Arguments);
  return Fail(
      "usage: xprobe close WINDOW | cover WINDOW | manager | burst COUNT [moving] | mute PATH "
      "[junk] | place DUMP | "
      "colours|screen DUMP X1 Y1 "
      "X2 Y2");
}
