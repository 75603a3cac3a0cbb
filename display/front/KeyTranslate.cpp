#include "KeyTranslate.h"

#include <array>

#include "Cp437.h"

namespace {

constexpr KeyOutcome Typed{KeyKind::Dropped, 0, true};
constexpr KeyOutcome Drop{KeyKind::Dropped, 0, false};
constexpr KeyOutcome Lock{KeyKind::ShiftKey, 0, false};
constexpr KeyOutcome BreakKey{KeyKind::Break, 0, false};
constexpr KeyOutcome PauseKey{KeyKind::Pause, 0, false};
constexpr KeyOutcome C(unsigned char Code) { return {KeyKind::Character, Code, false}; }
constexpr KeyOutcome E(unsigned char Code) { return {KeyKind::Extended, Code, false}; }

// What each key gives alone and with each modifier. When several modifiers are
// held, Alt counts before Ctrl and Ctrl before Shift, as on the PC.
struct KeyRow {
  PhysicalKey Key;
  KeyOutcome Alone, Shift, Ctrl, Alt;
};

using enum PhysicalKey;

// clang-format off
constexpr KeyRow Rows[] = {
    {Other, Typed, Typed, Drop, Drop},
    // Letters: Ctrl gives the control character, Alt the letter key's scan code.
    {KeyA, Typed, Typed, C(0x01), E(0x1E)}, {KeyB, Typed, Typed, C(0x02), E(0x30)},
    {KeyC, Typed, Typed, C(0x03), E(0x2E)}, {KeyD, Typed, Typed, C(0x04), E(0x20)},
    {KeyE, Typed, Typed, C(0x05), E(0x12)}, {KeyF, Typed, Typed, C(0x06), E(0x21)},
    {KeyG, Typed, Typed, C(0x07), E(0x22)}, {KeyH, Typed, Typed, C(0x08), E(0x23)},
    {KeyI, Typed, Typed, C(0x09), E(0x17)}, {KeyJ, Typed, Typed, C(0x0A), E(0x24)},
    {KeyK, Typed, Typed, C(0x0B), E(0x25)}, {KeyL, Typed, Typed, C(0x0C), E(0x26)},
    {KeyM, Typed, Typed, C(0x0D), E(0x32)}, {KeyN, Typed, Typed, C(0x0E), E(0x31)},
    {KeyO, Typed, Typed, C(0x0F), E(0x18)}, {KeyP, Typed, Typed, C(0x10), E(0x19)},
    {KeyQ, Typed, Typed, C(0x11), E(0x10)}, {KeyR, Typed, Typed, C(0x12), E(0x13)},
    {KeyS, Typed, Typed, C(0x13), E(0x1F)}, {KeyT, Typed, Typed, C(0x14), E(0x14)},
    {KeyU, Typed, Typed, C(0x15), E(0x16)}, {KeyV, Typed, Typed, C(0x16), E(0x2F)},
    {KeyW, Typed, Typed, C(0x17), E(0x11)}, {KeyX, Typed, Typed, C(0x18), E(0x2D)},
    {KeyY, Typed, Typed, C(0x19), E(0x15)}, {KeyZ, Typed, Typed, C(0x1A), E(0x2C)},
    // The digit row: Ctrl+2 is an extended key, Ctrl+6 a control character.
    {Digit1, Typed, Typed, Drop, E(0x78)}, {Digit2, Typed, Typed, E(0x03), E(0x79)},
    {Digit3, Typed, Typed, Drop, E(0x7A)}, {Digit4, Typed, Typed, Drop, E(0x7B)},
    {Digit5, Typed, Typed, Drop, E(0x7C)}, {Digit6, Typed, Typed, C(0x1E), E(0x7D)},
    {Digit7, Typed, Typed, Drop, E(0x7E)}, {Digit8, Typed, Typed, Drop, E(0x7F)},
    {Digit9, Typed, Typed, Drop, E(0x80)}, {Digit0, Typed, Typed, Drop, E(0x81)},
    {Minus, Typed, Typed, C(0x1F), E(0x82)}, {Equal, Typed, Typed, Drop, E(0x83)},
    {BracketLeft, Typed, Typed, C(0x1B), Drop}, {BracketRight, Typed, Typed, C(0x1D), Drop},
    {Backslash, Typed, Typed, C(0x1C), Drop}, {Semicolon, Typed, Typed, Drop, Drop},
    {Quote, Typed, Typed, Drop, Drop}, {Backquote, Typed, Typed, Drop, Drop},
    {Comma, Typed, Typed, Drop, Drop}, {Period, Typed, Typed, Drop, Drop},
    {Slash, Typed, Typed, Drop, Drop}, {IntlBackslash, Typed, Typed, Drop, Drop},
    {Space, Typed, Typed, Drop, Drop},
    // The control keys type no text, so their characters come from the key itself.
    {Enter, C(0x0D), C(0x0D), C(0x0A), Drop},
    {Escape, C(0x1B), C(0x1B), Drop, Drop},
    {Backspace, C(0x08), C(0x08), C(0x7F), Drop},
    {Tab, C(0x09), E(0x0F), Drop, Drop},
    {F1, E(0x3B), E(0x54), E(0x5E), E(0x68)}, {F2, E(0x3C), E(0x55), E(0x5F), E(0x69)},
    {F3, E(0x3D), E(0x56), E(0x60), E(0x6A)}, {F4, E(0x3E), E(0x57), E(0x61), E(0x6B)},
    {F5, E(0x3F), E(0x58), E(0x62), E(0x6C)}, {F6, E(0x40), E(0x59), E(0x63), E(0x6D)},
    {F7, E(0x41), E(0x5A), E(0x64), E(0x6E)}, {F8, E(0x42), E(0x5B), E(0x65), E(0x6F)},
    {F9, E(0x43), E(0x5C), E(0x66), E(0x70)}, {F10, E(0x44), E(0x5D), E(0x67), E(0x71)},
    {F11, E(0x85), E(0x87), E(0x89), E(0x8B)}, {F12, E(0x86), E(0x88), E(0x8A), E(0x8C)},
    // The navigation keys are reported alone and with Ctrl only: with Shift or Alt
    // the poll drops them.
    {Insert, E(0x52), Drop, Drop, Drop}, {Delete, E(0x53), Drop, Drop, Drop},
    {Home, E(0x47), Drop, E(0x77), Drop}, {End, E(0x4F), Drop, E(0x75), Drop},
    {PageUp, E(0x49), Drop, E(0x84), Drop}, {PageDown, E(0x51), Drop, E(0x76), Drop},
    {ArrowUp, E(0x48), Drop, Drop, Drop}, {ArrowDown, E(0x50), Drop, Drop, Drop},
    {ArrowLeft, E(0x4B), Drop, E(0x73), Drop}, {ArrowRight, E(0x4D), Drop, E(0x74), Drop},
    // The keypad's digits as they are with Num Lock on; see NumpadNavigation.
    {Numpad0, C('0'), C('0'), Drop, Drop}, {Numpad1, C('1'), C('1'), Drop, Drop},
    {Numpad2, C('2'), C('2'), Drop, Drop}, {Numpad3, C('3'), C('3'), Drop, Drop},
    {Numpad4, C('4'), C('4'), Drop, Drop}, {Numpad5, C('5'), C('5'), Drop, Drop},
    {Numpad6, C('6'), C('6'), Drop, Drop}, {Numpad7, C('7'), C('7'), Drop, Drop},
    {Numpad8, C('8'), C('8'), Drop, Drop}, {Numpad9, C('9'), C('9'), Drop, Drop},
    {NumpadDecimal, C('.'), C('.'), Drop, Drop},
    {NumpadDivide, C('/'), C('/'), Drop, Drop}, {NumpadMultiply, C('*'), C('*'), Drop, Drop},
    {NumpadSubtract, C('-'), C('-'), Drop, Drop}, {NumpadAdd, C('+'), C('+'), Drop, Drop},
    {NumpadEnter, C(0x0D), C(0x0D), C(0x0A), Drop},
    // Ctrl+Scroll Lock is what some keyboards send for Ctrl+Break.
    {NumLock, Lock, Lock, PauseKey, Lock}, {CapsLock, Lock, Lock, Lock, Lock},
    {ScrollLock, Lock, Lock, BreakKey, Lock}, {Pause, PauseKey, PauseKey, BreakKey, PauseKey},
    {PrintScreen, Drop, Drop, Drop, Drop},
    {Shift, Lock, Lock, Lock, Lock}, {Control, Lock, Lock, Lock, Lock},
    {Alt, Lock, Lock, Lock, Lock}, {Meta, Lock, Lock, Lock, Lock},
};
// clang-format on

constexpr int KeyCount = static_cast<int>(PhysicalKey::Count);
static_assert(std::size(Rows) == KeyCount, "one row for every key");

constexpr bool RowsInKeyOrder() {
  for (int I = 0; I < KeyCount; ++I)
    if (static_cast<int>(Rows[I].Key) != I) return false;
  return true;
}
static_assert(RowsInKeyOrder(), "the rows are indexed by the key");

// With Num Lock off (or on, with Shift) the keypad is the navigation keys.
struct NumpadPair {
  PhysicalKey Digit, Navigation;
};
// clang-format off
constexpr NumpadPair NumpadNavigation[] = {
    {Numpad0, Insert}, {Numpad1, End},       {Numpad2, ArrowDown}, {Numpad3, PageDown},
    {Numpad4, ArrowLeft}, {Numpad5, Other},  {Numpad6, ArrowRight}, {Numpad7, Home},
    {Numpad8, ArrowUp}, {Numpad9, PageUp},   {NumpadDecimal, Delete},
};
// clang-format on

const KeyOutcome& Column(const KeyRow& Row, bool Shift, bool Ctrl, bool Alt) {
  if (Alt) return Row.Alt;
  if (Ctrl) return Row.Ctrl;
  if (Shift) return Row.Shift;
  return Row.Alone;
}

}  // namespace

