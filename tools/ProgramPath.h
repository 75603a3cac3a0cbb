#pragma once
// The one path through the program for the tests and the tools: the screens of a
// whole run in order and the key that ends each, from the scenes' own table; and
// where the body completes its revolutions, and its energy. Knows no front: the
// headless scripts (ScriptedPath.h) and the window benchmark's key presses are
// both made from it.
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "Integrator.h"
#include "Scenes.h"

// Any key ends the title, caption and credits waits; this one means nothing in
// the scenes. In a scene "n" ends it and "c" wipes the trail.
inline const std::string WaitKey = "k";
inline const std::string NextSceneKey = "n";
inline const std::string WipeKey = "c";

enum class ScreenKind { Title, Caption, Orbit, Credits };

// One screen of a run: each waits for the key that ends it.
struct PathStop {
  ScreenKind Kind;
  int Scene;  // 1 to SceneCount for a caption or an orbit, else 0
};

inline bool operator==(const PathStop& A, const PathStop& B) {
  return A.Kind == B.Kind && A.Scene == B.Scene;
}

// The title, then each scene's caption and orbit, then the credits.
inline std::vector<PathStop> ProgramPath() {
  std::vector<PathStop> Path{{ScreenKind::Title, 0}};
  for (int Scene = 1; Scene <= SceneCount; ++Scene) {
    Path.push_back({ScreenKind::Caption, Scene});
    Path.push_back({ScreenKind::Orbit, Scene});
  }
  Path.push_back({ScreenKind::Credits, 0});
  return Path;
}

inline const std::string& KeyThatEnds(const PathStop& Where) {
  return Where.Kind == ScreenKind::Orbit ? NextSceneKey : WaitKey;
}

// Whether the step just taken, from a y of PreviousY, completed a revolution: y
// turned from negative to non-negative right of the Sun.
inline bool CompletedRevolution(double PreviousY) {
  return PreviousY < 0 && State[3] >= 0 && State[1] > 0;
}

// The passes at which the body, started as the scenes start it at Speed, completes
// a revolution: at most Count of them, within the first Passes passes. Leaves State
// where the last pass left it.
inline std::vector<long long> RevolutionEnds(double Speed, int Count, long long Passes) {
  std::vector<long long> Ends;
  State[1] = StartDistance, State[2] = 0, State[3] = 0, State[4] = Speed;
  for (long long Pass = 1; static_cast<int>(Ends.size()) < Count && Pass <= Passes; ++Pass) {
    const double PreviousY = State[3];
    Step();
    if (CompletedRevolution(PreviousY)) Ends.push_back(Pass);
  }
  return Ends;
}
inline std::vector<long long> FirstRevolutionEnds(double Speed, int Count) {
  return RevolutionEnds(Speed, Count, LLONG_MAX);
}
inline std::vector<long long> RevolutionEndsWithin(double Speed, long long Passes) {
  return RevolutionEnds(Speed, INT_MAX, Passes);
}

// The body's energy per unit mass now: kinetic less the Sun's potential.
inline double Energy() {
  return (State[2] * State[2] + State[4] * State[4]) / 2 -
         1 / std::sqrt(State[1] * State[1] + State[3] * State[3]);
}
