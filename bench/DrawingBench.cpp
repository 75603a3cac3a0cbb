// The cost of one line and one circle: across the whole viewport, and with end points
// or a radius far off the picture, which should cost no more.
#include <benchmark/benchmark.h>

#include <functional>

#include "Display.h"
#include "Headless.h"

namespace {

std::function<void()> Body;

void RunBody() {
  ClearTextScreen();
  SetGraphicsMode();
  SetViewport(80, 7, 537, 257, 0, 14);
  SetWindow(-7.5f, -3.48000002f, 2.5f, 3.48000002f);
  Body();
  EndProgram();
}

// Runs Draw(Colour) once an iteration inside the program's frame, in colours that
// change every pixel drawn.
void Measure(benchmark::State& Timer, void (*Draw)(int Colour)) {
  Body = [&] {
    int Colour = 1;
    for (auto _ : Timer) {
      Draw(Colour);
      Colour = Colour % 15 + 1;
    }
  };
  RunHeadless(RunBody, {});
}

// Corner to corner of the world window.
void BM_LineAcrossTheViewport(benchmark::State& Timer) {
  Measure(Timer, [](int C) { Line(-7.5f, -3.48f, 2.5f, 3.48f, C); });
}
BENCHMARK(BM_LineAcrossTheViewport);

// End points a million pixels off the picture on both sides, crossing the viewport.
void BM_LineFromFarOff(benchmark::State& Timer) {
  Measure(Timer, [](int C) { Line(-2e4f, -1.5e4f, 2e4f, 1.5e4f, C); });
}
BENCHMARK(BM_LineFromFarOff);

// A line that passes the viewport by, far off.
void BM_LineFarOffMissing(benchmark::State& Timer) {
  Measure(Timer, [](int C) { Line(-2e4f, 1e4f, 2e4f, 1e4f, C); });
}
BENCHMARK(BM_LineFarOffMissing);

// The largest circle that fits in the viewport.
void BM_CircleAcrossTheViewport(benchmark::State& Timer) {
  Measure(Timer, [](int C) { Circle(-2.5f, 0, 4.9f, C); });
}
BENCHMARK(BM_CircleAcrossTheViewport);

// A radius of a million pixels whose outline crosses the viewport.
void BM_CircleFarOffCrossing(benchmark::State& Timer) {
  Measure(Timer, [](int C) { Circle(-2.3e4f, 0, 2.3e4f, C); });
}
BENCHMARK(BM_CircleFarOffCrossing);

// A radius of a million pixels round the viewport: its outline is nowhere in it.
void BM_CircleFarOffAround(benchmark::State& Timer) {
  Measure(Timer, [](int C) { Circle(0, 0, 2e4f, C); });
}
BENCHMARK(BM_CircleFarOffAround);

// A circle far off the picture.
void BM_CircleFarOffMissing(benchmark::State& Timer) {
  Measure(Timer, [](int C) { Circle(1e5f, 1e5f, 10, C); });
}
BENCHMARK(BM_CircleFarOffMissing);

}  // namespace

BENCHMARK_MAIN();
