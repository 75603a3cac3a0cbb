// Key presses as SDL reports them, through the window front into the key poll:
// SDL's dummy video driver takes pushed events like those of a real desktop.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Display.h"
#include "Front.h"
#include "Keyboard.h"
#include "Palette.h"
#include "Picture.h"
#include "Services.h"
#include "WindowCounters.h"

namespace {

using Keys = std::vector<std::string>;

std::string Ext(unsigned char Code) { return std::string(1, '\0') + static_cast<char>(Code); }

// One key press as the desktop reports it: the key event, then the text that it
// typed (if any), then the release.
struct Press {
  SDL_Scancode Scancode;
  SDL_Keycode Sym;
  Uint16 Mod = KMOD_NONE;
  const char* Text = nullptr;
  bool Repeat = false;
};

void Push(const Press& P) {
  SDL_Event Event{};
  Event.type = SDL_KEYDOWN;
  Event.key.state = SDL_PRESSED;
  Event.key.repeat = P.Repeat;
  Event.key.keysym.scancode = P.Scancode;
  Event.key.keysym.sym = P.Sym;
  Event.key.keysym.mod = P.Mod;
  SDL_PushEvent(&Event);
  if (P.Text) {
    SDL_Event Text{};
    Text.type = SDL_TEXTINPUT;
    std::strncpy(Text.text.text, P.Text, sizeof Text.text.text - 1);
    SDL_PushEvent(&Text);
  }
}

void Release(const Press& P) {
  SDL_Event Event{};
  Event.type = SDL_KEYUP;
  Event.key.state = SDL_RELEASED;
  Event.key.keysym.scancode = P.Scancode;
  Event.key.keysym.sym = P.Sym;
  Event.key.keysym.mod = P.Mod;
  SDL_PushEvent(&Event);
}

// Lets the front read what was pushed.
void TakeEvents() { FrontWaitForEvent(); }

Keys PollAll() {
  Keys Got;
  for (std::string Key = PollKey(); !Key.empty(); Key = PollKey()) Got.push_back(Key);
  return Got;
}

Keys Type(const Press& P) {
  Push(P);
  Release(P);
  TakeEvents();
  return PollAll();
}

class WindowKeys : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool Open = false;
    if (Open) return;
    Open = true;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ClearTextScreen();
    SetGraphicsMode();
  }
  void SetUp() override { ResetKeyboard(); }
};

struct KeyCase {
  const char* Name;
  Press Key;
  Keys Expected;
};

constexpr Uint16 Shift = KMOD_LSHIFT, Ctrl = KMOD_LCTRL, Alt = KMOD_LALT, Num = KMOD_NUM;

