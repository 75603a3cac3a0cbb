#pragma once
// What the tests of the whole program share: the texts of its screens, and running
// the real entry on the headless front through a script of the program's path
// (ScriptedPath.h: ToCaption, ToScene, ToCredits ...) to the screen a test looks at.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Course.h"
#include "Headless.h"
#include "ScriptedPath.h"
#include "TestSupport.h"

// Any key ends a wait; this one means nothing in the scenes.
inline const std::string& AnyKey = WaitKey;

inline const std::vector<ScreenLine> TitleLines = {
    {3, 31, 7, "*****************"},
    {4, 31, 14, "Velquarnostimbrel"},
    {5, 31, 7, "*****************"},
    {6, 38, 7, "by"},
    {8, 33, 11, "Korvelmistrun"},
    {12, 30, 7, "Software for page 45"},
    {13, 26, 13, "Motion of planets and comets"},
};

inline const ScreenLine PromptLine = {20, 13, 7,
                                      "Press N for next; Press and hold down C for animation"};

// Caption lines of each scene, from row 8 down.
inline const std::vector<std::vector<std::string>> Captions = {
    {"Planets move in elliptical orbits, with ", "the Sun at one of the focal points..."},
    {"While planetary orbits are nearly circular,",
     "comets often have highly elliptical orbits..."},
    {"The speed varies during each orbit,", "in such a way that a line drawn from",
     "the Sun to the planet/comet sweeps out", "area at a constant rate...."},
};

inline std::vector<ScreenLine> CaptionLines(int Scene) {
  std::vector<ScreenLine> Lines;
  int Row = 8;
  for (const std::string& Text : Captions.at(Scene - 1)) Lines.push_back({Row++, 15, 7, Text});
  return Lines;
}

// Runs the program through Lead and then Then, and stops it at the last step. Fails
// when the program ended before that, as its checks would then not all have run.
inline void RunScript(std::vector<ScriptStep> Lead, std::vector<ScriptStep> Then = {}) {
  for (ScriptStep& Step : Then) Lead.push_back(std::move(Step));
  Lead.push_back(StopAfter(0));
  const HeadlessResult Result = RunHeadless(RunProgram, std::move(Lead));
  EXPECT_EQ(Result.Status, -1) << "the program ended before the script did";
  EXPECT_FALSE(Result.ScriptRanOut);
}
