// Fuzz target for the display and keyboard services, run through the headless front.
//
// An input is a script of keyboard events followed by a sequence of operations:
//   script:     a count byte (mod 9), then per step: polls to wait (1 byte), what
//               (1 byte: keys, a flood of keys, break, pause, close, stop) and for
//               keys a count and the keys (0 = an extended key whose scan code
//               follows, 1 = a key the poll drops, else that character);
//   operations: an opcode byte each, then its arguments (see Int and Real), until
//               the input runs out; the body then ends the program.
//
// Every operation must keep each pixel a colour 0-15, change nothing outside the
// viewport (or, for a new viewport, outside it and its frame), report every pixel it
// changed in the changed rectangle, keep the type-ahead buffer within its 15 keys and
// return, unless an argument is out of range: then it must not return, and the
// program must end with "Illegal function call" and "Hit any key to return to
// system" and nothing else changed in the picture.
//
// The checks follow what changed: a copy of the picture is kept up to date through
// the rectangles the services report, each operation's rectangle and the pixels
// around it are compared with the copy, and the whole picture once at the end. A
// change left out of a rectangle then shows, at the latest, at the end.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "Display.h"
#include "Font.h"
#include "Headless.h"
#include "Keyboard.h"
#include "Picture.h"
#include "Services.h"

// The checks that walk the picture carry no coverage and no sanitizer checks: they
// would only slow the fuzzer down and tell it nothing about the services, whose own
// code keeps both.
// Nor do they call the memory functions, which the sanitizer and the fuzzer intercept
// and trace.
#define PICTURE_CHECK __attribute__((no_sanitize("coverage", "address", "undefined"), no_builtin))

