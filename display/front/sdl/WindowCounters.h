#pragma once
// What the window front has done so far, for the benchmark tool to read. It may
// point Counters at memory that it shares with the program's process, and set
// FrameHooks to log the frames.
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

// For the benchmark tool, which may set them to log each frame (null in the
// program): Wrote gets each window rectangle that picture pixels are written into,
// Sent each frame as it goes to the screen, with the window surface's size and the
// rectangles sent.
struct WindowFrameHooks {
  void (*Wrote)(const SDL_Rect& Rect) = nullptr;
  void (*Sent)(int Width, int Height, const SDL_Rect* Rects, int RectCount) = nullptr;
};
extern WindowFrameHooks FrameHooks;
