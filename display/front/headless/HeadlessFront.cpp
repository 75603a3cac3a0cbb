// The headless front: no window, no pacing; key presses and requests come from a
// script that the test writes, counted in key polls.
#include <utility>

#include "Front.h"
#include "Headless.h"

namespace {

// Thrown by FrontExit to unwind the program back into RunHeadless.
struct ProgramEnded {
  int Status;
  bool RanOut;
};

std::vector<ScriptStep> Script;
size_t NextStep;
long long NextAt;  // the poll at which the next step is due
long long Polls;
long long IdleLimit;
bool Closed;
std::function<void()> LaterCall;  // waiting for the pump that PumpAfterOperations asked for

void DeliverKeyString(const std::string& Key) {
  if (Key.size() == 2 && Key[0] == '\0')
    DeliverKey(KeyKind::Extended, static_cast<unsigned char>(Key[1]));
  else if (Key.size() == 1)
    DeliverKey(KeyKind::Character, static_cast<unsigned char>(Key[0]));
  else
    DeliverKey(KeyKind::Dropped);
}

void RunStep(const ScriptStep& Step) {
  switch (Step.What) {
    case ScriptStep::Action::Keys:
    case ScriptStep::Action::KeysInSleep:
      for (const std::string& Key : Step.Keys) DeliverKeyString(Key);
      break;
    case ScriptStep::Action::Break: DeliverKey(KeyKind::Break); break;
    case ScriptStep::Action::Pause: DeliverKey(KeyKind::Pause); break;
    case ScriptStep::Action::Close: RequestEnd(0); break;
    case ScriptStep::Action::Call: Step.Call(); break;
    case ScriptStep::Action::CallLater:
      LaterCall = Step.Call;
      PumpAfterOperations(Step.Operations);
      break;
    case ScriptStep::Action::Stop: throw ProgramEnded{-1, false};
  }
}

void Advance() {
  const ScriptStep& Step = Script[NextStep++];
  if (NextStep < Script.size()) NextAt += Script[NextStep].After;
  RunStep(Step);
}

// The next step waits for a sleep, not for a poll.
bool SleepStepNext() {
  return NextStep < Script.size() && Script[NextStep].What == ScriptStep::Action::KeysInSleep;
}

ScriptStep Make(long long Polls, ScriptStep::Action What) { return {Polls, What, {}, {}}; }

}  // namespace

ScriptStep AfterPolls(long long Polls, std::vector<std::string> Keys) {
  ScriptStep Step = Make(Polls, ScriptStep::Action::Keys);
  Step.Keys = std::move(Keys);
  return Step;
}
ScriptStep KeysInSleep(long long Polls, std::vector<std::string> Keys) {
  ScriptStep Step = Make(Polls, ScriptStep::Action::KeysInSleep);
  Step.Keys = std::move(Keys);
  return Step;
}
ScriptStep BreakAfter(long long Polls) { return Make(Polls, ScriptStep::Action::Break); }
ScriptStep PauseAfter(long long Polls) { return Make(Polls, ScriptStep::Action::Pause); }
ScriptStep CloseAfter(long long Polls) { return Make(Polls, ScriptStep::Action::Close); }
ScriptStep StopAfter(long long Polls) { return Make(Polls, ScriptStep::Action::Stop); }
ScriptStep CallAfter(long long Polls, std::function<void()> Call) {
  ScriptStep Step = Make(Polls, ScriptStep::Action::Call);
  Step.Call = std::move(Call);
  return Step;
}
ScriptStep CallAfterOperations(long long Polls, int Operations, std::function<void()> Call) {
  ScriptStep Step = Make(Polls, ScriptStep::Action::CallLater);
  Step.Call = std::move(Call);
  Step.Operations = Operations;
  return Step;
}

HeadlessResult RunHeadless(void (*Entry)(), std::vector<ScriptStep> NewScript, long long Limit) {
  Script = std::move(NewScript);
  NextStep = 0;
  NextAt = Script.empty() ? 0 : Script[0].After;
  Polls = 0;
  IdleLimit = Limit;
  Closed = false;
  LaterCall = nullptr;
  ResetServices();
  HeadlessResult Result{};
  try {
    Entry();
    Result.Status = -1;  // the entry returned instead of ending the program
  } catch (const ProgramEnded& Ended) {
    Result.Status = Ended.Status;
    Result.ScriptRanOut = Ended.RanOut;
  }
  Result.Polls = Polls;
  Result.TextScreenClosed = Closed;
  return Result;
}

long long HeadlessPolls() { return Polls; }

void FrontClearTextScreen() {}
void FrontOpen() {}
void FrontClose() { Closed = true; }
void FrontPump() {
  if (!LaterCall) return;
  const std::function<void()> Call = std::move(LaterCall);
  LaterCall = nullptr;
  Call();
}
void FrontSleep(int) {
  if (SleepStepNext() && Polls >= NextAt) Advance();
}
void FrontPrinted(int, std::string_view) {}

void FrontPolled(bool) {
  ++Polls;
  while (NextStep < Script.size() && Polls >= NextAt && !SleepStepNext()) Advance();
  const bool NothingDue = NextStep == Script.size() || SleepStepNext();
  if (NothingDue && Polls > NextAt + IdleLimit) throw ProgramEnded{-1, true};
}

// Nothing happens in a wait until the next event: deliver it at once.
void FrontWaitForEvent() {
  if (NextStep == Script.size()) throw ProgramEnded{-1, true};
  NextAt = Polls;
  Advance();
}

void FrontExit(int Status) { throw ProgramEnded{Status, false}; }
