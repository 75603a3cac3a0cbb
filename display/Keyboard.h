#pragma once
// The keyboard as the services see it: the type-ahead buffer of 15 keys that the
// fronts' key presses fill, and the break, pause and end requests that the
// services act on before their next operation. What the fronts see of it
// (DeliverKey, RequestEnd, KeysWaiting, RequestPending, IsPaused) is in Front.h.
#include <string>

#include "Front.h"

constexpr int TypeAheadSize = 15;

bool TakeKey(std::string& Key);  // false when the buffer is empty
void ClearTypeAhead();

// RequestPending (Front.h) is any of these three; IsPaused is in Front.h.
bool TakeBreakRequest();
bool EndRequested(int& Status);

// The keyboard's part of ResetServices.
void ResetKeyboard();
