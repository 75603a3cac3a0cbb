// The whole program on the headless front for a long run: scene 1 for ten million
// passes, then scene 3 for one million. The orbit loop must allocate nothing, later
// revolutions must retrace the pixels of the first, and the energy must not drift
// faster than the integrator's own error allows.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Course.h"
#include "Headless.h"
#include "Integrator.h"
#include "Picture.h"
#include "Scenes.h"
#include "ScriptedPath.h"

// Every allocation of this test program is counted, so that a stretch of the run can
// be shown to allocate nothing. The whole family of plain operators is replaced, so
// that every block comes from malloc and goes back to free: a sanitizer's own
// operator left in place (say the nothrow new that the test library uses) would hand
// a block of its own to the free() of the delete replaced here.
namespace {
std::atomic<long long> Allocations;

void* Allocate(std::size_t Size) noexcept {
  ++Allocations;
  return std::malloc(Size == 0 ? 1 : Size);
}
void* AllocateOrThrow(std::size_t Size) {
  if (void* Block = Allocate(Size)) return Block;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t Size) { return AllocateOrThrow(Size); }
void* operator new[](std::size_t Size) { return AllocateOrThrow(Size); }
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept { return Allocate(Size); }
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept { return Allocate(Size); }
// GCC takes the free() of a replaced operator delete for a mismatch with new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* Block) noexcept { std::free(Block); }
void operator delete[](void* Block) noexcept { std::free(Block); }
void operator delete(void* Block, std::size_t) noexcept { std::free(Block); }
void operator delete[](void* Block, std::size_t) noexcept { std::free(Block); }
void operator delete(void* Block, const std::nothrow_t&) noexcept { std::free(Block); }
void operator delete[](void* Block, const std::nothrow_t&) noexcept { std::free(Block); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr long long Scene1Passes = 10'000'000, Scene3Passes = 1'000'000;

// The relative energy error allowed over ten revolutions. The fixed-step integrator
// drifts in energy at a steady rate, so over a longer run the allowance grows with it.
constexpr double EnergyBoundPerTenRevolutions = 2e-13;

long PeakResidentKiB() {
  rusage Usage{};
  getrusage(RUSAGE_SELF, &Usage);
  return Usage.ru_maxrss;
}

// What the checks at each completed revolution of one scene found. Kept in plain
// values, so that the checks themselves allocate nothing.
struct SceneFigures {
  double StartEnergy = 0;
  int Revolutions = 0;
  double WorstEnergyExcess = 0;  // the largest error / allowance; below 1 when all is well
  double WorstEnergyError = 0;
  int WorstEnergyRevolution = 0;
  double LargestEnergyError = 0, LargestInTenRevolutions = 0;
  int NewPixels = 0;      // lit by a later revolution but not by the first
  int NewPixelsAway = 0;  // of those, the ones not next to a pixel of the first
  int LastRevolutionWithNew = 0;
  long long AllocationsAtFirst = 0, AllocationsAtLast = 0;
  long ResidentAtSecond = 0, ResidentAtLast = 0;
};

// Where the first revolution lit the picture, and at which revolution each pixel it
// did not light was first lit.
bool FirstLit[ScreenHeight][ScreenWidth];
int FirstLitBy[ScreenHeight][ScreenWidth];

bool NextToFirstLit(int X, int Y) {
  for (int Ny = Y - 1; Ny <= Y + 1; ++Ny)
    for (int Nx = X - 1; Nx <= X + 1; ++Nx)
      if (Nx >= 0 && Nx < ScreenWidth && Ny >= 0 && Ny < ScreenHeight && FirstLit[Ny][Nx])
        return true;
  return false;
}

// The body's samples fall at a different phase in each revolution, since a period is
// not a whole number of steps; so a later revolution may light a pixel that the orbit
// only grazes and the first revolution's samples missed. Such a pixel touches the
// first revolution's trail; one that does not, or a steady trickle of them, would
// mean the orbit drifts.
void CompareWithFirstRevolution(SceneFigures& Figures) {
  const int Revolution = Figures.Revolutions;
  for (int Y = 0; Y < ScreenHeight; ++Y)
    for (int X = 0; X < ScreenWidth; ++X) {
      const bool Lit = Picture[Y][X] != 0;
      if (Revolution == 1) {
        FirstLit[Y][X] = Lit;
        FirstLitBy[Y][X] = 0;
      } else if (Lit && !FirstLit[Y][X] && FirstLitBy[Y][X] == 0) {
        FirstLitBy[Y][X] = Revolution;
        ++Figures.NewPixels;
        Figures.NewPixelsAway += !NextToFirstLit(X, Y);
        Figures.LastRevolutionWithNew = Revolution;
      }
    }
}

void CheckRevolution(SceneFigures& Figures) {
  const int Revolution = ++Figures.Revolutions;
  const double Error = std::fabs((Energy() - Figures.StartEnergy) / Figures.StartEnergy);
  const double Allowance = EnergyBoundPerTenRevolutions * std::fmax(1.0, Revolution / 10.0);
  if (Error / Allowance > Figures.WorstEnergyExcess) {
    Figures.WorstEnergyExcess = Error / Allowance;
    Figures.WorstEnergyError = Error;
    Figures.WorstEnergyRevolution = Revolution;
  }
  Figures.LargestEnergyError = std::fmax(Figures.LargestEnergyError, Error);
  if (Revolution <= 10)
    Figures.LargestInTenRevolutions = std::fmax(Figures.LargestInTenRevolutions, Error);
  CompareWithFirstRevolution(Figures);
  if (Revolution == 1) Figures.AllocationsAtFirst = Allocations;
  if (Revolution == 2) Figures.ResidentAtSecond = PeakResidentKiB();
  Figures.AllocationsAtLast = Allocations;
  Figures.ResidentAtLast = PeakResidentKiB();
}

SceneFigures Scene1, Scene3;

// A call at each completed revolution of a scene that has just started, up to pass
// Passes, where its "n" comes. Polls after the caption key count the scene's passes.
std::vector<ScriptStep> SceneSteps(SceneFigures& Figures, double Speed, long long Passes) {
  Figures = SceneFigures{};
  Figures.StartEnergy = Speed * Speed / 2 - 1 / StartDistance;
  std::vector<ScriptStep> Steps;
  long long Previous = 0;
  for (const long long End : RevolutionEndsWithin(Speed, Passes)) {
    Steps.push_back(CallAfter(End - Previous, [&Figures] { CheckRevolution(Figures); }));
    Previous = End;
  }
  Steps.push_back(WaitPolls(Passes - Previous));
  return Steps;
}

// A leak of even one byte a pass would show as megabytes; pages first touched by the
// checks or the stack may add a little. Under AddressSanitizer the resident size is
// mostly the tool's own, whose stacks for catching use after return grow as they
// are first used, so there the count of allocations has to do.
constexpr long ResidentSlackKiB = 256;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ResidentSizeIsTheProgramsOwn = false;
#elif defined(__has_feature)
constexpr bool ResidentSizeIsTheProgramsOwn = !__has_feature(address_sanitizer);
#else
constexpr bool ResidentSizeIsTheProgramsOwn = true;
#endif

void ExpectSteady(const SceneFigures& Figures, const char* Scene, long long Passes) {
  SCOPED_TRACE(Scene);
  std::printf(
      "%s: %lld passes, %d revolutions; energy error at most %.3g in the first ten, "
      "%.3g in all; worst against its allowance %.3g at revolution %d "
      "(%.2f of it); %d pixels lit beyond the first revolution's, the "
      "last at revolution %d; %lld allocations after revolution 1; peak resident "
      "%ld KiB after revolution 2, %ld KiB at the end\n",
      Scene, Passes, Figures.Revolutions, Figures.LargestInTenRevolutions,
      Figures.LargestEnergyError, Figures.WorstEnergyError, Figures.WorstEnergyRevolution,
      Figures.WorstEnergyExcess, Figures.NewPixels, Figures.LastRevolutionWithNew,
      Figures.AllocationsAtLast - Figures.AllocationsAtFirst, Figures.ResidentAtSecond,
      Figures.ResidentAtLast);
  ASSERT_GE(Figures.Revolutions, 3);
  EXPECT_LT(Figures.WorstEnergyExcess, 1.0) << "energy error " << Figures.WorstEnergyError
                                            << " at revolution " << Figures.WorstEnergyRevolution;
  EXPECT_EQ(Figures.NewPixelsAway, 0) << "pixels not next to the first revolution's trail";
  EXPECT_LE(Figures.LastRevolutionWithNew, Figures.Revolutions / 2)
      << "the second half of the run still lit new pixels";
  EXPECT_EQ(Figures.AllocationsAtLast, Figures.AllocationsAtFirst);
  if (ResidentSizeIsTheProgramsOwn) {
    EXPECT_LE(Figures.ResidentAtLast - Figures.ResidentAtSecond, ResidentSlackKiB);
  }
}

TEST(SoakTest, LongRunsAllocateNothingRetraceTheFirstRevolutionAndKeepTheirEnergy) {
  // Scene 1 and the scene that sweeps out its area run long; any other ends at its
  // first pass.
  bool CreditsShown = false;
  std::vector<ScriptStep> Script = WholeRun([&](const PathStop& Where) -> std::vector<ScriptStep> {
    if (Where == PathStop{ScreenKind::Orbit, 1})
      return SceneSteps(Scene1, SceneStartSpeed(1), Scene1Passes);
    if (Where == PathStop{ScreenKind::Orbit, SweepingScene()})
      return SceneSteps(Scene3, SceneStartSpeed(SweepingScene()), Scene3Passes);
    if (Where.Kind == ScreenKind::Credits)
      return {CallAfter(1, [&CreditsShown] { CreditsShown = SceneNumber == SceneCount + 1; })};
    return {};
  });

  const HeadlessResult Result = RunHeadless(RunProgram, std::move(Script));
  EXPECT_EQ(Result.Status, 0);
  EXPECT_FALSE(Result.ScriptRanOut);
  EXPECT_TRUE(CreditsShown);
  // A poll for each wait and each pass.
  EXPECT_EQ(Result.Polls, 1 + SceneCount + Scene1Passes + (SceneCount - 2) + Scene3Passes + 1);
  ExpectSteady(Scene1, "scene 1", Scene1Passes);
  ExpectSteady(Scene3, "scene 3", Scene3Passes);
}

}  // namespace
