#pragma once
// The headless front: the real services with no window and no pacing, driven by a
// script of what happens at which key poll. Tests run the real program through it.
#include <functional>
#include <string>
#include <vector>

struct ScriptStep {
  enum class Action { Keys, KeysInSleep, Break, Pause, Close, Call, CallLater, Stop };
  long long After;  // key polls after the previous step (for the first: from the start)
  Action What;
  std::vector<std::string> Keys;  // Keys, KeysInSleep: each a key string as PollKey returns it
  std::function<void()> Call;     // Call, CallLater: the test may read the picture here
  int Operations = 0;             // CallLater: how many service operations later
};

ScriptStep AfterPolls(long long Polls, std::vector<std::string> Keys);
// Keys typed during the program's next short pause (FrontSleep) once the polls have
// passed; the script goes no further until then. A program that waits for a key
// without that pause gets them in its wait, as if it had never paused.
ScriptStep KeysInSleep(long long Polls, std::vector<std::string> Keys);
ScriptStep BreakAfter(long long Polls);
ScriptStep PauseAfter(long long Polls);
ScriptStep CloseAfter(long long Polls);
ScriptStep CallAfter(long long Polls, std::function<void()> Call);
// Runs Call at the start of the Operations-th service operation after the poll,
// to see what the program draws between two polls.
ScriptStep CallAfterOperations(long long Polls, int Operations, std::function<void()> Call);
ScriptStep StopAfter(long long Polls);

struct HeadlessResult {
  int Status;             // the exit status, or -1 when the run was stopped by the script
  bool ScriptRanOut;      // the program was still waiting when the script had nothing left
                          // (or nothing but keys for a pause that never came)
  long long Polls;        // key polls made
  bool TextScreenClosed;  // the character screen was given back at the end
};

// Runs Entry (normally the program's entry) from a freshly reset state of the
// services until it ends, is stopped, or outlives the script by IdleLimit polls.
HeadlessResult RunHeadless(void (*Entry)(), std::vector<ScriptStep> Script,
                           long long IdleLimit = 1'000'000);

long long HeadlessPolls();  // key polls so far in the current run

// Writes the picture as an RGB PNG of Width x Height pixels, scaled by nearest
// neighbour (640x480 and 1280x960 give its 4:3 display shape). True on success.
bool SavePicturePng(const std::string& Path, int Width = 640, int Height = 350);
// Writes Width x Height pixels, row by row, as a PNG: three bytes each (RGB), or
// four (RGBA) with Alpha. False when the file cannot be written.
bool WritePng(const std::string& Path, int Width, int Height, bool Alpha,
              const unsigned char* Pixels);
