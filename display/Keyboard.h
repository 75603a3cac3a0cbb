#pragma once
// The keyboard as the services see it: the type-ahead buffer of 15 keys that the
// fronts' key presses fill (DeliverKey, Front.h), and the break, pause and end
// requests that the services act on before their next operation.
#include <string>

constexpr int TypeAheadSize = 15;

int KeysWaiting();
bool TakeKey(std::string& Key);  // false when the buffer is empty
void ClearTypeAhead();

extern bool RequestPending;  // any of the three below
bool TakeBreakRequest();
bool IsPaused();
bool EndRequested(int& Status);

// The keyboard's part of ResetServices.
void ResetKeyboard();