const KeyCase Cases[] = {
    // Characters come from the typed text, which has the layout, Shift and Caps Lock applied.
    {"Letter", {SDL_SCANCODE_A, SDLK_a, 0, "a"}, {"a"}},
    {"ShiftLetter", {SDL_SCANCODE_C, SDLK_c, Shift, "C"}, {"C"}},
    {"CapsLockLetter", {SDL_SCANCODE_C, SDLK_c, KMOD_CAPS, "C"}, {"C"}},
    {"ShiftDigit", {SDL_SCANCODE_1, SDLK_1, Shift, "!"}, {"!"}},
    {"Space", {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, " "}, {" "}},
    {"LayoutLetterInCodePage", {SDL_SCANCODE_2, 0xE9, 0, "\xC3\xA9"}, {"\x82"}},
    {"LayoutLetterNotInCodePage", {SDL_SCANCODE_E, SDLK_e, KMOD_MODE, "\xE2\x82\xAC"}, {}},
    {"TextOfSeveralCharacters", {SDL_SCANCODE_UNKNOWN, 0, 0, "ab"}, {"a", "b"}},
    // Control characters come from the key event; these keys type no text.
    {"CtrlA", {SDL_SCANCODE_A, SDLK_a, Ctrl}, {"\x01"}},
    {"CtrlC", {SDL_SCANCODE_C, SDLK_c, Ctrl}, {"\x03"}},
    {"CtrlShiftZ", {SDL_SCANCODE_Z, SDLK_z, Ctrl | Shift}, {"\x1A"}},
    {"CtrlLetterFollowsLayout", {SDL_SCANCODE_Y, SDLK_z, Ctrl}, {"\x1A"}},
    {"CtrlLetterOfOtherScript", {SDL_SCANCODE_C, 0x441, Ctrl}, {"\x03"}},
    {"CtrlBrackets", {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, Ctrl}, {"\x1B"}},
    {"CtrlBackslash", {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, Ctrl}, {"\x1C"}},
    {"CtrlRightBracket", {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, Ctrl}, {"\x1D"}},
    {"Ctrl6", {SDL_SCANCODE_6, SDLK_6, Ctrl}, {"\x1E"}},
    {"CtrlMinus", {SDL_SCANCODE_MINUS, SDLK_MINUS, Ctrl}, {"\x1F"}},
    {"Enter", {SDL_SCANCODE_RETURN, SDLK_RETURN}, {"\r"}},
    {"CtrlEnter", {SDL_SCANCODE_RETURN, SDLK_RETURN, Ctrl}, {"\n"}},
    {"KeypadEnter", {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER}, {"\r"}},
    {"Backspace", {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE}, {"\b"}},
    {"CtrlBackspace", {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, Ctrl}, {"\x7F"}},
    {"Tab", {SDL_SCANCODE_TAB, SDLK_TAB}, {"\t"}},
    {"Escape", {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE}, {"\x1B"}},
    // Function keys alone and with each modifier.
    {"F1", {SDL_SCANCODE_F1, SDLK_F1}, {Ext(0x3B)}},
    {"ShiftF1", {SDL_SCANCODE_F1, SDLK_F1, Shift}, {Ext(0x54)}},
    {"CtrlF1", {SDL_SCANCODE_F1, SDLK_F1, Ctrl}, {Ext(0x5E)}},
    {"AltF1", {SDL_SCANCODE_F1, SDLK_F1, Alt}, {Ext(0x68)}},
    {"F10", {SDL_SCANCODE_F10, SDLK_F10}, {Ext(0x44)}},
    {"AltF10", {SDL_SCANCODE_F10, SDLK_F10, Alt}, {Ext(0x71)}},
    {"F11", {SDL_SCANCODE_F11, SDLK_F11}, {Ext(0x85)}},
    {"ShiftF11", {SDL_SCANCODE_F11, SDLK_F11, Shift}, {Ext(0x87)}},
    {"CtrlF12", {SDL_SCANCODE_F12, SDLK_F12, Ctrl}, {Ext(0x8A)}},
    {"AltF12", {SDL_SCANCODE_F12, SDLK_F12, Alt}, {Ext(0x8C)}},
    // Navigation keys, alone and with Ctrl.
    {"Home", {SDL_SCANCODE_HOME, SDLK_HOME}, {Ext(0x47)}},
    {"Up", {SDL_SCANCODE_UP, SDLK_UP}, {Ext(0x48)}},
    {"PageUp", {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP}, {Ext(0x49)}},
    {"Left", {SDL_SCANCODE_LEFT, SDLK_LEFT}, {Ext(0x4B)}},
    {"Right", {SDL_SCANCODE_RIGHT, SDLK_RIGHT}, {Ext(0x4D)}},
    {"End", {SDL_SCANCODE_END, SDLK_END}, {Ext(0x4F)}},
    {"Down", {SDL_SCANCODE_DOWN, SDLK_DOWN}, {Ext(0x50)}},
    {"PageDown", {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN}, {Ext(0x51)}},
    {"Insert", {SDL_SCANCODE_INSERT, SDLK_INSERT}, {Ext(0x52)}},
    {"Delete", {SDL_SCANCODE_DELETE, SDLK_DELETE}, {Ext(0x53)}},
    {"CtrlHome", {SDL_SCANCODE_HOME, SDLK_HOME, Ctrl}, {Ext(0x77)}},
    {"CtrlEnd", {SDL_SCANCODE_END, SDLK_END, Ctrl}, {Ext(0x75)}},
    {"CtrlPageUp", {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, Ctrl}, {Ext(0x84)}},
    {"CtrlPageDown", {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, Ctrl}, {Ext(0x76)}},
    {"CtrlLeft", {SDL_SCANCODE_LEFT, SDLK_LEFT, Ctrl}, {Ext(0x73)}},
    {"CtrlRight", {SDL_SCANCODE_RIGHT, SDLK_RIGHT, Ctrl}, {Ext(0x74)}},
    {"ShiftTab", {SDL_SCANCODE_TAB, SDLK_TAB, Shift}, {Ext(0x0F)}},
    {"Ctrl2", {SDL_SCANCODE_2, SDLK_2, Ctrl}, {Ext(0x03)}},
    // Alt with a letter or digit: also typed as text, which must not become a second key.
    {"AltA", {SDL_SCANCODE_A, SDLK_a, Alt, "a"}, {Ext(0x1E)}},
    {"AltQ", {SDL_SCANCODE_Q, SDLK_q, Alt, "q"}, {Ext(0x10)}},
    {"AltM", {SDL_SCANCODE_M, SDLK_m, KMOD_RALT, "m"}, {Ext(0x32)}},
    {"AltShiftZ", {SDL_SCANCODE_Z, SDLK_z, Alt | Shift, "Z"}, {Ext(0x2C)}},
    {"Alt1", {SDL_SCANCODE_1, SDLK_1, Alt, "1"}, {Ext(0x78)}},
    {"Alt0", {SDL_SCANCODE_0, SDLK_0, Alt, "0"}, {Ext(0x81)}},
    {"AltMinus", {SDL_SCANCODE_MINUS, SDLK_MINUS, Alt, "-"}, {Ext(0x82)}},
    {"AltEquals", {SDL_SCANCODE_EQUALS, SDLK_EQUALS, Alt, "="}, {Ext(0x83)}},
    // The keypad: the same key code with Num Lock on (which also types the digit) and off.
    {"KeypadDigitNumLock", {SDL_SCANCODE_KP_1, SDLK_KP_1, Num, "1"}, {"1"}},
    {"KeypadPointNumLock", {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, Num, "."}, {"."}},
    {"KeypadEnd", {SDL_SCANCODE_KP_1, SDLK_KP_1}, {Ext(0x4F)}},
    {"KeypadHome", {SDL_SCANCODE_KP_7, SDLK_KP_7}, {Ext(0x47)}},
    {"KeypadUpShiftNumLock", {SDL_SCANCODE_KP_8, SDLK_KP_8, Num | Shift}, {Ext(0x48)}},
    {"KeypadDigitShift", {SDL_SCANCODE_KP_9, SDLK_KP_9, Shift, "9"}, {"9"}},
    {"KeypadInsert", {SDL_SCANCODE_KP_0, SDLK_KP_0}, {Ext(0x52)}},
    {"KeypadDelete", {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD}, {Ext(0x53)}},
    {"KeypadCtrlPageDown", {SDL_SCANCODE_KP_3, SDLK_KP_3, Ctrl}, {Ext(0x76)}},
    {"KeypadFiveNoNumLock", {SDL_SCANCODE_KP_5, SDLK_KP_5}, {}},
    {"KeypadPlus", {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0, "+"}, {"+"}},
    {"KeypadDivide", {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, Num, "/"}, {"/"}},
    // Every other combination is dropped, text and all.
    {"CtrlUp", {SDL_SCANCODE_UP, SDLK_UP, Ctrl}, {}},
    {"ShiftHome", {SDL_SCANCODE_HOME, SDLK_HOME, Shift}, {}},
    {"ShiftDelete", {SDL_SCANCODE_DELETE, SDLK_DELETE, Shift}, {}},
    {"AltLeft", {SDL_SCANCODE_LEFT, SDLK_LEFT, Alt}, {}},
    {"Ctrl1", {SDL_SCANCODE_1, SDLK_1, Ctrl}, {}},
    {"CtrlTab", {SDL_SCANCODE_TAB, SDLK_TAB, Ctrl}, {}},
    {"AltEscape", {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Alt}, {}},
    {"AltComma", {SDL_SCANCODE_COMMA, SDLK_COMMA, Alt, ","}, {}},
    {"CtrlAltDelete", {SDL_SCANCODE_DELETE, SDLK_DELETE, Ctrl | Alt}, {}},
    {"AltEnter", {SDL_SCANCODE_RETURN, SDLK_RETURN, Alt}, {}},
    {"PrintScreen", {SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN}, {}},
    {"KeyTheKeyboardLacks", {SDL_SCANCODE_F13, SDLK_F13}, {}},
    {"ShiftAlone", {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, Shift}, {}},
    {"CapsLockAlone", {SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK, KMOD_CAPS}, {}},
    {"NumLockAlone", {SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, Num}, {}},
};

