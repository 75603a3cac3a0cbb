// The window front's keyboard: SDL's key and text events as the key presses of a
// PC keyboard.
#include <array>
#include <cstring>

#include "Front.h"
#include "KeyTranslate.h"
#include "Sdl.h"

namespace {

// SDL's scancodes are USB usage codes, by key position: runs of them map onto
// runs of PhysicalKey.
struct ScancodeRun {
  SDL_Scancode First;
  PhysicalKey Key;
  int Length;
};
using enum PhysicalKey;
constexpr ScancodeRun ScancodeRuns[] = {
    {SDL_SCANCODE_A, KeyA, 26},
    {SDL_SCANCODE_1, Digit1, 10},
    {SDL_SCANCODE_RETURN, Enter, 1},
    {SDL_SCANCODE_ESCAPE, Escape, 1},
    {SDL_SCANCODE_BACKSPACE, Backspace, 1},
    {SDL_SCANCODE_TAB, Tab, 1},
    {SDL_SCANCODE_SPACE, Space, 1},
    {SDL_SCANCODE_MINUS, Minus, 1},
    {SDL_SCANCODE_EQUALS, Equal, 1},
    {SDL_SCANCODE_LEFTBRACKET, BracketLeft, 1},
    {SDL_SCANCODE_RIGHTBRACKET, BracketRight, 1},
    {SDL_SCANCODE_BACKSLASH, Backslash, 1},
    {SDL_SCANCODE_NONUSHASH, Backslash, 1},
    {SDL_SCANCODE_SEMICOLON, Semicolon, 1},
    {SDL_SCANCODE_APOSTROPHE, Quote, 1},
    {SDL_SCANCODE_GRAVE, Backquote, 1},
    {SDL_SCANCODE_COMMA, Comma, 1},
    {SDL_SCANCODE_PERIOD, Period, 1},
    {SDL_SCANCODE_SLASH, Slash, 1},
    {SDL_SCANCODE_CAPSLOCK, CapsLock, 1},
    {SDL_SCANCODE_F1, F1, 12},
    {SDL_SCANCODE_PRINTSCREEN, PrintScreen, 1},
    {SDL_SCANCODE_SCROLLLOCK, ScrollLock, 1},
    {SDL_SCANCODE_PAUSE, Pause, 1},
    {SDL_SCANCODE_INSERT, Insert, 1},
    {SDL_SCANCODE_HOME, Home, 1},
    {SDL_SCANCODE_PAGEUP, PageUp, 1},
    {SDL_SCANCODE_DELETE, Delete, 1},
    {SDL_SCANCODE_END, End, 1},
    {SDL_SCANCODE_PAGEDOWN, PageDown, 1},
    {SDL_SCANCODE_RIGHT, ArrowRight, 1},
    {SDL_SCANCODE_LEFT, ArrowLeft, 1},
    {SDL_SCANCODE_DOWN, ArrowDown, 1},
    {SDL_SCANCODE_UP, ArrowUp, 1},
    {SDL_SCANCODE_NUMLOCKCLEAR, NumLock, 1},
    {SDL_SCANCODE_KP_DIVIDE, NumpadDivide, 1},
    {SDL_SCANCODE_KP_MULTIPLY, NumpadMultiply, 1},
    {SDL_SCANCODE_KP_MINUS, NumpadSubtract, 1},
    {SDL_SCANCODE_KP_PLUS, NumpadAdd, 1},
    {SDL_SCANCODE_KP_ENTER, NumpadEnter, 1},
    {SDL_SCANCODE_KP_1, Numpad1, 9},
    {SDL_SCANCODE_KP_0, Numpad0, 1},
    {SDL_SCANCODE_KP_PERIOD, NumpadDecimal, 1},
    {SDL_SCANCODE_NONUSBACKSLASH, IntlBackslash, 1},
    {SDL_SCANCODE_LCTRL, Control, 1},
    {SDL_SCANCODE_LSHIFT, Shift, 1},
    {SDL_SCANCODE_LALT, Alt, 1},
    {SDL_SCANCODE_LGUI, Meta, 1},
    {SDL_SCANCODE_RCTRL, Control, 1},
    {SDL_SCANCODE_RSHIFT, Shift, 1},
    {SDL_SCANCODE_RALT, Alt, 1},
    {SDL_SCANCODE_RGUI, Meta, 1},
    {SDL_SCANCODE_MODE, Shift, 1},  // AltGr: a shift key for the layout's third level
};

constexpr auto KeyOfScancode = [] {
  std::array<PhysicalKey, SDL_NUM_SCANCODES> Keys{};
  for (const ScancodeRun& Run : ScancodeRuns)
    for (int I = 0; I < Run.Length; ++I)
      Keys[static_cast<std::size_t>(Run.First + I)] =
          static_cast<PhysicalKey>(static_cast<int>(Run.Key) + I);
  return Keys;
}();

// SDL reports most key presses twice, as a key event and, when it types something,
// as text that follows it. A press that was reported from its key event (Alt+a,
// for one, also types "a") must not be reported again from its text.
bool SwallowText;

}  // namespace

void Sdl::OnKeyDown(const SDL_KeyboardEvent& Event) {
  const SDL_Keysym& Sym = Event.keysym;
  const auto Index = static_cast<std::size_t>(Sym.scancode);
  KeyPress Press{};
  Press.Key = Index < KeyOfScancode.size() ? KeyOfScancode[Index] : PhysicalKey::Other;
  if ((Sym.sym & SDLK_SCANCODE_MASK) == 0) Press.LayoutCharacter = static_cast<char32_t>(Sym.sym);
  Press.Shift = (Sym.mod & KMOD_SHIFT) != 0;
  Press.Ctrl = (Sym.mod & KMOD_CTRL) != 0;
  Press.Alt = (Sym.mod & KMOD_ALT) != 0;
  Press.NumLock = (Sym.mod & KMOD_NUM) != 0;

  SwallowText = true;
  if (Press.Alt && !Press.Ctrl && (Press.Key == Enter || Press.Key == NumpadEnter)) {
    if (!Event.repeat) Sdl::ToggleFullScreen();
    return;
  }
  const KeyOutcome Outcome = TranslateKey(Press);
  if (Outcome.FromText) {
    SwallowText = false;
    return;
  }
  if (Event.repeat && !RepeatsWhenHeld(Outcome.Kind)) return;
  DeliverKey(Outcome.Kind, Outcome.Code);
}

void Sdl::OnText(const char* Utf8) {
  if (SwallowText) {
    SwallowText = false;
    return;
  }
  // UTF-32LE, assembled byte by byte, is the same on every machine.
  char* Text = SDL_iconv_string("UTF-32LE", "UTF-8", Utf8, std::strlen(Utf8) + 1);
  if (!Text) return;
  const auto* Bytes = reinterpret_cast<const unsigned char*>(Text);
  for (;; Bytes += 4) {
    const char32_t Character =
        Bytes[0] | Bytes[1] << 8 | Bytes[2] << 16 | static_cast<char32_t>(Bytes[3]) << 24;
    if (Character == 0) break;
    const KeyOutcome Outcome = TranslateText(Character);
    DeliverKey(Outcome.Kind, Outcome.Code);
  }
  SDL_free(Text);
}

void Sdl::ForgetPress() { SwallowText = false; }
