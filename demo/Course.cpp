#include "Course.h"

#include "Display.h"
#include "Scenes.h"
#include "Screens.h"

void RunProgramFrom(int Scene) {
  SetUpBackdrop();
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
