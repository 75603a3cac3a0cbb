#pragma once
// The orbit scenes, each with its caption screen, run in order.

extern int SceneNumber;
extern double StartSpeed;
constexpr double StartDistance = 1;

// The scenes' table: how many scenes there are (their names are in Display.h), and
// the speed at which each one's body starts from (StartDistance, 0), upwards (Scene
// from 1 to SceneCount).
extern const int SceneCount;
double SceneStartSpeed(int Scene);
// The scene whose orbit sweeps out its area, a line from the Sun at every step.
int SweepingScene();

// Runs the scenes in order from First (1 to SceneCount) and returns when the last
// has ended; SceneNumber is then SceneCount + 1.
void RunScenes(int First);
