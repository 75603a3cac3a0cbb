#pragma once
// The program's course: start-up, the title, the scenes in order, the credits and
// the end. Above the screens (Screens.h) and the scenes (Scenes.h), which know
// nothing of it.

// From the title: the course as it always runs. Never returns.
[[noreturn]] void RunProgram();
// From Scene's caption (1 to SceneCount), skipping the title and the scenes
// before it; 0 is from the title. The rest of the course is the same.
[[noreturn]] void RunProgramFrom(int Scene);