void PrintTo(const KeyCase& Case, std::ostream* Out) { *Out << Case.Name; }

class WindowKeyTable : public WindowKeys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WindowKeyTable, PollReturnsWhatThePcKeyboardDelivers) {
  EXPECT_EQ(Type(GetParam().Key), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowKeyTable, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<KeyCase>& Info) {
                           return std::string(Info.param.Name);
                         });

// The whole keypad. With Num Lock off each key is its navigation key, alone and with
// Ctrl where the poll reports Ctrl with that key (WithCtrl 0: the combination is
// dropped); Shift turns Num Lock round either way.
struct KeypadKey {
  SDL_Scancode Scancode;
  SDL_Keycode Sym;
  const char* Digit;
  unsigned char Alone, WithCtrl;
};
const KeypadKey Keypad[] = {
    {SDL_SCANCODE_KP_7, SDLK_KP_7, "7", 0x47, 0x77},         // Home
    {SDL_SCANCODE_KP_8, SDLK_KP_8, "8", 0x48, 0},            // Up
    {SDL_SCANCODE_KP_9, SDLK_KP_9, "9", 0x49, 0x84},         // PgUp
    {SDL_SCANCODE_KP_4, SDLK_KP_4, "4", 0x4B, 0x73},         // Left
    {SDL_SCANCODE_KP_6, SDLK_KP_6, "6", 0x4D, 0x74},         // Right
    {SDL_SCANCODE_KP_1, SDLK_KP_1, "1", 0x4F, 0x75},         // End
    {SDL_SCANCODE_KP_2, SDLK_KP_2, "2", 0x50, 0},            // Down
    {SDL_SCANCODE_KP_3, SDLK_KP_3, "3", 0x51, 0x76},         // PgDn
    {SDL_SCANCODE_KP_0, SDLK_KP_0, "0", 0x52, 0},            // Ins
    {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, ".", 0x53, 0},  // Del
};

