#pragma once
// The command line: where the course starts and how fast the orbits run.
#include <string>

struct Options {
  int Scene = 0;     // 0: from the title; else the scene whose caption comes first
  double Speed = 1;  // the orbit clock's factor (SetSpeed)
  bool Help = false, Version = false;  // each only alone
  // Not empty when the command line is wrong: one line saying what is wrong and
  // what is allowed, without the program's name.
  std::string Error;
  bool Guides = false;  // --guides (ShowGuides)
};

// Arguments[1] to Arguments[ArgumentCount - 1], as main gets them.
Options ReadOptions(int ArgumentCount, const char* const* Arguments);

// The usage line, which also follows a usage error, and the whole --help text.
std::string UsageLine();
std::string HelpText();
