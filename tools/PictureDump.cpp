// Runs the whole program headless with a fixed script and writes what it shows at
// chosen moments: the title, each caption, the end of each of the first revolutions
// of every scene (with a wipe in scene 2), and the credits. Each record is the poll,
// the body's state and the 640x350 picture, as raw bytes. The determinism check
// compares these files between compilers and optimisation levels.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Frame.h"
#include "Headless.h"
#include "Integrator.h"
#include "Picture.h"
#include "Scenes.h"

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

// The passes at which the body completes each of its first Count revolutions.
std::vector<long long> RevolutionEnds(double Speed, int Count) {
  std::vector<long long> Ends;
  State[1] = StartDistance, State[2] = 0, State[3] = 0, State[4] = Speed;
  for (long long Pass = 1; static_cast<int>(Ends.size()) < Count; ++Pass) {
    const double PreviousY = State[3];
    Step();
    if (PreviousY < 0 && State[3] >= 0 && State[1] > 0) Ends.push_back(Pass);
  }
  return Ends;
}

// The caption (recorded, then a key), a record at the end of each of Revolutions
// revolutions, an optional "c" at pass WipeAt, then "n" one pass after the last.
void AppendScene(std::vector<ScriptStep>& Script, double Speed, int Revolutions,
                 long long WipeAt = 0) {
  Script.push_back(CallAfter(1, Record));
  Script.push_back(AfterPolls(0, {"k"}));
  long long Pass = 0;
  for (const long long End : RevolutionEnds(Speed, Revolutions)) {
    if (WipeAt > Pass && WipeAt < End) {
      Script.push_back(AfterPolls(WipeAt - Pass, {"c"}));
      Pass = WipeAt;
    }
    Script.push_back(CallAfter(End - Pass, Record));
    Pass = End;
  }
  Script.push_back(AfterPolls(1, {"n"}));
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  if (ArgumentCount != 2) {
    std::fprintf(stderr, "Usage: picture_dump FILE\n"
                         "Runs the program headless and writes its pictures to FILE.\n");
    return 2;
  }
  Out = std::fopen(Arguments[1], "wb");
  if (Out == nullptr) {
    std::fprintf(stderr, "picture_dump: cannot write %s: %s\n", Arguments[1], std::strerror(errno));
    return 1;
  }
  std::vector<ScriptStep> Script{CallAfter(1, Record), AfterPolls(0, {"k"})};
  AppendScene(Script, 1.25, 3);
  AppendScene(Script, 1.325, 2, 30'000);
  AppendScene(Script, 1.325, 2);
  Script.push_back(CallAfter(1, Record));
  Script.push_back(AfterPolls(0, {"k"}));

  const HeadlessResult Result = RunHeadless(RunProgram, std::move(Script));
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
