// orbits: how planets and comets move round the Sun.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "Course.h"
#include "Display.h"
#include "Guides.h"
#include "Options.h"

#ifndef ORBITS_VERSION
#define ORBITS_VERSION "(development build)"
#endif

namespace {

// Writes Text and a line break to standard output; a failed write (a full disk, a
// closed output) is an error, as the reader got less than it asked for.
int PrintAndEnd(const char* Text) {
#if defined(SIGPIPE) && !defined(__EMSCRIPTEN__)
  // A reader that has gone (orbits --help | true) is a write error, not a signal
  // that ends the program with a status of its own.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  errno = 0;
  const bool Written = std::puts(Text) >= 0 && std::fflush(stdout) == 0;
  if (Written) return 0;
  const int Error = errno;
  std::fprintf(stderr, "orbits: write error: %s\n", Error ? std::strerror(Error) : "unknown");
  return 1;
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  const Options Read = ReadOptions(ArgumentCount, Arguments);
  if (!Read.Error.empty()) {
    std::fprintf(stderr, "orbits: %s\n%s\n", Read.Error.c_str(), UsageLine().c_str());
    return 2;
  }
  if (Read.Help) return PrintAndEnd(HelpText().c_str());
  if (Read.Version)
    return PrintAndEnd("orbits " ORBITS_VERSION
                       "\nCopyright (c) 2026 the orbits authors; MIT licence."
                       "\nThe glyphs' fonts keep their own terms, given in the"
                       " package's copyright file.");
  SetSpeed(Read.Speed);
  ShowGuides(Read.Guides);
  RunProgramFrom(Read.Scene);
}
