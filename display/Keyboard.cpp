// The type-ahead buffer and the requests that key presses make of the services.
#include "Keyboard.h"

#include "Front.h"

namespace {

constexpr unsigned char InsScanCode = 0x52;

// A key as the poll reports it: one character, or a 0 and a scan code.
struct BufferedKey {
  unsigned char Length;
  char Bytes[2];
};

BufferedKey TypeAhead[TypeAheadSize];
int First, Count;

bool BreakPending, Paused, EndPending;
int EndStatus;

void UpdateRequestPending() { RequestPending = BreakPending || Paused || EndPending; }

// A pause lasts until a real key: not a shift or lock key, not Ins, not another pause.
bool EndsPause(KeyKind Kind, unsigned char Code) {
  if (Kind == KeyKind::ShiftKey || Kind == KeyKind::Pause) return false;
  return !(Kind == KeyKind::Extended && Code == InsScanCode);
}

void Push(BufferedKey Key) {
  if (Count == TypeAheadSize) return;  // a full buffer loses the new key
  TypeAhead[(First + Count) % TypeAheadSize] = Key;
  ++Count;
}

}  // namespace

bool RequestPending;

void DeliverKey(KeyKind Kind, unsigned char Code) {
  if (Paused) {
    // The key that ends a pause is discarded; a break while paused only resumes.
    if (EndsPause(Kind, Code)) Paused = false;
  } else {
    switch (Kind) {
      case KeyKind::Character: Push({1, {static_cast<char>(Code), 0}}); break;
      case KeyKind::Extended: Push({2, {0, static_cast<char>(Code)}}); break;
      case KeyKind::Break: BreakPending = true; break;
      case KeyKind::Pause: Paused = true; break;
      case KeyKind::Dropped:
      case KeyKind::ShiftKey: break;
    }
  }
  UpdateRequestPending();
}

void RequestEnd(int Status) {
  if (!EndPending) EndStatus = Status;
  EndPending = true;
  UpdateRequestPending();
}

int KeysWaiting() { return Count; }

bool TakeKey(std::string& Key) {
  if (Count == 0) return false;
  const BufferedKey& Taken = TypeAhead[First];
  Key.assign(Taken.Bytes, Taken.Length);
  First = (First + 1) % TypeAheadSize;
  --Count;
  return true;
}

void ClearTypeAhead() { First = Count = 0; }

bool TakeBreakRequest() {
  const bool Was = BreakPending;
  BreakPending = false;
  UpdateRequestPending();
  return Was;
}

bool IsPaused() { return Paused; }

bool EndRequested(int& Status) {
  Status = EndStatus;
  return EndPending;
}

void ResetKeyboard() {
  ClearTypeAhead();
  BreakPending = Paused = EndPending = false;
  EndStatus = 0;
  UpdateRequestPending();
}
