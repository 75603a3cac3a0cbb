// orbits: how planets and comets move round the Sun.
#include <cstdio>
#include <cstring>

#include "Frame.h"

#ifndef ORBITS_VERSION
#define ORBITS_VERSION "(development build)"
#endif

int main(int ArgumentCount, char** Arguments) {
  if (ArgumentCount > 1) {
    const bool Help = std::strcmp(Arguments[1], "--help") == 0 || std::strcmp(Arguments[1], "-h") == 0;
    if (Help || std::strcmp(Arguments[1], "--version") == 0) {
      std::puts(Help ? "Usage: orbits\n"
                       "Shows how planets and comets move round the Sun, in a window.\n"
                       "Keys: N next scene, hold C to animate, Ctrl+Break to end,\n"
                       "Ctrl+Num Lock or Pause to pause, Alt+Enter for full screen."
                     : "orbits " ORBITS_VERSION);
      return 0;
    }
    std::fprintf(stderr, "orbits: takes no arguments (try --help): %s\n", Arguments[1]);
    return 2;
  }
  RunProgram();
}