TEST_F(WindowKeys, KeypadWithNumLockOffIsTheNavigationKeys) {
  for (const KeypadKey& K : Keypad) {
    SCOPED_TRACE(std::string("keypad ") + K.Digit);
    const Keys Navigation{Ext(K.Alone)};
    EXPECT_EQ(Type({K.Scancode, K.Sym}), Navigation);
    EXPECT_EQ(Type({K.Scancode, K.Sym, Ctrl}), K.WithCtrl ? Keys{Ext(K.WithCtrl)} : Keys{})
        << "with Ctrl";
    EXPECT_EQ(Type({K.Scancode, K.Sym, Alt}), Keys{}) << "with Alt";
    EXPECT_EQ(Type({K.Scancode, K.Sym, Num | Shift}), Navigation) << "Num Lock on, with Shift";
    EXPECT_EQ(Type({K.Scancode, K.Sym, Num, K.Digit}), Keys{K.Digit}) << "Num Lock on";
    EXPECT_EQ(Type({K.Scancode, K.Sym, Shift, K.Digit}), Keys{K.Digit})
        << "Num Lock off, with Shift";
  }
  // The keypad 5 has no navigation key.
  EXPECT_EQ(Type({SDL_SCANCODE_KP_5, SDLK_KP_5}), Keys{});
  EXPECT_EQ(Type({SDL_SCANCODE_KP_5, SDLK_KP_5, Ctrl}), Keys{});
  EXPECT_EQ(Type({SDL_SCANCODE_KP_5, SDLK_KP_5, Num, "5"}), Keys{"5"});
}

