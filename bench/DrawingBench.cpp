// The cost of one line and one circle: across the whole viewport, and with end points
// or a radius far off the picture, which should cost no more.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <limits>

#include "Display.h"
#include "Headless.h"
#include "Integrator.h"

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

// One pass of the swept-area scene: the body, the line from the Sun to it and the
// Sun drawn again over the line, along an orbit of Passes passes. Retracing: the
// orbit goes round again over its own drawing, so most pixels already have their
// colour; first revolution: the viewport is cleared at each revolution's start.
void SweptAreaPasses(benchmark::State& Timer, bool Clear) {
  constexpr int Passes = 2000;
  static float Xs[Passes], Ys[Passes];
  for (int I = 0; I < Passes; ++I) {
    const double Angle = 6.283185307179586 * I / Passes;
    Xs[I] = static_cast<float>(-2.5 + 3.5 * std::cos(Angle));
    Ys[I] = static_cast<float>(2.0 * std::sin(Angle));
  }
  Body = [&] {
    int Pass = 0;
    for (auto _ : Timer) {
      if (Pass == 0 && Clear) ClearViewport();
      Circle(Xs[Pass], Ys[Pass], 0.03f, 11);
      Line(0, 0, Xs[Pass], Ys[Pass], 12);
      Circle(0, 0, 0.14f, 14);
      Paint(0, 0, 14);
      Pass = (Pass + 1) % Passes;
    }
  };
  RunHeadless(RunBody, {});
}
void BM_SweptAreaRetracing(benchmark::State& Timer) { SweptAreaPasses(Timer, false); }
BENCHMARK(BM_SweptAreaRetracing);
void BM_SweptAreaFirstRevolution(benchmark::State& Timer) { SweptAreaPasses(Timer, true); }
BENCHMARK(BM_SweptAreaFirstRevolution);

// One pass of the swept-area scene as the program makes it, along the comet's own
// orbit: a step of the integration, then the body, the line, the Sun and the key
// poll. Most passes draw at the same pixels as the pass before. Passes is one
// revolution; the viewport is cleared at each revolution's start.
void BM_SweptAreaCometPass(benchmark::State& Timer) {
  constexpr int Passes = 26006;
  Body = [&] {
    int Pass = 0;
    for (auto _ : Timer) {
      if (Pass == 0) {
        ClearViewport();
        State[PositionX] = 1;
        State[VelocityX] = 0;
        State[PositionY] = 0;
        State[VelocityY] = 1.325;
      }
      Step();
      const auto X = static_cast<float>(State[PositionX]), Y = static_cast<float>(State[PositionY]);
      Circle(X, Y, 0.03f, 11);
      Line(0, 0, X, Y, 12);
      Circle(0, 0, 0.14f, 14);
      Paint(0, 0, 14);
      PollKey();
      Pass = (Pass + 1) % Passes;
    }
  };
  // Polled far more often than a script would run.
  RunHeadless(RunBody, {}, std::numeric_limits<long long>::max() / 2);
}
BENCHMARK(BM_SweptAreaCometPass);

}  // namespace

BENCHMARK_MAIN();
