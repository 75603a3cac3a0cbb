#pragma once
// What the window front has done so far, for the benchmark tool to read. It may
// point Counters at memory that it shares with the program's process, and
// FrameLog at room for the rectangles of each frame.
#include <SDL.h>

#include <atomic>

struct WindowCounters {
  std::atomic<long long> Polls{0};
  std::atomic<long long> Presents{0};
  std::atomic<long long> Wakes{0};  // waits for events that have ended
  // When the first frame was shown, in seconds of the steady clock; 0 before.
  std::atomic<double> FirstPresentSeconds{0};
};

extern WindowCounters* Counters;

// One more of a counter that only this thread writes: no read-modify-write needed.
inline void Bump(std::atomic<long long>& Counter) {
  Counter.store(Counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Each frame's time, the window rectangles it wrote pixels into and those it sent
// to the screen.
struct WindowFrameLog {
  static constexpr int MaxFrames = 1 << 14;
  static constexpr int MaxRects = 1 << 19;
  static constexpr int MaxWrites = 1 << 22;
  struct Frame {
    double Seconds;
    int FirstRect, RectCount;
    int FirstWrite, WriteCount;
  };
  int Width = 0, Height = 0;  // of the window surface
  std::atomic<int> Frames{0};
  int Rects = 0;
  int Writes = 0;     // those of the frame being drawn too
  bool Full = false;  // frames went unlogged
  Frame FrameAt[MaxFrames];
  SDL_Rect RectAt[MaxRects];
  SDL_Rect WriteAt[MaxWrites];
};

extern WindowFrameLog* FrameLog;  // null: not kept