// Alt with each letter gives that letter key's scan code, counted along the rows of
// the keyboard; Alt with the digit row from 1 to = gives 78 to 83.
TEST_F(WindowKeys, AltWithEveryLetterAndDigitIsItsScanCode) {
  const std::pair<const char*, unsigned char> LetterRows[] = {
      {"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}};
  for (const auto& [Row, First] : LetterRows)
    for (int I = 0; Row[I] != 0; ++I) {
      const char Text[2] = {Row[I], 0};
      const auto Scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (Row[I] - 'a'));
      EXPECT_EQ(Type({Scancode, Row[I], Alt, Text}),
                Keys{Ext(static_cast<unsigned char>(First + I))})
          << "Alt+" << Text;
    }
  const std::pair<SDL_Scancode, char> DigitRow[] = {
      {SDL_SCANCODE_1, '1'}, {SDL_SCANCODE_2, '2'},     {SDL_SCANCODE_3, '3'},
      {SDL_SCANCODE_4, '4'}, {SDL_SCANCODE_5, '5'},     {SDL_SCANCODE_6, '6'},
      {SDL_SCANCODE_7, '7'}, {SDL_SCANCODE_8, '8'},     {SDL_SCANCODE_9, '9'},
      {SDL_SCANCODE_0, '0'}, {SDL_SCANCODE_MINUS, '-'}, {SDL_SCANCODE_EQUALS, '='}};
  for (int I = 0; I < 12; ++I) {
    const char Text[2] = {DigitRow[I].second, 0};
    EXPECT_EQ(Type({DigitRow[I].first, DigitRow[I].second, Alt, Text}),
              Keys{Ext(static_cast<unsigned char>(0x78 + I))})
        << "Alt+" << Text;
  }
}

TEST_F(WindowKeys, EachAutoRepeatIsOneKey) {
  const Press A{SDL_SCANCODE_A, SDLK_a, 0, "a"};
  Push(A);
  Push({SDL_SCANCODE_A, SDLK_a, 0, "a", true});
  Push({SDL_SCANCODE_A, SDLK_a, 0, "a", true});
  Release(A);
  TakeEvents();
  EXPECT_EQ(PollAll(), (Keys{"a", "a", "a"}));
}

TEST_F(WindowKeys, TextAfterAControlKeyIsNotSwallowedOnceTheKeyIsReleased) {
  // An input method may send text with no key event of its own.
  const Press Ctrl_C{SDL_SCANCODE_C, SDLK_c, Ctrl};
  Push(Ctrl_C);
  Release(Ctrl_C);
  SDL_Event Text{};
  Text.type = SDL_TEXTINPUT;
  std::strcpy(Text.text.text, "x");
  SDL_PushEvent(&Text);
  TakeEvents();
  EXPECT_EQ(PollAll(), (Keys{"\x03", "x"}));
}

TEST_F(WindowKeys, CtrlBreakIsTheBreakRequestAndNeverAKey) {
  for (const Press& P : {Press{SDL_SCANCODE_PAUSE, SDLK_PAUSE, Ctrl},
                         Press{SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, Ctrl}}) {
    Push(P);
    Release(P);
    TakeEvents();
    EXPECT_TRUE(TakeBreakRequest()) << P.Scancode;
    EXPECT_EQ(KeysWaiting(), 0);
  }
}

TEST_F(WindowKeys, PauseAndCtrlNumLockPauseUntilARealKey) {
  for (const Press& P : {Press{SDL_SCANCODE_PAUSE, SDLK_PAUSE},
                         Press{SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, Ctrl}}) {
    // The poll itself would wait out the pause, so look before polling.
    Push(P);
    Release(P);
    TakeEvents();
    ASSERT_TRUE(IsPaused()) << P.Scancode;
    // Shift and Ins do not end the pause; a dropped combination does, and is discarded.
    for (const Press& Ignored : {Press{SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, Shift},
                                 Press{SDL_SCANCODE_INSERT, SDLK_INSERT}}) {
      Push(Ignored);
      Release(Ignored);
    }
    TakeEvents();
    EXPECT_TRUE(IsPaused());
    const Press CtrlUp{SDL_SCANCODE_UP, SDLK_UP, Ctrl};
    Push(CtrlUp);
    Release(CtrlUp);
    TakeEvents();
    EXPECT_FALSE(IsPaused());
    EXPECT_EQ(PollAll(), Keys{});
  }
}

TEST_F(WindowKeys, HoldingCtrlBreakMakesOneRequest) {
  const Press Break{SDL_SCANCODE_PAUSE, SDLK_PAUSE, Ctrl};
  Push(Break);
  TakeEvents();
  ASSERT_TRUE(TakeBreakRequest());
  Push({SDL_SCANCODE_PAUSE, SDLK_PAUSE, Ctrl, nullptr, true});
  Release(Break);
  TakeEvents();
  EXPECT_FALSE(TakeBreakRequest());
}

TEST_F(WindowKeys, ClosingTheWindowRequestsTheEndWithStatusZero) {
  SDL_Event Close{};
  Close.type = SDL_WINDOWEVENT;
  Close.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&Close);
  TakeEvents();
  int Status = -1;
  ASSERT_TRUE(EndRequested(Status));
  EXPECT_EQ(Status, 0);
}

