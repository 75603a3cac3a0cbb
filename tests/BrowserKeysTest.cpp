// Key presses as a browser reports them (event.code, event.key and the modifiers),
// through the web front's translation into the type-ahead buffer and the requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrowserKeys.h"
#include "Keyboard.h"
#include "Services.h"

namespace {

using Keys = std::vector<std::string>;

std::string Ext(unsigned char Code) { return std::string(1, '\0') + static_cast<char>(Code); }

enum Modifier { None = 0, Shift = 1, Ctrl = 2, Alt = 4, AltGraph = 8, Repeat = 16 };

struct Case {
  const char* Code;
  const char32_t* Key;
  int Modifiers;
  Keys Expected;
};

void Deliver(const char* Code, const char32_t* Key, int Modifiers = None) {
  DeliverBrowserKey({Code, Key, (Modifiers & Shift) != 0, (Modifiers & Ctrl) != 0,
                     (Modifiers & Alt) != 0, (Modifiers & AltGraph) != 0,
                     (Modifiers & Repeat) != 0});
}

Keys Buffered() {
  Keys Taken;
  for (std::string Key; TakeKey(Key);) Taken.push_back(Key);
  return Taken;
}

class BrowserKeys : public ::testing::Test {
 protected:
  void SetUp() override { ResetKeyboard(); }
};

TEST_F(BrowserKeys, DeliversWhatThePcKeyboardGives) {
  const Case Cases[] = {
      // Characters come from event.key as typed: Shift and Caps Lock are applied.
      {"KeyC", U"c", None, {"c"}},
      {"KeyC", U"C", Shift, {"C"}},
      {"KeyC", U"C", None, {"C"}},
      {"Space", U" ", None, {" "}},
      {"Digit2", U"\u00e9", None, {"\x82"}},           // French layout: code page 437 has it
      {"KeyE", U"\u20ac", AltGraph | Ctrl | Alt, {}},  // the euro sign has no place there
      {"KeyF", U"\u0430", None, {}},                   // nor has Cyrillic
      {"KeyQ", U"@", AltGraph | Ctrl | Alt, {"@"}},    // AltGr as some systems report it
      {"BracketLeft", U"Dead", None, {}},
      {"IntlRo", U"\\", None, {"\\"}},
      // Ctrl with a letter follows the layout's letter, else the key's place.
      {"KeyA", U"a", Ctrl, {"\x01"}},
      {"KeyZ", U"Z", Ctrl | Shift, {"\x1a"}},
      {"KeyQ", U"a", Ctrl, {"\x01"}},  // AZERTY
      {"KeyF", U"\u0430", Ctrl, {"\x06"}},
      {"KeyC", U"c", Ctrl, {"\x03"}},
      // The control keys and the extended keys come from event.code.
      {"Enter", U"Enter", None, {"\r"}},
      {"Enter", U"Enter", Ctrl, {"\n"}},
      {"NumpadEnter", U"Enter", None, {"\r"}},
      {"Backspace", U"Backspace", Ctrl, {"\x7f"}},
      {"Escape", U"Escape", None, {"\x1b"}},
      {"Tab", U"Tab", Shift, {Ext(0x0F)}},
      {"KeyN", U"n", Alt, {Ext(0x31)}},
      {"Digit0", U"0", Alt, {Ext(0x81)}},
      {"Digit2", U"2", Ctrl, {Ext(0x03)}},
      {"F1", U"F1", None, {Ext(0x3B)}},
      {"F10", U"F10", Shift, {Ext(0x5D)}},
      {"F12", U"F12", Alt, {Ext(0x8C)}},
      {"F13", U"F13", None, {}},
      {"ArrowLeft", U"ArrowLeft", Ctrl, {Ext(0x73)}},
      {"ArrowUp", U"ArrowUp", Ctrl, {}},
      {"ArrowLeft", U"ArrowLeft", Alt, {}},
      {"PageDown", U"PageDown", Shift, {}},
      // The keypad: what it types tells a digit from a navigation key.
      {"Numpad8", U"8", None, {"8"}},
      {"Numpad8", U"ArrowUp", None, {Ext(0x48)}},
      {"Numpad8", U"ArrowUp", Shift, {Ext(0x48)}},
      {"Numpad7", U"Home", Ctrl, {Ext(0x77)}},
      {"NumpadDecimal", U"Delete", None, {Ext(0x53)}},
      {"Numpad5", U"Clear", None, {}},
      {"NumpadAdd", U"+", None, {"+"}},
      // Keys that never reach the buffer, and codes nobody knows.
      {"ShiftLeft", U"Shift", Shift, {}},
      {"AltRight", U"AltGraph", None, {}},
      {"CapsLock", U"CapsLock", None, {}},
      {"", U"Unidentified", None, {}},
      {"Keya", U"", None, {}},
      {"F", U"", None, {}},
      {"F0", U"", None, {}},
  };
  for (const Case& C : Cases) {
    ResetKeyboard();
    Deliver(C.Code, C.Key, C.Modifiers);
    EXPECT_EQ(Buffered(), C.Expected) << C.Code << " with modifiers " << C.Modifiers;
    EXPECT_FALSE(IsPaused()) << C.Code;
    EXPECT_FALSE(TakeBreakRequest()) << C.Code;
  }
}

TEST_F(BrowserKeys, BreakAndPauseRequests) {
  Deliver("Pause", U"Pause", Ctrl);
  EXPECT_TRUE(TakeBreakRequest());
  Deliver("Pause", U"Cancel", Ctrl);
  EXPECT_TRUE(TakeBreakRequest());
  Deliver("", U"Cancel");  // Ctrl+Pause with no code at all
  EXPECT_TRUE(TakeBreakRequest());
  Deliver("ScrollLock", U"ScrollLock", Ctrl);
  EXPECT_TRUE(TakeBreakRequest());

  Deliver("NumLock", U"NumLock", Ctrl);
  EXPECT_TRUE(IsPaused());
  Deliver("NumLock", U"NumLock", Ctrl | Repeat);  // held down: still the one pause
  Deliver("ShiftLeft", U"Shift", Shift);
  EXPECT_TRUE(IsPaused());
  Deliver("BracketLeft", U"Dead");  // a press that types nothing yet still ends it
  EXPECT_FALSE(IsPaused());
  Deliver("Pause", U"Pause");
  EXPECT_TRUE(IsPaused());
  Deliver("KeyX", U"x");
  EXPECT_FALSE(IsPaused());
  EXPECT_EQ(Buffered(), Keys{});  // the key that ends a pause is discarded
}

// The whole keypad with Num Lock off, where the browser names each key by what it
// does: the navigation key's code alone, and with Ctrl where the poll reports that
// (WithCtrl 0: dropped).
TEST_F(BrowserKeys, KeypadWithNumLockOffIsTheNavigationKeys) {
  struct KeypadKey {
    const char* Code;
    const char32_t* Key;
    const char32_t* Digit;
    unsigned char Alone, WithCtrl;
  };
  const KeypadKey Keypad[] = {
      {"Numpad7", U"Home", U"7", 0x47, 0x77},       {"Numpad8", U"ArrowUp", U"8", 0x48, 0},
      {"Numpad9", U"PageUp", U"9", 0x49, 0x84},     {"Numpad4", U"ArrowLeft", U"4", 0x4B, 0x73},
      {"Numpad6", U"ArrowRight", U"6", 0x4D, 0x74}, {"Numpad1", U"End", U"1", 0x4F, 0x75},
      {"Numpad2", U"ArrowDown", U"2", 0x50, 0},     {"Numpad3", U"PageDown", U"3", 0x51, 0x76},
      {"Numpad0", U"Insert", U"0", 0x52, 0},        {"NumpadDecimal", U"Delete", U".", 0x53, 0},
  };
  for (const KeypadKey& K : Keypad) {
    SCOPED_TRACE(K.Code);
    Deliver(K.Code, K.Key);
    EXPECT_EQ(Buffered(), Keys{Ext(K.Alone)});
    Deliver(K.Code, K.Key, Ctrl);
    EXPECT_EQ(Buffered(), K.WithCtrl ? Keys{Ext(K.WithCtrl)} : Keys{}) << "with Ctrl";
    Deliver(K.Code, K.Key, Alt);
    EXPECT_EQ(Buffered(), Keys{}) << "with Alt";
    Deliver(K.Code, K.Key, Shift);  // Num Lock on, turned round by Shift
    EXPECT_EQ(Buffered(), Keys{Ext(K.Alone)}) << "with Shift";
    Deliver(K.Code, K.Digit);
    EXPECT_EQ(Buffered(), Keys{std::string(1, static_cast<char>(K.Digit[0]))}) << "Num Lock on";
  }
}

// Alt with each letter gives that letter key's scan code, counted along the rows of
// the keyboard, whatever the layout types; Alt with the digit row from 1 to = gives
// 78 to 83.
TEST_F(BrowserKeys, AltWithEveryLetterAndDigitIsItsScanCode) {
  const std::pair<const char*, unsigned char> LetterRows[] = {
      {"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}};
  for (const auto& [Row, First] : LetterRows)
    for (int I = 0; Row[I] != 0; ++I) {
      const std::string Code = std::string("Key") + Row[I];
      const std::u32string Typed(1, static_cast<char32_t>(Row[I] - 'A' + 'a'));
      const Keys Expected{Ext(static_cast<unsigned char>(First + I))};
      Deliver(Code.c_str(), Typed.c_str(), Alt);
      EXPECT_EQ(Buffered(), Expected) << "Alt+" << Row[I];
      Deliver(Code.c_str(), U"\u00e5", Alt);  // what another system's Alt types there
      EXPECT_EQ(Buffered(), Expected) << "Alt+" << Row[I] << " typing another letter";
    }
  const char* DigitRow[] = {"Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6",
                            "Digit7", "Digit8", "Digit9", "Digit0", "Minus",  "Equal"};
  const char32_t* DigitText[] = {U"1", U"2", U"3", U"4", U"5", U"6",
                                 U"7", U"8", U"9", U"0", U"-", U"="};
  for (int I = 0; I < 12; ++I) {
    Deliver(DigitRow[I], DigitText[I], Alt);
    EXPECT_EQ(Buffered(), Keys{Ext(static_cast<unsigned char>(0x78 + I))})
        << "Alt with " << DigitRow[I];
  }
}

// Insert, on its own key or on the keypad, is Ins: a key when not paused, and no
// end of a pause, which the next real key ends (and is discarded).
TEST_F(BrowserKeys, InsertIsInsAndDoesNotEndAPause) {
  Deliver("Insert", U"Insert");
  Deliver("Numpad0", U"Insert");
  EXPECT_EQ(Buffered(), (Keys{Ext(0x52), Ext(0x52)}));
  Deliver("Pause", U"Pause");
  ASSERT_TRUE(IsPaused());
  Deliver("Insert", U"Insert");
  Deliver("Numpad0", U"Insert");
  Deliver("Insert", U"Insert", Repeat);
  EXPECT_TRUE(IsPaused());
  Deliver("Delete", U"Delete");
  EXPECT_FALSE(IsPaused());
  EXPECT_EQ(Buffered(), Keys{});
}

TEST_F(BrowserKeys, AutoRepeatDeliversCopiesOfKeysOnly) {
  Deliver("KeyC", U"c");
  Deliver("KeyC", U"c", Repeat);
  Deliver("ArrowDown", U"ArrowDown", Repeat);
  EXPECT_EQ(Buffered(), (Keys{"c", "c", Ext(0x50)}));
  Deliver("Pause", U"Pause", Ctrl | Repeat);
  EXPECT_FALSE(TakeBreakRequest());
}

}  // namespace