namespace {

[[noreturn]] void Fail(const char* What) {
  std::fprintf(stderr, "fuzz_services: %s\n", What);
  std::abort();
}

const std::uint8_t* Input;
std::size_t InputLeft;

std::uint8_t Byte() {
  if (InputLeft == 0) return 0;
  --InputLeft;
  return *Input++;
}

std::uint32_t Bytes(int Count) {
  std::uint32_t Value = 0;
  for (int I = 0; I < Count; ++I) Value |= static_cast<std::uint32_t>(Byte()) << (8 * I);
  return Value;
}

// A selector byte, then: a small value (-8..55, where most ranges end), a signed 8-
// or 16-bit value, a value about the screen's (-32..671), or, for one selector alone,
// a 32-bit value: extremes stay, but rare, as most of them are only off the picture.
int Int() {
  const std::uint8_t Selector = Byte();
  switch (Selector % 4) {
    case 0: return (Selector >> 2) - 8;
    case 1: return static_cast<std::int8_t>(Byte());
    case 2: return static_cast<std::int16_t>(Bytes(2));
    default:
      if (Selector == 0xFF) return static_cast<std::int32_t>(Bytes(4));
      return static_cast<int>(Bytes(2) % 704) - 32;
  }
}

constexpr float Specials[] = {0.0f,
                              -0.0f,
                              0.5f,
                              1.0f,
                              -1.0f,
                              2.5f,
                              -7.5f,
                              3.48000002f,
                              0.03f,
                              0.14f,
                              1e30f,
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::lowest(),
                              std::numeric_limits<float>::min(),
                              std::numeric_limits<float>::denorm_min()};

// A selector byte, then: for selector 0 alone any bit pattern (mostly extremes), else
// a 16-bit value in 256ths, in 64ths or whole, or one of the values above.
float Real() {
  const std::uint8_t Selector = Byte();
  switch (Selector % 4) {
    case 0: {
      if (Selector != 0) return static_cast<float>(static_cast<std::int16_t>(Bytes(2))) / 256;
      const std::uint32_t Bits = Bytes(4);
      float Value;
      std::memcpy(&Value, &Bits, sizeof Value);
      return Value;
    }
    case 1: return static_cast<float>(static_cast<std::int16_t>(Bytes(2))) / 64;
    case 2: return static_cast<float>(static_cast<std::int16_t>(Bytes(2)));
    default: return Specials[(Selector >> 2) % std::size(Specials)];
  }
}

std::string Key() {
  const std::uint8_t Code = Byte();
  if (Code == 0) return std::string(1, '\0') + static_cast<char>(Byte());
  if (Code == 1) return {};
  return std::string(1, static_cast<char>(Code));
}

std::vector<ScriptStep> ReadScript() {
  std::vector<ScriptStep> Script;
  const int Steps = Byte() % 9;
  for (int I = 0; I < Steps; ++I) {
    const long long After = Byte();
    switch (Byte() % 6) {
      case 0: {
        std::vector<std::string> Keys(Byte() % 4);
        for (std::string& Each : Keys) Each = Key();
        Script.push_back(AfterPolls(After, Keys));
        break;
      }
      case 1: Script.push_back(AfterPolls(After, std::vector<std::string>(1000, Key()))); break;
      case 2: Script.push_back(BreakAfter(After)); break;
      case 3: Script.push_back(PauseAfter(After)); break;
      case 4: Script.push_back(CloseAfter(After)); break;
      default: Script.push_back(StopAfter(After)); break;
    }
  }
  return Script;
}

// What the body knows of the services' state, from the arguments it passed.
struct Rect {
  int X1, Y1, X2, Y2;
};
constexpr Rect WholeScreen = {0, 0, ScreenWidth - 1, ScreenHeight - 1};
Rect Viewport;

bool Inside(const Rect& R, int X, int Y) {
  return X >= R.X1 && X <= R.X2 && Y >= R.Y1 && Y <= R.Y2;
}
bool IsColour(int C) { return C >= 0 && C <= 15; }
template <typename... Values>
bool AllFinite(Values... Each) {
  return (std::isfinite(Each) && ...);
}
bool OnScreen(int X, int Y) { return Inside(WholeScreen, X, Y); }

// The picture as the reported changes say it is; Before an operation, the picture.
unsigned char Before[ScreenHeight][ScreenWidth];

bool FaultExpected;  // the operation under way has an argument out of range
bool MayEnd;         // the operation under way may end the program (a poll, the end)

// Columns X1..X2 of two rows are the same; eight at a time.
PICTURE_CHECK bool SameColumns(const unsigned char* A, const unsigned char* B, int X1, int X2) {
  int X = X1;
  for (; X + 7 <= X2; X += 8) {
    std::uint64_t Wa, Wb;
    __builtin_memcpy(&Wa, A + X, 8);
    __builtin_memcpy(&Wb, B + X, 8);
    if (Wa != Wb) return false;
  }
  for (; X <= X2; ++X)
    if (A[X] != B[X]) return false;
  return true;
}

PICTURE_CHECK void CopyColumns(unsigned char* To, const unsigned char* From, int X1, int X2) {
  for (int X = X1; X <= X2; ++X) To[X] = From[X];
}

// High bit of each byte of the word set where that byte is not zero.
PICTURE_CHECK inline std::uint64_t NonZeroBytes(std::uint64_t Word) {
  constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7FULL;
  return (((Word & Low7) + Low7) | Word) & ~Low7;
}

// Every pixel of Now that differs from Was in columns X1..X2 lies in From..To and,
// unless Colour is -1, has Colour.
PICTURE_CHECK bool PixelsAllowed(const unsigned char* Now, const unsigned char* Was, int X1, int X2,
                                 int From, int To, int Colour) {
  for (int X = X1; X <= X2; ++X)
    if (Now[X] != Was[X] && (X < From || X > To || (Colour >= 0 && Now[X] != Colour))) return false;
  return true;
}

// The same, eight pixels at a time where they are all the same or all allowed.
PICTURE_CHECK bool ChangesAllowed(const unsigned char* Now, const unsigned char* Was, int X1,
                                  int X2, int From, int To, int Colour) {
  const std::uint64_t Ink = 0x0101010101010101ULL * static_cast<std::uint8_t>(Colour);
  int X = X1;
  for (; X + 7 <= X2; X += 8) {
    std::uint64_t A, B;
    __builtin_memcpy(&A, Now + X, 8);
    __builtin_memcpy(&B, Was + X, 8);
    if (A == B) continue;
    const bool Within = X >= From && X + 7 <= To;
    if (Within && (Colour < 0 || (NonZeroBytes(A ^ B) & NonZeroBytes(A ^ Ink)) == 0)) continue;
    if (!PixelsAllowed(Now, Was, X, X + 7, From, To, Colour)) return false;
  }
  return PixelsAllowed(Now, Was, X, X2, From, To, Colour);
}

// Every pixel that differs from the copy within Changed, and the pixels around it,
// lies in Area and has Colour (-1 allows any); then the copy takes them.
PICTURE_CHECK void ExpectChangesIn(const PixelRect& Changed, const Rect& Area, int Colour,
                                   const char* What) {
  if (IsEmpty(Changed)) return;
  // One pixel around the rectangle, which nothing may have changed. (Plain code: a
  // call here would carry the comparison tracing of the functions it calls.)
  const int X1 = Changed.X1 > 0 ? Changed.X1 - 1 : 0;
  const int X2 = Changed.X2 < ScreenWidth - 1 ? Changed.X2 + 1 : ScreenWidth - 1;
  const int Y1 = Changed.Y1 > 0 ? Changed.Y1 - 1 : 0;
  const int Y2 = Changed.Y2 < ScreenHeight - 1 ? Changed.Y2 + 1 : ScreenHeight - 1;
  for (int Y = Y1; Y <= Y2; ++Y) {
    if (SameColumns(Before[Y], Picture[Y], X1, X2)) continue;
    // The columns where a change may lie in this row: the reported ones within Area.
    int From = Changed.X1 > Area.X1 ? Changed.X1 : Area.X1;
    int To = Changed.X2 < Area.X2 ? Changed.X2 : Area.X2;
    if (Y < Changed.Y1 || Y > Changed.Y2 || Y < Area.Y1 || Y > Area.Y2) From = To + 1;
    if (!ChangesAllowed(Picture[Y], Before[Y], X1, X2, From, To, Colour)) {
      for (int X = X1; X <= X2; ++X)
        if (Picture[Y][X] != Before[Y][X] &&
            (Y < Changed.Y1 || Y > Changed.Y2 || X < Changed.X1 || X > Changed.X2))
          Fail("a pixel changed just outside the reported rectangle");
      Fail(What);
    }
    CopyColumns(Before[Y], Picture[Y], X1, X2);
  }
}

PICTURE_CHECK void ClearCopy() {
  for (auto& Row : Before)
    for (unsigned char& Pixel : Row) Pixel = 0;
}

// What the services reported since the last look, checked against the screen.
PixelRect TakeChanges() {
  const PixelRect Changed = TakeDirty();
  if (!IsEmpty(Changed) &&
      (Changed.X1 < 0 || Changed.Y1 < 0 || Changed.X2 >= ScreenWidth || Changed.Y2 >= ScreenHeight))
    Fail("changed rectangle off the screen");
  return Changed;
}

// The copy is the picture: no change went unreported.
PICTURE_CHECK void ExpectAllReported() {
  for (int Y = 0; Y < ScreenHeight; ++Y)
    if (!SameColumns(Before[Y], Picture[Y], 0, ScreenWidth - 1))
      Fail("a pixel changed outside every reported rectangle");
}

// No pixel has a bit above the four of a colour; one pass with no branch per pixel.
PICTURE_CHECK bool AllPixelsAreColours() {
  unsigned char Bits = 0;
  for (const auto& Row : Picture)
    for (const unsigned char Pixel : Row) Bits |= Pixel;
  return (Bits & 0xF0) == 0;
}

void ExpectInvariants() {
  if (KeysWaiting() < 0 || KeysWaiting() > TypeAheadSize) Fail("type-ahead buffer overrun");
}

// Runs one operation; Faults says whether its arguments are out of range. What it
// changes may lie in Area, in Colour (-1: any).
template <typename Operation>
void Call(bool Faults, Operation&& Run, const Rect& Area = WholeScreen, int Colour = -1) {
  FaultExpected = Faults;
  Run();
  if (Faults) Fail("an operation returned after an out-of-range argument");
  ExpectInvariants();
  ExpectChangesIn(TakeChanges(), Area, Colour,
                  "drawing changed a pixel outside the viewport, or not to its colour");
}

// A drawing operation, clipped to the viewport; Finite: its coordinates are.
template <typename Operation>
void Draw(int Colour, bool Finite, Operation&& Run) {
  if (!IsColour(Colour) || !Finite) return Call(true, Run);
  Call(false, Run, Viewport, Colour);
}

PICTURE_CHECK void ExpectFramed(const Rect& Framed, int Fill, int Border) {
  const int X1 = Framed.X1 > 0 ? Framed.X1 : 0;
  const int X2 = Framed.X2 < ScreenWidth - 1 ? Framed.X2 : ScreenWidth - 1;
  const int Y1 = Framed.Y1 > 0 ? Framed.Y1 : 0;
  const int Y2 = Framed.Y2 < ScreenHeight - 1 ? Framed.Y2 : ScreenHeight - 1;
  bool Bad = false;
  for (int Y = Y1; Y <= Y2; ++Y) {
    const bool RowIn = Y >= Viewport.Y1 && Y <= Viewport.Y2;
    for (int X = X1; X <= X2; ++X) {
      const bool In = RowIn && X >= Viewport.X1 && X <= Viewport.X2;
      Bad |= Picture[Y][X] != (In ? Fill : Border);
    }
  }
  if (Bad) Fail("a new viewport is not filled and framed in its colours");
}

void DoSetViewport() {
  const int X1 = Int(), Y1 = Int(), X2 = Int(), Y2 = Int(), Fill = Int(), Border = Int();
  const bool Faults = !OnScreen(X1, Y1) || !OnScreen(X2, Y2) || X1 == X2 || Y1 == Y2 ||
                      !IsColour(Fill) || !IsColour(Border);
  const auto Set = [&] { SetViewport(X1, Y1, X2, Y2, Fill, Border); };
  if (Faults) return Call(true, Set);
  Viewport = {std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)};
  const Rect Framed = {Viewport.X1 - 1, Viewport.Y1 - 1, Viewport.X2 + 1, Viewport.Y2 + 1};
  Call(false, Set, Framed);
  ExpectFramed(Framed, Fill, Border);
}