TEST_F(WindowKeys, TerminationSignalRequestsTheEndWithItsConventionalStatus) {
  std::raise(SIGTERM);
  TakeEvents();
  int Status = -1;
  ASSERT_TRUE(EndRequested(Status));
  EXPECT_EQ(Status, 128 + SIGTERM);
}

// The waits: asleep until an event, whatever the wait, and a key's change shown
// at once.
long long Wakes() { return Counters->Wakes.load(); }
long long Presents() { return Counters->Presents.load(); }

TEST_F(WindowKeys, AKeyWaitSleepsUntilAKeyArrives) {
  PollKey();  // the first poll shows the picture
  const long long Before = Wakes();
  std::thread Presser([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Push({SDL_SCANCODE_A, SDLK_a, 0, "a"});
  });
  std::string Key;
  int Polls = 0;
  while ((Key = PollKey()).empty()) ++Polls;
  Presser.join();
  EXPECT_EQ(Key, "a");
  // A wait that woke up now and then would have done so several times.
  EXPECT_LE(Wakes() - Before, 2);
  EXPECT_LE(Polls, 4);
}

TEST_F(WindowKeys, AnEndSignalEndsAnEventWaitAtOnce) {
  std::thread Sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(getpid(), SIGHUP);
  });
  const long long Before = Wakes();
  int Status = -1;
  for (int Wait = 0; Wait < 3 && !EndRequested(Status); ++Wait) FrontWaitForEvent();
  Sender.join();
  ASSERT_TRUE(EndRequested(Status));
  EXPECT_EQ(Status, 128 + SIGHUP);
  EXPECT_LE(Wakes() - Before, 2);
}

// One pass of an orbit loop: a change to the picture, then a poll.
std::string TracePass() {
  static int Pass;
  ++Pass;
  Line(100, 100, 100 + Pass % 200, 150, Pass % 15 + 1);
  return PollKey();
}

void TraceUntilAFrameIsShown() {
  for (const long long Before = Presents(); Presents() == Before;) TracePass();
}

TEST_F(WindowKeys, AKeysChangeIsShownAtThePollAfterItAndNotAtTheNextFrame) {
  TraceUntilAFrameIsShown();
  const Press C{SDL_SCANCODE_C, SDLK_c, 0, "c"};
  Push(C);
  Release(C);
  while (TracePass() != "c") {
  }
  const long long Before = Presents();
  ClearViewport();
  PollKey();
  EXPECT_EQ(Presents(), Before + 1);
}

TEST_F(WindowKeys, AHeldKeysRepeatIsTakenAfterTheFrameItCameIn) {
  const Press C{SDL_SCANCODE_C, SDLK_c, 0, "c"};
  Push(C);
  while (TracePass() != "c") {
  }
  TraceUntilAFrameIsShown();
  Push({SDL_SCANCODE_C, SDLK_c, 0, "c", true});
  const long long Before = Presents();
  while (TracePass() != "c") {
  }
  EXPECT_EQ(Presents(), Before + 1);
  Release(C);
  TakeEvents();
}

