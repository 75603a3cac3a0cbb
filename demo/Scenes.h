#pragma once
// The three orbit scenes, each with its caption screen, run in order.

extern int SceneNumber;
extern double StartSpeed;
constexpr double StartDistance = 1;

// Runs scenes 1 to 3 and returns when the third has ended.
void RunScenes();
