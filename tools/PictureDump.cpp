// Runs the whole program headless with a fixed script and writes what it shows at
// chosen moments: the title, each caption, the end of each of the first revolutions
// of every scene (with a wipe in scene 2), and the credits. Each record is the poll,
// the body's state and the 640x350 picture, as raw bytes. The determinism check
// compares these files between compilers and optimisation levels.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "Course.h"
#include "Headless.h"
#include "Picture.h"
#include "ScriptedPath.h"

namespace {

std::FILE* Out;
bool WriteFailed;

void Record() {
  const long long Poll = HeadlessPolls();
  WriteFailed |= std::fwrite(&Poll, sizeof Poll, 1, Out) != 1;
  WriteFailed |= std::fwrite(&State[1], sizeof(double), ComponentCount, Out) !=
                 static_cast<std::size_t>(ComponentCount);
  WriteFailed |= std::fwrite(Picture, sizeof Picture, 1, Out) != 1;
}

// What each scene records: the end of each of its first Revolutions revolutions,
// with a "c" at pass WipeAt when that is not 0. Scenes beyond the table record two.
struct SceneRecords {
  int Revolutions;
  long long WipeAt;
};
constexpr SceneRecords Records[] = {{3, 0}, {2, 30'000}, {2, 0}};

// A record at the first poll of the title, each caption and the credits; in each
// orbit a record at each revolution's end, then the "n" one pass after the last.
std::vector<ScriptStep> During(const PathStop& Where) {
  if (Where.Kind != ScreenKind::Orbit) return {CallAfter(1, Record)};
  const SceneRecords Scene = Where.Scene <= static_cast<int>(std::size(Records))
                                 ? Records[Where.Scene - 1]
                                 : SceneRecords{2, 0};
  std::vector<ScriptStep> Steps;
  long long Pass = 0;
  for (const long long End : FirstRevolutionEnds(SceneStartSpeed(Where.Scene), Scene.Revolutions)) {
    if (Scene.WipeAt > Pass && Scene.WipeAt < End) {
      Steps.push_back(AfterPolls(Scene.WipeAt - Pass, {WipeKey}));
      Pass = Scene.WipeAt;
    }
    Steps.push_back(CallAfter(End - Pass, Record));
    Pass = End;
  }
  Steps.push_back(WaitPolls(1));
  return Steps;
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  if (ArgumentCount != 2) {
    std::fprintf(stderr,
                 "Usage: picture_dump FILE\n"
                 "Runs the program headless and writes its pictures to FILE.\n");
    return 2;
  }
  Out = std::fopen(Arguments[1], "wb");
  if (Out == nullptr) {
    std::fprintf(stderr, "picture_dump: cannot write %s: %s\n", Arguments[1], std::strerror(errno));
    return 1;
  }
  const HeadlessResult Result = RunHeadless(RunProgram, WholeRun(During));
  WriteFailed |= std::fclose(Out) != 0;
  if (WriteFailed) {
    std::fprintf(stderr, "picture_dump: writing %s failed\n", Arguments[1]);
    return 1;
  }
  if (Result.Status != 0 || Result.ScriptRanOut) {
    std::fprintf(stderr, "picture_dump: the program did not follow the script (status %d)\n",
                 Result.Status);
    return 1;
  }
  return 0;
}