KeyOutcome TranslateKey(const KeyPress& Press) {
  for (const NumpadPair& Pair : NumpadNavigation) {
    if (Pair.Digit != Press.Key || Press.NumLock != Press.Shift) continue;
    // The keypad 5 has no navigation key; it gives nothing, not a typed character.
    if (Pair.Navigation == Other) return Drop;
    return Column(Rows[static_cast<int>(Pair.Navigation)], false, Press.Ctrl, Press.Alt);
  }
  char32_t Letter = Press.LayoutCharacter | 0x20;
  if (Press.Ctrl && !Press.Alt && Letter >= U'a' && Letter <= U'z')
    return C(static_cast<unsigned char>(Letter - U'a' + 1));
  int Index = static_cast<int>(Press.Key);
  if (Index < 0 || Index >= KeyCount) Index = 0;
  return Column(Rows[Index], Press.Shift, Press.Ctrl, Press.Alt);
}

KeyOutcome TranslateText(char32_t Character) {
  int Byte = UnicodeToCp437(Character);
  // Byte 0 would read as the start of an extended key.
  if (Byte <= 0) return Drop;
  return C(static_cast<unsigned char>(Byte));
}

bool RepeatsWhenHeld(KeyKind Kind) {
  return Kind != KeyKind::Break && Kind != KeyKind::Pause && Kind != KeyKind::ShiftKey;
}
