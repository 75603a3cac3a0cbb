#pragma once
// The keyboard as the services see it: a front reports each key press here, already
// translated to what the PC keyboard delivers; the type-ahead buffer holds 15 keys.
#include <string>

enum class KeyKind : unsigned char {
  Character,  // Code: the code page 437 character
  Extended,   // Code: the scan code, reported after a 0
  Dropped,    // a press the poll does not report (it still ends a pause)
  Break,      // Ctrl+Break
  Pause,      // Ctrl+Num Lock, or Pause alone
  ShiftKey,   // Shift, Ctrl, Alt or a lock key alone: never a key of its own
};

constexpr int TypeAheadSize = 15;
constexpr unsigned char InsScanCode = 0x52;

void DeliverKey(KeyKind Kind, unsigned char Code = 0);
// The window was closed, or a signal came: the program ends at its next step.
void RequestEnd(int Status);

// For the services themselves.
int KeysWaiting();
bool TakeKey(std::string& Key);  // false when the buffer is empty
void ClearTypeAhead();
