#include "Options.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Display.h"
#include "Printable.h"
#include "Scenes.h"

namespace {

// The bounds of --speed are those SetSpeed takes.
const std::string SpeedRange = "a factor from 0.1 to 4";
static_assert(MinSpeed == 0.1 && MaxSpeed == 4, "SpeedRange and --help name the bounds");

// The argument as it may stand in a one-line message, cut short when long.
std::string Quoted(std::string_view Argument) {
  std::string Text = "'";
  Text += Printable(Argument, 60);
  return Text + "'";
}

// A whole number: the whole of Text, digits alone.
bool ReadWhole(std::string_view Text, int& Value) {
  const char* End = Text.data() + Text.size();
  const auto [Stop, Error] = std::from_chars(Text.data(), End, Value);
  return Error == std::errc() && Stop == End;
}

// A decimal: digits with at most one point among them, nothing else (no sign, no
// exponent), read as its first 19 significant digits over a power of ten. Up to
// 15 significant digits both are exact, so the one division rounds to the nearest
// double; beyond, it is within a unit of the last place. (The library's strtod
// would do the same through long double arithmetic in software, which makes the
// web page a sixth larger.)
bool ReadDecimal(std::string_view Text, double& Value) {
  int Digits = 0, Points = 0;
  for (const char Character : Text) {
    Digits += Character >= '0' && Character <= '9';
    Points += Character == '.';
  }
  if (Digits == 0 || Points > 1 || Digits + Points != static_cast<int>(Text.size())) return false;
  std::uint64_t Mantissa = 0;
  int Kept = 0, Exponent = 0;
  bool AfterPoint = false;
  for (const char Character : Text) {
    if (Character == '.') {
      AfterPoint = true;
    } else if (Kept < 19 && (Mantissa > 0 || Character != '0')) {
      Mantissa = Mantissa * 10 + static_cast<std::uint64_t>(Character - '0');
      ++Kept;
      if (AfterPoint) --Exponent;
    } else if (Mantissa == 0) {
      if (AfterPoint) --Exponent;  // a leading zero after the point
    } else if (!AfterPoint) {
      ++Exponent;  // a digit past the 19th, before the point
    }
  }
  double Power = 1;
  for (int Step = 0; Step < std::abs(Exponent); ++Step) Power *= 10;
  const auto Whole = static_cast<double>(Mantissa);
  Value = Exponent < 0 ? Whole / Power : Whole * Power;
  return true;
}

std::string SceneRange() { return "a scene number from 1 to " + std::to_string(SceneCount); }

bool ReadScene(std::string_view Text, Options& Read) {
  return ReadWhole(Text, Read.Scene) && Read.Scene >= 1 && Read.Scene <= SceneCount;
}

bool ReadSpeed(std::string_view Text, Options& Read) {
  return ReadDecimal(Text, Read.Speed) && Read.Speed >= MinSpeed && Read.Speed <= MaxSpeed;
}

}  // namespace

Options ReadOptions(int ArgumentCount, const char* const* Arguments) {
  Options Read;
  bool SceneGiven = false, SpeedGiven = false;
  for (int Index = 1; Index < ArgumentCount && Read.Error.empty(); ++Index) {
    const std::string_view Argument = Arguments[Index];
    const bool Help = Argument == "--help" || Argument == "-h";
    if (Help || Argument == "--version") {
      if (ArgumentCount == 2)
        (Help ? Read.Help : Read.Version) = true;
      else
        Read.Error = std::string(Argument) + " takes no other arguments";
      continue;
    }
    if (Argument == "--guides") {
      if (Read.Guides) Read.Error = "--guides is given twice; give it once";
      Read.Guides = true;
      continue;
    }
    const bool Scene = Argument == "--scene";
    if (!Scene && Argument != "--speed") {
      Read.Error = "unknown argument " + Quoted(Argument) +
                   "; the arguments are --scene N, --speed F, --guides, --help and --version";
      continue;
    }
    bool& Given = Scene ? SceneGiven : SpeedGiven;
    const std::string Range = Scene ? SceneRange() : SpeedRange;
    if (Given) {
      Read.Error = std::string(Argument) + " is given twice; give it once, with " + Range;
    } else if (Index + 1 == ArgumentCount) {
      Read.Error = std::string(Argument) + " needs " + Range;
    } else {
      const std::string_view Value = Arguments[++Index];
      if (!(Scene ? ReadScene(Value, Read) : ReadSpeed(Value, Read)))
        Read.Error = std::string(Argument) + " takes " + Range + ", not " + Quoted(Value);
    }
    Given = true;
  }
  if (!Read.Error.empty()) Read = Options{.Error = Read.Error};
  return Read;
}

std::string UsageLine() { return "Usage: orbits [--scene N] [--speed F] [--guides]"; }

std::string HelpText() {
  return UsageLine() +
         "\n"
         "Shows how planets and comets move round the Sun, in a window.\n"
         "  --scene N  start at scene N's caption (1 to " +
         std::to_string(SceneCount) +
         "), skipping the title and the scenes before\n"
         "  --speed F  run the orbits at F times their pace (0.1 to 4; 0.25 is a quarter)\n"
         "  --guides   guides for a lesson: the ellipse's centre and empty focus, equal-time\n"
         "             sectors in scene 3, and the period, a, e and T^2/a^3 below the prompt\n"
         "  --help     show this text and end\n"
         "  --version  show the version and end\n"
         "Keys: N next scene, hold C to animate, Ctrl+Break to end,\n"
         "Ctrl+Num Lock or Pause to pause, Alt+Enter for full screen.";
}
