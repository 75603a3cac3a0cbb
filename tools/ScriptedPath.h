#pragma once
// The program's path (ProgramPath.h) as scripts for the headless front. In every
// script here a screen's steps count their polls from the key that led to it, so
// that its first poll is 1; in an orbit scene each pass makes one poll, so a step
// N polls after the caption's key sees the picture of N steps.
#include <functional>
#include <utility>
#include <vector>

#include "Headless.h"
#include "ProgramPath.h"

// A step that does nothing, Polls polls after the one before.
inline ScriptStep WaitPolls(long long Polls) { return AfterPolls(Polls, {}); }

// The keys that end every screen of the path from From up to (not including)
// Until, each at the screen's first poll: the title key at poll 1, each scene's "n"
// at its first pass.
inline std::vector<ScriptStep> ScriptBetween(const PathStop& From, const PathStop& Until) {
  std::vector<ScriptStep> Script;
  bool Started = false;
  for (const PathStop& Where : ProgramPath()) {
    Started = Started || Where == From;
    if (Where == Until) break;
    if (Started) Script.push_back(AfterPolls(1, {KeyThatEnds(Where)}));
  }
  return Script;
}
// Up to the first poll of Until.
inline std::vector<ScriptStep> ScriptTo(const PathStop& Until) {
  return ScriptBetween({ScreenKind::Title, 0}, Until);
}
// From the first poll of From to the end of the run.
inline std::vector<ScriptStep> ScriptOnwards(const PathStop& From) {
  const PathStop Credits{ScreenKind::Credits, 0};
  std::vector<ScriptStep> Script = ScriptBetween(From, Credits);
  Script.push_back(AfterPolls(1, {KeyThatEnds(Credits)}));
  return Script;
}
// The next poll after these steps is the first of Scene's caption wait.
inline std::vector<ScriptStep> ToCaption(int Scene) {
  return ScriptTo({ScreenKind::Caption, Scene});
}
// Up to Scene's caption key: a step CallAfter(N) that follows runs at the poll of
// the scene's pass N, when N steps have been drawn.
inline std::vector<ScriptStep> ToScene(int Scene) { return ScriptTo({ScreenKind::Orbit, Scene}); }
inline std::vector<ScriptStep> ToCredits() { return ScriptTo({ScreenKind::Credits, 0}); }

// A whole run, title to end: at each screen the steps that During gives for it,
// then the key that ends it, at the poll of the last of those steps (or at the
// screen's first poll when there are none).
inline std::vector<ScriptStep> WholeRun(
    const std::function<std::vector<ScriptStep>(const PathStop&)>& During) {
  std::vector<ScriptStep> Script;
  for (const PathStop& Where : ProgramPath()) {
    std::vector<ScriptStep> Steps = During(Where);
    const long long KeyAfter = Steps.empty() ? 1 : 0;
    for (ScriptStep& Step : Steps) Script.push_back(std::move(Step));
    Script.push_back(AfterPolls(KeyAfter, {KeyThatEnds(Where)}));
  }
  return Script;
}