void CheckKey(const std::string& Key) {
  if (Key.size() > 2 || (Key.size() == 2 && Key[0] != '\0')) Fail("a malformed key string");
}

void RunOperations() {
  while (InputLeft > 0) {
    switch (Byte() % 14) {
      case 0: Call(false, [] { ClearTextScreen(); }); break;
      case 1:
        Call(false, [] { SetGraphicsMode(); });
        Viewport = WholeScreen;
        break;
      case 2: DoSetViewport(); break;
      case 3: {
        const float X1 = Real(), Y1 = Real(), X2 = Real(), Y2 = Real();
        Call(X1 == X2 || Y1 == Y2 || !AllFinite(X1, Y1, X2, Y2),
             [&] { SetWindow(X1, Y1, X2, Y2); });
        break;
      }
      case 4: Draw(0, true, [] { ClearViewport(); }); break;
      case 5: {
        const float X = Real(), Y = Real(), R = Real();
        const int C = Int();
        Draw(C, AllFinite(X, Y, R), [&] { Circle(X, Y, R, C); });
        break;
      }
      case 6: {
        const float X = Real(), Y = Real();
        const int C = Int();
        Draw(C, AllFinite(X, Y), [&] { Paint(X, Y, C); });
        break;
      }
      case 7: {
        const float X1 = Real(), Y1 = Real(), X2 = Real(), Y2 = Real();
        const int C = Int();
        Draw(C, AllFinite(X1, Y1, X2, Y2), [&] { Line(X1, Y1, X2, Y2, C); });
        break;
      }
      case 8: {
        const int C = Int();
        Call(!IsColour(C), [&] { SetTextColour(C); });
        break;
      }
      case 9: {
        const int Row = Int(), Column = Int();
        const bool Faults = Row < 1 || Row > 25 || Column < 1 || Column > 80;
        Call(Faults, [&] { MoveCursor(Row, Column); });
        break;
      }
      case 10: {
        std::string Text(Byte() % 200, ' ');
        for (char& Character : Text) Character = static_cast<char>(Byte());
        Call(false, [&] { PrintLine(Text); });
        break;
      }
      case 11:
        MayEnd = true;
        Call(false, [] { CheckKey(PollKey()); });
        MayEnd = false;
        break;
      case 12: {
        // A key wait, as the program's own: ends at a key, or with the script.
        MayEnd = true;
        Call(false, [] {
          std::string Key;
          while ((Key = PollKey()).empty()) {
          }
          CheckKey(Key);
        });
        MayEnd = false;
        break;
      }
      default: MayEnd = true; EndProgram();
    }
  }
}

