#include "Course.h"

#include "Display.h"
#include "Frame.h"
#include "Scenes.h"

void RunProgramFrom(int Scene) {
  SetUpFrame();
  if (Scene == 0) {
    ShowTitle();
    WaitForKey();
    // On the title screen, until the first caption wipes them.
    DrawSun();
    DrawStartMarker();
    Scene = 1;
  }
  RunScenes(Scene);
  ShowCredits();
  WaitForKey();
  EndProgram();
}

void RunProgram() { RunProgramFrom(0); }