TEST_F(WindowKeys, WhileAKeyRepeatsTheFrameWaitSleepsThroughItsRepeatsYetTakesAFreshKey) {
  const Press C{SDL_SCANCODE_C, SDLK_c, 0, "c"};
  const Press Repeat{SDL_SCANCODE_C, SDLK_c, 0, "c", true};
  Push(C);
  Push(Repeat);
  for (int Taken = 0; Taken < 2;) Taken += TracePass() == "c";
  TraceUntilAFrameIsShown();
  // Repeats far faster than a desktop's, all through the frames that follow.
  std::atomic<bool> Done{false};
  std::thread Repeater([&Done, &Repeat] {
    while (!Done) {
      Push(Repeat);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const long long Before = Wakes(), Shown = Presents();
  while (Presents() < Shown + 5) TracePass();
  const long long Woken = Wakes() - Before;
  Push({SDL_SCANCODE_N, SDLK_n, 0, "n"});
  bool Fresh = false;
  for (const long long Now = Presents(); !Fresh && Presents() < Now + 3;)
    Fresh = TracePass() == "n";
  Done = true;
  Repeater.join();
  Release(C);
  TakeEvents();
  EXPECT_LE(Woken, 5 + 2) << "one wake-up a frame, not one a repeat";
  EXPECT_TRUE(Fresh) << "a key pressed afresh is taken by the second frame after it";
}

// The picture in the window: each window pixel shows the source pixel under it,
// the picture 4:3 and centred between black bars, whatever the window's size.
struct WindowSize {
  int Width, Height;
};

class WindowPicture : public WindowKeys, public ::testing::WithParamInterface<WindowSize> {};

// Shows what changed, then compares every window pixel; returns the wrong ones.
int WrongWindowPixels(SDL_Window* Window) {
  SDL_Event Wake{};
  Wake.type = SDL_USEREVENT;
  SDL_PushEvent(&Wake);
  TakeEvents();  // shows the picture, then takes the events
  SDL_Surface* Surface = SDL_GetWindowSurface(Window);
  if (!Surface || Surface->format->BytesPerPixel != 4) return -1;
  const bool Wide = Surface->w * 3 / 4 > Surface->h;
  const int Width = Wide ? Surface->h * 4 / 3 : Surface->w,
            Height = Wide ? Surface->h : Surface->w * 3 / 4;
  const int Left = (Surface->w - Width) / 2, Top = (Surface->h - Height) / 2;
  int Wrong = 0;
  for (int R = 0; R < Surface->h; ++R)
    for (int C = 0; C < Surface->w; ++C) {
      const bool Inside = C >= Left && C < Left + Width && R >= Top && R < Top + Height;
      const int Index =
          Inside ? Picture[(R - Top) * ScreenHeight / Height][(C - Left) * ScreenWidth / Width] : 0;
      const std::uint32_t Rgb = PaletteRgb[static_cast<std::size_t>(Index)];
      const Uint32 Expected =
          SDL_MapRGB(Surface->format, (Rgb >> 16) & 0xFF, (Rgb >> 8) & 0xFF, Rgb & 0xFF);
      const Uint32 Got = reinterpret_cast<const Uint32*>(
          static_cast<const Uint8*>(Surface->pixels) + R * Surface->pitch)[C];
      if (Got != Expected && ++Wrong <= 5)
        ADD_FAILURE() << "window pixel (" << C << ", " << R << ")";
    }
  return Wrong;
}

TEST_P(WindowPicture, EachWindowPixelShowsTheSourcePixelUnderIt) {
  SDL_Window* Window = SDL_GetWindowFromID(1);
  ASSERT_NE(Window, nullptr);
  SDL_SetWindowSize(Window, GetParam().Width, GetParam().Height);
  for (int Y = 0; Y < ScreenHeight; ++Y)
    for (int X = 0; X < ScreenWidth; ++X)
      PictureChange().Set(X, Y, static_cast<unsigned char>((X * 7 + Y * 3 + X / 5) % 16));
  MarkDirty(0, 0, ScreenWidth - 1, ScreenHeight - 1);
  EXPECT_EQ(WrongWindowPixels(Window), 0) << "the whole picture";
  // Any redraw that the new size still brings is done with.
  EXPECT_EQ(WrongWindowPixels(Window), 0) << "the whole picture, again";
  // Then a change of a few pixels, shown on its own.
  for (int Y = 30; Y <= 60; ++Y)
    for (int X = 45 + Y % 3; X <= 90; X += 4)
      PictureChange().Set(X, Y, static_cast<unsigned char>(15 - Picture[Y][X]));
  MarkDirty(45, 30, 90, 60);
  EXPECT_EQ(WrongWindowPixels(Window), 0) << "after a change";
  // And single pixels far apart, each in a tile and a word of its own, among
  // pixels that stay: only what changed is written to the window.
  for (int I = 0; I < 40; ++I) {
    const int X = 3 + I * 15, Y = 5 + I * 8;
    PictureChange().Set(X, Y, static_cast<unsigned char>(15 - Picture[Y][X]));
  }
  MarkDirty(0, 0, ScreenWidth - 1, ScreenHeight - 1);
  EXPECT_EQ(WrongWindowPixels(Window), 0) << "after changes of single pixels";
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowPicture,
    ::testing::Values(WindowSize{640, 480}, WindowSize{1280, 960}, WindowSize{1920, 1440},
                      WindowSize{2560, 1920}, WindowSize{1920, 1080}, WindowSize{1000, 700},
                      WindowSize{3000, 2250}, WindowSize{300, 1000}, WindowSize{161, 120}),
    [](const ::testing::TestParamInfo<WindowSize>& Info) {
      return std::to_string(Info.param.Width) + "x" + std::to_string(Info.param.Height);
    });

}  // namespace

namespace {

bool FullScreen() {
  return (SDL_GetWindowFlags(SDL_GetWindowFromID(1)) & SDL_WINDOW_FULLSCREEN) != 0;
}

TEST_F(WindowKeys, HoldingAltEnterTogglesFullScreenOnce) {
  const Press AltEnter{SDL_SCANCODE_RETURN, SDLK_RETURN, Alt};
  for (const bool Expected : {true, false}) {
    ASSERT_NE(FullScreen(), Expected);
    Push(AltEnter);
    for (int Repeat = 0; Repeat < 3; ++Repeat)
      Push({SDL_SCANCODE_RETURN, SDLK_RETURN, Alt, nullptr, true});
    Release(AltEnter);
    TakeEvents();
    EXPECT_EQ(FullScreen(), Expected) << "after a press and three repeats";
    EXPECT_EQ(KeysWaiting(), 0);
  }
}

// A program that draws without polling: Ctrl+Break reaches it through the pumps
// that the drawings make. The child process draws until the break takes over;
// a key typed after the break's pause then ends it. How soon the break came is
// written to a file for the parent.
double Since(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

TEST_F(WindowKeys, CtrlBreakReachesAProgramThatDrawsWithoutPolling) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string Path = ::testing::TempDir() + "break_delay";
  static std::string File;
  File = Path;
  static long long Drawings;
  static double Seconds;
  EXPECT_EXIT(
      {
        std::atexit([] {
          if (FILE* Out = std::fopen(File.c_str(), "w")) {
            std::fprintf(Out, "%lld %.6f\n", Drawings, Seconds);
            std::fclose(Out);
          }
        });
        std::thread([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(700));
          for (;; std::this_thread::sleep_for(std::chrono::milliseconds(50)))
            Push({SDL_SCANCODE_A, SDLK_a, 0, "a"});
        }).detach();
        Push({SDL_SCANCODE_PAUSE, SDLK_PAUSE, Ctrl});
        const auto Start = std::chrono::steady_clock::now();
        for (Drawings = 0; Seconds < 5; ++Drawings) {
          Line(10, 10, 10 + Drawings % 300, 200, Drawings % 15 + 1);
          Seconds = Since(Start);
        }
        std::_Exit(3);
      },
      ::testing::ExitedWithCode(0), "");
  std::FILE* In = std::fopen(Path.c_str(), "r");
  ASSERT_NE(In, nullptr);
  long long Count = 0;
  double Delay = 0;
  ASSERT_EQ(std::fscanf(In, "%lld %lf", &Count, &Delay), 2);
  std::fclose(In);
  std::remove(Path.c_str());
  std::printf("Ctrl+Break taken after %lld drawings, %.2f ms\n", Count, Delay * 1000);
  // Events are read at a pump at least every 2 ms: a machine busy elsewhere may
  // hold the program back, never for this long.
  EXPECT_LT(Delay, 0.25);
}

}  // namespace
