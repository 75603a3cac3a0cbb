#pragma once
// What the window front has done so far, for the benchmark tool to read. It may
// point Counters at memory that it shares with the program's process.
#include <atomic>

struct WindowCounters {
  std::atomic<long long> Polls{0};
  std::atomic<long long> Presents{0};
  // When the first frame was shown, in seconds of the steady clock; 0 before.
  std::atomic<double> FirstPresentSeconds{0};
};

extern WindowCounters* Counters;
