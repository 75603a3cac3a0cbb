// orbits: how planets and comets move round the Sun.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Frame.h"

#ifndef ORBITS_VERSION
#define ORBITS_VERSION "(development build)"
#endif

namespace {

// Writes Text and a line break to standard output; a failed write (a full disk, a
// closed output) is an error, as the reader got less than it asked for.
int PrintAndEnd(const char* Text) {
  errno = 0;
  const bool Written = std::puts(Text) >= 0 && std::fflush(stdout) == 0;
  if (Written) return 0;
  const int Error = errno;
  std::fprintf(stderr, "orbits: write error: %s\n", Error ? std::strerror(Error) : "unknown");
  return 1;
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  if (ArgumentCount > 1) {
    const bool Help =
        std::strcmp(Arguments[1], "--help") == 0 || std::strcmp(Arguments[1], "-h") == 0;
    const bool Version = std::strcmp(Arguments[1], "--version") == 0;
    if ((Help || Version) && ArgumentCount == 2)
      return PrintAndEnd(Help ? "Usage: orbits\n"
                                "Shows how planets and comets move round the Sun, in a window.\n"
                                "Keys: N next scene, hold C to animate, Ctrl+Break to end,\n"
                                "Ctrl+Num Lock or Pause to pause, Alt+Enter for full screen."
                              : "orbits " ORBITS_VERSION
                                "\nCopyright (c) 2026 the orbits authors; MIT licence."
                                "\nThe glyphs' fonts keep their own terms, given in the"
                                " package's copyright file.");
    const char* Bad = Help || Version ? Arguments[2] : Arguments[1];
    std::fprintf(stderr, "orbits: takes no arguments (try --help): %s\n", Bad);
    return 2;
  }
  RunProgram();
}