void Body() {
  // The services start from a blank picture with nothing reported.
  ClearCopy();
  RunOperations();
  MayEnd = true;
  EndProgram();
}

// The glyphs of Text stand at Row, Column (any colour but black counts as ink).
PICTURE_CHECK bool TextStands(int Row, int Column, std::string_view Text) {
  const char* Characters = Text.data();  // not the view's operator[], which is traced
  for (std::size_t I = 0; I < Text.size(); ++I)
    for (int Y = 0; Y < 14; ++Y)
      for (int X = 0; X < 8; ++X) {
        const int Px = (Column - 1 + static_cast<int>(I)) * 8 + X, Py = (Row - 1) * 14 + Y;
        const bool Ink = (Font[static_cast<unsigned char>(Characters[I])][Y] & (0x80 >> X)) != 0;
        if ((Picture[Py][Px] != 0) != Ink) return false;
      }
  return true;
}

constexpr std::string_view FaultMessage = "Illegal function call";
constexpr std::string_view EndMessage = "Hit any key to return to system";

constexpr int CellHeight = 14, WindowRows = 24;

// Text row Row holds what row From held before, or nothing when From is 0.
PICTURE_CHECK bool RowHolds(int Row, int From) {
  for (int Y = 0; Y < CellHeight; ++Y) {
    const unsigned char* Now = Picture[(Row - 1) * CellHeight + Y];
    if (From == 0) {
      for (int X = 0; X < ScreenWidth; ++X)
        if (Now[X] != 0) return false;
    } else if (std::memcmp(Now, Before[(From - 1) * CellHeight + Y], ScreenWidth) != 0) {
      return false;
    }
  }
  return true;
}

