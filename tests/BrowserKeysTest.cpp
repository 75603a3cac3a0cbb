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
  DeliverBrowserKey({Code, Key, (Modifiers & Shift) != 0, (Modifiers & Ctrl) != 0, (Modifiers & Alt) != 0,
                     (Modifiers & AltGraph) != 0, (Modifiers & Repeat) != 0});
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
      {"Digit2", U"\u00e9", None, {"\x82"}},  // French layout: code page 437 has it
      {"KeyE", U"\u20ac", AltGraph | Ctrl | Alt, {}},  // the euro sign has no place there
      {"KeyF", U"\u0430", None, {}},  // nor has Cyrillic
      {"KeyQ", U"@", AltGraph | Ctrl | Alt, {"@"}},  // AltGr as some systems report it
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

TEST_F(BrowserKeys, AutoRepeatDeliversCopiesOfKeysOnly) {
  Deliver("KeyC", U"c");
  Deliver("KeyC", U"c", Repeat);
  Deliver("ArrowDown", U"ArrowDown", Repeat);
  EXPECT_EQ(Buffered(), (Keys{"c", "c", Ext(0x50)}));
  Deliver("Pause", U"Pause", Ctrl | Repeat);
  EXPECT_FALSE(TakeBreakRequest());
}

}  // namespace
