// Makes the pictures shown in the README: runs the real program headless with a
// script of key presses and saves the picture at the moments worth showing.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Frame.h"
#include "Headless.h"

namespace {

// The 4:3 shape of the picture on a display. Twice 640x480, so that nearest-neighbour
// scaling repeats each row two or three times rather than once or twice, which
// keeps thin lines and the letters even.
constexpr int Width = 1280, Height = 960;

// Passes of the orbit loop in one revolution.
constexpr long long PlanetRevolution = 10857, CometRevolution = 26006;
constexpr long long CometThird = (CometRevolution + 1) / 3;

// Any key ends a wait; this one means nothing in the scenes.
const std::string AnyKey = "k";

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

// A step fires at the start of a key poll, before the poll takes its key; in an
// orbit scene each pass makes one poll, so a step N polls after the caption's key
// sees the picture of N steps.
std::vector<ScriptStep> Script() {
  return {
      SaveAfter(1, "title"),   AfterPolls(0, {AnyKey}),
      AfterPolls(1, {AnyKey}),  // scene 1's caption
      SaveAfter(PlanetRevolution, "scene-1"), AfterPolls(0, {"n"}),
      AfterPolls(1, {AnyKey}),
      SaveAfter(CometRevolution, "scene-2"), AfterPolls(0, {"n"}),
      AfterPolls(1, {AnyKey}),
      // A third of the time sweeps a third of the area.
      SaveAfter(CometThird, "scene-3-third"),
      SaveAfter(CometRevolution - CometThird, "scene-3"), AfterPolls(0, {"n"}),
      SaveAfter(1, "credits"), AfterPolls(0, {AnyKey}),
  };
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  if (ArgumentCount != 2) {
    std::fprintf(stderr, "Usage: screenshots DIRECTORY\n"
                         "Writes title.png, scene-1.png to scene-3.png, scene-3-third.png and\n"
                         "credits.png there.\n");
    return 2;
  }
  Directory = Arguments[1];
  // The program ends by itself after the credits key; a small idle limit turns a
  // script that no longer fits the program into a quick failure.
  const HeadlessResult Result = RunHeadless(RunProgram, Script(), 1000);
  if (Result.Status != 0) {
    std::fprintf(stderr, "screenshots: the program did not end as scripted (status %d)\n",
                 Result.Status);
    return 1;
  }
  return SaveFailed ? 1 : 0;
}
