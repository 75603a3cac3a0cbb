#pragma once
// From a browser's keydown to what the PC keyboard would deliver for it. Knows
// nothing of the browser itself: the web front hands over the event's fields.
#include <string_view>

// One keydown as the browser reports it.
struct BrowserKey {
  std::string_view Code;    // event.code: which key, by its place on a US keyboard
  std::u32string_view Key;  // event.key: the text it types, or the key's name ("Enter")
  bool Shift, Ctrl, Alt;
  // AltGr is held: the Ctrl and Alt that some systems report with it choose the
  // layout's third level and are not modifiers of their own.
  bool AltGraph;
  bool Repeat;  // a copy from the keyboard's auto-repeat
};

// Hands the key press, or the characters it types, to the services (DeliverKey).
void DeliverBrowserKey(const BrowserKey& Event);
