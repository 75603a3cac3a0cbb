#pragma once
// From a key press as any platform can describe it (which physical key, which
// modifiers, the Num Lock state) to what the PC keyboard would deliver for it.
// Nothing here knows a windowing library: each front maps its own key codes to
// PhysicalKey and hands typed text to TranslateText.
#include "Front.h"

// The keys by their position on a US PC keyboard, whatever the layout prints on them.
// clang-format off
enum class PhysicalKey : unsigned char {
  Other,  // a key the PC keyboard does not have; it may still type a character
  KeyA, KeyB, KeyC, KeyD, KeyE, KeyF, KeyG, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM,
  KeyN, KeyO, KeyP, KeyQ, KeyR, KeyS, KeyT, KeyU, KeyV, KeyW, KeyX, KeyY, KeyZ,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
  Minus, Equal, BracketLeft, BracketRight, Backslash, Semicolon, Quote, Backquote,
  Comma, Period, Slash, IntlBackslash, Space,
  Enter, Escape, Backspace, Tab,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Insert, Delete, Home, End, PageUp, PageDown, ArrowUp, ArrowDown, ArrowLeft, ArrowRight,
  Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8,
  Numpad9, NumpadDecimal, NumpadDivide, NumpadMultiply, NumpadSubtract, NumpadAdd,
  NumpadEnter,
  NumLock, CapsLock, ScrollLock, Pause, PrintScreen,
  Shift, Control, Alt, Meta,
  Count
};
// clang-format on

struct KeyPress {
  PhysicalKey Key;
  // The character the key types unshifted in the desktop's layout, 0 when unknown:
  // Ctrl+letter follows the layout, so Ctrl+Z is 1A on any layout that has a Z.
  char32_t LayoutCharacter;
  bool Shift, Ctrl, Alt;  // Alt is the left or right Alt, never AltGr
  bool NumLock;
};

struct KeyOutcome {
  KeyKind Kind;
  unsigned char Code;
  // The key's character comes with the typed text that follows the press, which
  // has the layout, Shift and Caps Lock applied: nothing is to be delivered for
  // the press itself. When false, any text that follows the press is not a key.
  bool FromText;
};

KeyOutcome TranslateKey(const KeyPress& Press);
// Whether a held key's auto-repeat is delivered: holding a request key or a shift
// key makes one request, not a stream of them.
bool RepeatsWhenHeld(KeyKind Kind);
// One character of typed text: its code page 437 byte, or Dropped.
KeyOutcome TranslateText(char32_t Character);
