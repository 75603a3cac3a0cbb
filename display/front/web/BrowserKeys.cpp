#include "BrowserKeys.h"

#include "Front.h"
#include "KeyTranslate.h"

namespace {

using enum PhysicalKey;

// The codes of the keys that are not in a numbered run (letters, digits, F-keys,
// keypad digits), with the two of each modifier as one key.
struct NamedKey {
  std::string_view Code;
  PhysicalKey Key;
};
// clang-format off
constexpr NamedKey NamedKeys[] = {
    {"Minus", Minus}, {"Equal", Equal}, {"BracketLeft", BracketLeft},
    {"BracketRight", BracketRight}, {"Backslash", Backslash}, {"Semicolon", Semicolon},
    {"Quote", Quote}, {"Backquote", Backquote}, {"Comma", Comma}, {"Period", Period},
    {"Slash", Slash}, {"IntlBackslash", IntlBackslash}, {"Space", Space},
    {"Enter", Enter}, {"Escape", Escape}, {"Backspace", Backspace}, {"Tab", Tab},
    {"Insert", Insert}, {"Delete", Delete}, {"Home", Home}, {"End", End},
    {"PageUp", PageUp}, {"PageDown", PageDown}, {"ArrowUp", ArrowUp},
    {"ArrowDown", ArrowDown}, {"ArrowLeft", ArrowLeft}, {"ArrowRight", ArrowRight},
    {"NumpadDecimal", NumpadDecimal}, {"NumpadDivide", NumpadDivide},
    {"NumpadMultiply", NumpadMultiply}, {"NumpadSubtract", NumpadSubtract},
    {"NumpadAdd", NumpadAdd}, {"NumpadEnter", NumpadEnter},
    {"NumLock", NumLock}, {"CapsLock", CapsLock}, {"ScrollLock", ScrollLock},
    {"Pause", Pause}, {"PrintScreen", PrintScreen},
    {"ShiftLeft", Shift}, {"ShiftRight", Shift},
    {"ControlLeft", Control}, {"ControlRight", Control},
    {"AltLeft", Alt}, {"AltRight", Alt},
    {"MetaLeft", Meta}, {"MetaRight", Meta}, {"OSLeft", Meta}, {"OSRight", Meta},
};
// clang-format on

PhysicalKey Nth(PhysicalKey First, int Offset) {
  return static_cast<PhysicalKey>(static_cast<int>(First) + Offset);
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

PhysicalKey KeyOfCode(std::string_view Code) {
  if (Code.size() == 4 && Code.starts_with("Key") && Code[3] >= 'A' && Code[3] <= 'Z')
    return Nth(KeyA, Code[3] - 'A');
  if (Code.size() == 6 && Code.starts_with("Digit") && IsDigit(Code[5]))
    return Code[5] == '0' ? Digit0 : Nth(Digit1, Code[5] - '1');
  if (Code.size() == 7 && Code.starts_with("Numpad") && IsDigit(Code[6]))
    return Nth(Numpad0, Code[6] - '0');
  if ((Code.size() == 2 || Code.size() == 3) && Code[0] == 'F' && IsDigit(Code[1]) &&
      Code[1] != '0') {
    int Number = Code[1] - '0';
    if (Code.size() == 3) {
      if (!IsDigit(Code[2])) return Other;
      Number = Number * 10 + (Code[2] - '0');
    }
    return Number <= 12 ? Nth(F1, Number - 1) : Other;
  }
  for (const NamedKey& Named : NamedKeys)
    if (Named.Code == Code) return Named.Key;
  return Other;
}

bool IsKeypadDigit(PhysicalKey Key) {
  return (Key >= Numpad0 && Key <= Numpad9) || Key == NumpadDecimal;
}

// A key's name ("Enter", "Dead", "F1") is a word of ASCII letters and digits and
// types nothing; any other event.key is the text the key types.
bool IsKeyName(std::u32string_view Key) {
  if (Key.size() < 2) return false;
  for (char32_t C : Key)
    if (!((C >= U'A' && C <= U'Z') || (C >= U'a' && C <= U'z') || (C >= U'0' && C <= U'9')))
      return false;
  return true;
}

}  // namespace

void DeliverBrowserKey(const BrowserKey& Event) {
  KeyPress Press{};
  Press.Key = KeyOfCode(Event.Code);
  Press.Shift = Event.Shift;
  Press.Ctrl = Event.Ctrl && !Event.AltGraph;
  Press.Alt = Event.Alt && !Event.AltGraph;
  // Ctrl+Pause comes as the key "Cancel" on some systems, not always with its code.
  if (Event.Key == U"Cancel" || Event.Key == U"Pause") {
    Press.Key = Pause;
    Press.Ctrl = Press.Ctrl || Event.Key == U"Cancel";
  }
  const std::u32string_view Text = IsKeyName(Event.Key) ? std::u32string_view() : Event.Key;
  if (Text.size() == 1) Press.LayoutCharacter = Text[0];
  // Whether a keypad key types its digit says more surely than the Num Lock state,
  // which some systems do not report, whether it is a digit or a navigation key.
  if (IsKeypadDigit(Press.Key)) Press.NumLock = (Text.size() == 1) != Press.Shift;

  const KeyOutcome Outcome = TranslateKey(Press);
  if (Outcome.FromText) {
    // A dead key or an input method's key types nothing yet; it still ends a pause.
    if (Text.empty()) DeliverKey(KeyKind::Dropped);
    for (char32_t Character : Text) {
      const KeyOutcome Typed = TranslateText(Character);
      DeliverKey(Typed.Kind, Typed.Code);
    }
    return;
  }
  if (Event.Repeat && !RepeatsWhenHeld(Outcome.Kind)) return;
  DeliverKey(Outcome.Kind, Outcome.Code);
}
