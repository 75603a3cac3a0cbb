// The scene sequence: for each scene its caption, then the orbit traced step by
// step until "n", with "c" wiping the trail.
#include "Scenes.h"

#include <iterator>
#include <string>

#include "Display.h"
#include "Frame.h"
#include "Integrator.h"

// Runs the scenes from a constant table. For each one, RunScenes writes the prompt, has
// ShowCaption wait for a key, then loads the integrator's shared State and hands over to
// TraceOrbit, which returns on "n". State must be set before that call, as the first pass steps at
// once.
int SceneNumber;
double StartSpeed;

namespace {

struct Scene {
  const char* Name;
  const char* Caption[4];  // rows 8 to 11; unused rows are null
  // Sideways speed at the start point. At distance 1 a speed of 1 would give a circle, and above
  // that the eccentricity is the speed squared less 1: 1.25 gives 0.5625, 1.325 about 0.756.
  double StartSpeed;
  bool SweptArea;  // a line from the Sun to the body at every step
};

constexpr Scene Scenes[] = {
    {"Ellipse",
     {"Planets move in elliptical orbits, with ", "the Sun at one of the focal points..."},
     1.25,
     false},
    {"Comet",
     {"While planetary orbits are nearly circular,",
      "comets often have highly elliptical orbits..."},
     1.325,
     false},
    {"Equal areas",
     {"The speed varies during each orbit,", "in such a way that a line drawn from",
      "the Sun to the planet/comet sweeps out", "area at a constant rate...."},
     1.325,
     true},
};

constexpr int CaptionRow = 8, CaptionColumn = 15;

std::string LastKey;

void ShowCaption(const Scene& Current) {
  ClearViewport();
  SetTextColour(7);
  int Row = CaptionRow;
  for (const char* Text : Current.Caption) {
    if (Text == nullptr) break;
    MoveCursor(Row++, CaptionColumn);
    PrintLine(Text);
  }
  WaitForKey();
}

void TraceOrbit(bool SweptArea) {
  do {
    Step();
    const auto X = static_cast<float>(State[PositionX]), Y = static_cast<float>(State[PositionY]);
    Circle(X, Y, static_cast<float>(BodyRadius), 11);
    if (SweptArea) {
      Line(0, 0, X, Y, 12);
      // Each line starts at the Sun's centre and cuts across its disc, so the disc is drawn again.
      DrawSun();
    }
    LastKey = PollKey();
    if (LastKey == "c") {
      // With C held, repeated wipes leave little but the newest circle, so the trail turns into a
      // moving body.
      ClearViewport();
      DrawSun();
    }
  } while (LastKey != "n");
}

}  // namespace

const int SceneCount = static_cast<int>(std::size(Scenes));

// Scene counts from 1 and is not checked: it must lie in 1 to SceneCount.
double SceneStartSpeed(int Scene) { return Scenes[Scene - 1].StartSpeed; }

const char* SceneName(int Scene) { return Scenes[Scene - 1].Name; }

// The search has no end test, so the table must keep a scene with SweptArea set; now it returns 3.
int SweepingScene() {
  int Found = 1;
  while (!Scenes[Found - 1].SweptArea) ++Found;
  return Found;
}

void RunScenes(int First) {
  for (SceneNumber = First; SceneNumber <= SceneCount; ++SceneNumber) {
    const Scene& Current = Scenes[SceneNumber - 1];
    SetTextColour(7);
    MoveCursor(20, 13);
    PrintLine("Press N for next; Press and hold down C for animation");
    ShowCaption(Current);
    StartSpeed = Current.StartSpeed;
    ClearViewport();
    DrawSun();
    DrawStartMarker();
    SetTextColour(7);
    State[PositionX] = StartDistance;
    State[VelocityX] = 0;
    State[PositionY] = 0;
    State[VelocityY] = StartSpeed;
    TraceOrbit(Current.SweptArea);
  }
}
