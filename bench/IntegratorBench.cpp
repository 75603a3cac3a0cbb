// Time of one integration step, and of a whole first revolution of each scene orbit.
#include <benchmark/benchmark.h>

#include "Integrator.h"

namespace {

void StartAtPerihelion(double Speed) {
  State[1] = 1;
  State[2] = 0;
  State[3] = 0;
  State[4] = Speed;
}

// The planet's orbit is closed, so stepping on and on stays on it. Only a memory
// clobber between the steps: DoNotOptimize(State[1]) rewrites State[1] on its own,
// which stalls the next step's paired load of State[1] and State[2] and made the
// step look a quarter slower than it is.
void BM_Step(benchmark::State& Timer) {
  StartAtPerihelion(1.25);
  for (auto _ : Timer) {
    Step();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Step);

void BM_Revolution(benchmark::State& Timer, double Speed, int Steps) {
  for (auto _ : Timer) {
    StartAtPerihelion(Speed);
    for (int N = 0; N < Steps; ++N) Step();
    benchmark::ClobberMemory();
  }
  // Shown in seconds per step.
  Timer.counters["Step"] =
      benchmark::Counter(static_cast<double>(Steps) * static_cast<double>(Timer.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_Revolution, Planet, 1.25, 10857)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Revolution, Comet, 1.325, 26006)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