// After a fault, the picture is the one before it, with the two message lines and
// the zero, one or two scrolls of the text window that writing them took.
bool PictureSameBesides(int MessageRow, int EndRow) {
  for (int Scrolled = 0; Scrolled <= 2; ++Scrolled) {
    bool Same = true;
    for (int Row = 1; Row <= 25 && Same; ++Row) {
      if (Row == MessageRow || Row == EndRow) continue;
      // Row 25 stays put; the window's rows move up, and blank rows (From 0) come in.
      int From = Row;
      if (Row <= WindowRows) From = Row + Scrolled <= WindowRows ? Row + Scrolled : 0;
      Same = RowHolds(Row, From);
    }
    if (Same) return true;
  }
  return false;
}

void ExpectFaultEnding() {
  for (int EndRow = 2; EndRow <= 24; ++EndRow) {
    if (!TextStands(EndRow, 1, EndMessage)) continue;
    for (const int MessageRow : {EndRow - 1, 25}) {
      if (MessageRow == 25 && EndRow != 24) continue;
      if (TextStands(MessageRow, 1, FaultMessage) && PictureSameBesides(MessageRow, EndRow)) return;
    }
  }
  Fail("a fault did not end with its messages, or changed more of the picture");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  Input = Data;
  InputLeft = Size;
  Viewport = WholeScreen;
  FaultExpected = MayEnd = false;
  std::vector<ScriptStep> Script = ReadScript();
  const HeadlessResult Result = RunHeadless(Body, std::move(Script), 2000);

  if (Result.Status != 0 && Result.Status != -1) Fail("an unexpected exit status");
  if (Result.Status == 0 && !Result.TextScreenClosed) Fail("the end kept the picture");
  if (FaultExpected)
    ExpectFaultEnding();
  else if (!MayEnd)
    Fail("an operation with its arguments in range ended the program");
  // The last operation's changes (a break's or a fault's messages), then all of them.
  ExpectChangesIn(TakeChanges(), WholeScreen, -1, "the ending changed a pixel");
  ExpectAllReported();
  if (!AllPixelsAreColours()) Fail("a pixel is not a colour 0-15");
  return 0;
}
