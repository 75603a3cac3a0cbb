// Makes the pictures shown in the README: runs the real program headless with a
// script of key presses and saves the picture at the moments worth showing.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Course.h"
#include "Headless.h"
#include "ScriptedPath.h"

namespace {

// The 4:3 shape of the picture on a display. Twice 640x480, so that nearest-neighbour
// scaling repeats each row two or three times rather than once or twice, which
// keeps thin lines and the letters even.
constexpr int Width = 1280, Height = 960;

std::string Directory;
bool SaveFailed = false;

ScriptStep SaveAfter(long long Polls, std::string Name) {
  return CallAfter(Polls, [Name = std::move(Name)] {
    const std::string Path = Directory + "/" + Name + ".png";
    if (SavePicturePng(Path, Width, Height)) return;
    std::fprintf(stderr, "screenshots: cannot write %s\n", Path.c_str());
    SaveFailed = true;
  });
}

// The title and the credits, and each orbit after one revolution; the scene that
// sweeps out its area also a third of the way round, where a third of the time has
// swept a third of the area.
std::vector<ScriptStep> During(const PathStop& Where) {
  switch (Where.Kind) {
    case ScreenKind::Title: return {SaveAfter(1, "title")};
    case ScreenKind::Caption: return {};
    case ScreenKind::Credits: return {SaveAfter(1, "credits")};
    case ScreenKind::Orbit: break;
  }
  const std::string Name = "scene-" + std::to_string(Where.Scene);
  const long long Revolution = FirstRevolutionEnds(SceneStartSpeed(Where.Scene), 1).at(0);
  if (Where.Scene != SweepingScene()) return {SaveAfter(Revolution, Name)};
  const long long Third = (Revolution + 1) / 3;
  return {SaveAfter(Third, Name + "-third"), SaveAfter(Revolution - Third, Name)};
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  if (ArgumentCount != 2) {
    std::fprintf(stderr,
                 "Usage: screenshots DIRECTORY\n"
                 "Writes title.png, scene-N.png for each scene, scene-N-third.png for\n"
                 "the last, and credits.png there.\n");
    return 2;
  }
  Directory = Arguments[1];
  // The program ends by itself after the credits key; a small idle limit turns a
  // script that no longer fits the program into a quick failure.
  const HeadlessResult Result = RunHeadless(RunProgram, WholeRun(During), 1000);
  if (Result.Status != 0) {
    std::fprintf(stderr, "screenshots: the program did not end as scripted (status %d)\n",
                 Result.Status);
    return 1;
  }
  return SaveFailed ? 1 : 0;
}
