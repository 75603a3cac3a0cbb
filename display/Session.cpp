// The life of the program as the services see it: start, the checks between
// operations, break, pause, faults, the key poll and the end.
#include "Display.h"
#include "Front.h"
#include "Keyboard.h"
#include "Picture.h"
#include "Services.h"
#include "Walks.h"

namespace {

// The front reads its events every so many operations; between them the check
// is a counter and a flag.
constexpr int OperationsPerPump = 256;
int PumpCountdown = OperationsPerPump;
// Counted so that a poll can tell whether anything but polls came since the last.
long long Operations;
long long OperationsAtPoll;
bool Ending;  // in the break or fault ending: no further requests are acted on

constexpr int BreakPauseMilliseconds = 500;

constexpr PixelRect WholeScreen = {0, 0, ScreenWidth - 1, ScreenHeight - 1};

void EndIfRequested() {
  int Status = 0;
  if (EndRequested(Status)) EndWithStatus(Status);
}

void WaitWhilePaused() {
  while (IsPaused()) {
    FrontWaitForEvent();
    EndIfRequested();
  }
}

// The common end of a break and a fault: the prompt, a short pause, one key.
[[noreturn]] void HitAnyKeyAndEnd() {
  NewLine();
  PrintText("Hit any key to return to system");
  FrontSleep(BreakPauseMilliseconds);
  EndIfRequested();
  ClearTypeAhead();
  TakeBreakRequest();
  while (KeysWaiting() == 0 && !TakeBreakRequest()) {
    FrontWaitForEvent();
    EndIfRequested();
  }
  EndWithStatus(0);
}

[[noreturn]] void Break() {
  Ending = true;
  ClearTypeAhead();
  SetMessageColour();
  PrintText("*Break*");
  HitAnyKeyAndEnd();
}

void ActOnRequests() {
  EndIfRequested();
  if (Ending) return;
  WaitWhilePaused();
  if (TakeBreakRequest()) Break();
}

}  // namespace

void BeforeOperation() {
  ++Operations;
  if (--PumpCountdown <= 0) {
    PumpCountdown = OperationsPerPump;
    FrontPump();
  }
  if (RequestPending) ActOnRequests();
}

void PumpAfterOperations(int Count) { PumpCountdown = Count < 1 ? 1 : Count; }

void Fault() {
  Ending = true;
  ClearTypeAhead();
  SetMessageColour();
  if (CursorColumn() != 1) NewLine();
  PrintText("Illegal function call");
  HitAnyKeyAndEnd();
}

void EndWithStatus(int Status) {
  FrontClose();
  FrontExit(Status);
}

void ResetServices() {
  FillRect(WholeScreen, 0);
  TakeDirty();
  ResetGraphics();
  ResetText();
  ResetKeyboard();
  PumpCountdown = OperationsPerPump;
  Operations = OperationsAtPoll = 0;
  Ending = false;
}

void ClearTextScreen() {
  BeforeOperation();
  FrontClearTextScreen();
}

void SetGraphicsMode() {
  BeforeOperation();
  FrontOpen();
  FillRect(WholeScreen, 0);
  MarkDirty(WholeScreen);
  ResetGraphics();
  ResetText();
}

std::string PollKey() {
  BeforeOperation();
  // Only polls since the last one: the program is waiting for a key.
  const bool Idle = Operations - OperationsAtPoll == 1;
  OperationsAtPoll = Operations;
  FrontPolled(Idle);
  if (RequestPending) ActOnRequests();
  std::string Key;
  TakeKey(Key);
  return Key;
}

void EndProgram() {
  BeforeOperation();
  EndWithStatus(0);
}
