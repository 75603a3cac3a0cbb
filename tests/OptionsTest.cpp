// The command line: the scene and speed it asks for, and the one line that says
// what is wrong with a bad one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Display.h"
#include "Options.h"
#include "Scenes.h"

namespace {

// Takes the list by value because the program name goes in front, as in a real argv:
// Read({"--help"}) passes a count of 2. No null pointer follows the last argument, so the count
// alone marks the end. Only pointers are held, so the strings must outlive the call.
Options Read(std::vector<const char*> Arguments) {
  Arguments.insert(Arguments.begin(), "orbits");
  return ReadOptions(static_cast<int>(Arguments.size()), Arguments.data());
}

// The quotes make an empty or blank-led argument visible in a failure's trace: {"--speed", " 1"}
// gives orbits '--speed' ' 1'.
std::string Joined(const std::vector<const char*>& Arguments) {
  std::string Line = "orbits";
  for (const char* Argument : Arguments) Line += std::string(" '") + Argument + "'";
  return Line;
}

TEST(OptionsTest, SceneAndSpeedInEitherOrderOrAlone) {
  struct Case {
    std::vector<const char*> Arguments;
    int Scene;
    double Speed;
  };
  // An option left out keeps its default, scene 0 or speed 1; the first row, with no arguments,
  // expects both.
  for (const Case& C :
       {Case{{}, 0, 1}, Case{{"--scene", "3"}, 3, 1}, Case{{"--speed", "0.25"}, 0, 0.25},
        Case{{"--speed", "0.1", "--scene", "1"}, 1, 0.1},
        Case{{"--scene", "2", "--speed", "4"}, 2, 4}, Case{{"--speed", "000.100"}, 0, 0.1},
        Case{{"--speed", "2."}, 0, 2}, Case{{"--speed", ".5"}, 0, 0.5}}) {
    SCOPED_TRACE(Joined(C.Arguments));
    const Options Got = Read(C.Arguments);
    EXPECT_EQ(Got.Error, "");
    EXPECT_EQ(Got.Scene, C.Scene);
    // Compared exactly, not within a tolerance: "000.100" has to give the very double that the
    // literal 0.1 does.
    EXPECT_EQ(Got.Speed, C.Speed);
    EXPECT_FALSE(Got.Help || Got.Version);
  }
  EXPECT_TRUE(Read({"--help"}).Help);
  EXPECT_TRUE(Read({"-h"}).Help);
  EXPECT_TRUE(Read({"--version"}).Version);
}

// The first fault from the left is the one said; nothing else of a bad command
// line is taken.
TEST(OptionsTest, ABadCommandLineIsOneLineNamingWhatIsAllowed) {
  // These texts spell out the bounds instead of building them from SceneCount, MinSpeed and
  // MaxSpeed, so new bounds in the messages mean new text here too.
  const std::string Unknown =
      "; the arguments are --scene N, --speed F, --guides, --help and --version";
  const std::string Scenes = "a scene number from 1 to 3", Factors = "a factor from 0.1 to 4";
  struct Case {
    std::vector<const char*> Arguments;
    std::string Error;
  };
  const Case Cases[] = {
      {{"--bogus"}, "unknown argument '--bogus'" + Unknown},
      {{""}, "unknown argument ''" + Unknown},
      {{"--scene=2"}, "unknown argument '--scene=2'" + Unknown},
      {{"--scene", "2", "stray"}, "unknown argument 'stray'" + Unknown},
      // Control characters, C0, DEL and C1 (as UTF-8 or a lone byte), and bytes
      // that are not UTF-8 would act on the terminal: each is shown as '?'.
      {{"bad\nline"}, "unknown argument 'bad?line'" + Unknown},
      {{"del\x7f\ttab"}, "unknown argument 'del??tab'" + Unknown},
      {{"\x1b]0;title\x07"}, "unknown argument '?]0;title?'" + Unknown},
      {{"c1\xc2\x9b"
        "31m\x9b"},
       "unknown argument 'c1?31m?'" + Unknown},
      {{"\xc0\xaf\xed\xa0\x80\xf0\x9f"},
       "unknown argument '???????"
       "'" +
           Unknown},
      {{"caf\xc3\xa9 \xe2\x82\xac\xf0\x9f\x8c\x8d"},
       "unknown argument 'caf\xc3\xa9 \xe2\x82\xac\xf0\x9f\x8c\x8d'" + Unknown},
      {{"--scene"}, "--scene needs " + Scenes},
      {{"--speed", "1", "--speed"}, "--speed is given twice; give it once, with " + Factors},
      {{"--scene", "0"}, "--scene takes " + Scenes + ", not '0'"},
      {{"--scene", "4"}, "--scene takes " + Scenes + ", not '4'"},
      {{"--scene", "2.0"}, "--scene takes " + Scenes + ", not '2.0'"},
      {{"--scene", "+2"}, "--scene takes " + Scenes + ", not '+2'"},
      {{"--scene", " 2"}, "--scene takes " + Scenes + ", not ' 2'"},
      {{"--scene", "--speed", "2"}, "--scene takes " + Scenes + ", not '--speed'"},
      {{"--scene", "1", "--scene", "2"}, "--scene is given twice; give it once, with " + Scenes},
      {{"--speed"}, "--speed needs " + Factors},
      {{"--speed", "0.09"}, "--speed takes " + Factors + ", not '0.09'"},
      {{"--speed", "4.01"}, "--speed takes " + Factors + ", not '4.01'"},
      {{"--speed", "-1"}, "--speed takes " + Factors + ", not '-1'"},
      {{"--speed", "nan"}, "--speed takes " + Factors + ", not 'nan'"},
      {{"--speed", "inf"}, "--speed takes " + Factors + ", not 'inf'"},
      {{"--speed", "1/4"}, "--speed takes " + Factors + ", not '1/4'"},
      {{"--speed", "1e-1"}, "--speed takes " + Factors + ", not '1e-1'"},
      {{"--speed", "0x1p-2"}, "--speed takes " + Factors + ", not '0x1p-2'"},
      {{"--speed", "+1"}, "--speed takes " + Factors + ", not '+1'"},
      {{"--speed", " 1"}, "--speed takes " + Factors + ", not ' 1'"},
      {{"--speed", "."}, "--speed takes " + Factors + ", not '.'"},
      {{"--speed", "0.5.1"}, "--speed takes " + Factors + ", not '0.5.1'"},
      {{"--speed", "0,5"}, "--speed takes " + Factors + ", not '0,5'"},
      {{"--speed", ""}, "--speed takes " + Factors + ", not ''"},
      {{"--help", "extra"}, "--help takes no other arguments"},
      {{"--scene", "2", "--help"}, "--help takes no other arguments"},
      {{"--version", "--bogus"}, "--version takes no other arguments"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(Joined(C.Arguments));
    const Options Got = Read(C.Arguments);
    EXPECT_EQ(Got.Error, C.Error);
    // Values read before the fault must be dropped too: "--scene 2 stray" gives scene 0, not 2.
    EXPECT_TRUE(Got.Scene == 0 && Got.Speed == 1 && !Got.Help && !Got.Version);
  }
}

TEST(OptionsTest, ALongArgumentIsCutInItsMessage) {
  const std::string Digits(120'000, '7');
  // The message keeps the first 60 of the 120,000 digits and puts an ellipsis for the rest.
  EXPECT_EQ(Read({"--speed", Digits.c_str()}).Error,
            "--speed takes a factor from 0.1 to 4, not '" + Digits.substr(0, 60) + "…'");
  // Cut after whole characters.
  const std::string Letters = std::string(59, 'a') + "\xc3\xa9";
  // The argument is 61 bytes, 59 letters and a two-byte character, so a cut at 60 would split that
  // character; it is left out whole. Calling rfind from position 0 tests for a prefix, which
  // leaves the list of arguments after the semicolon unchecked.
  EXPECT_EQ(
      Read({Letters.c_str()}).Error.rfind("unknown argument '" + std::string(59, 'a') + "…';", 0),
      0u);
}

TEST(OptionsTest, HelpListsTheOptionsAfterTheUsageLine) {
  const std::string Help = HelpText();
  // The newline in the prefix makes the usage line the whole first line, not just the start of a
  // longer one.
  EXPECT_EQ(Help.rfind(UsageLine() + "\n", 0), 0u);
  for (const char* Said : {"--scene N", "1 to 3", "--speed F", "0.1 to 4", "--help", "--version"})
    EXPECT_NE(Help.find(Said), std::string::npos) << Said;
}

// The manual page is written by hand: it must name the scenes and the bounds the
// program has, and no other scene.
TEST(OptionsTest, TheManualPageNamesTheProgramsScenesAndBounds) {
  // The path is a macro that the build has to define. The assertion ends the test when the page
  // can't be opened, so the searches never run on an empty text.
  std::ifstream File(ORBITS_MANUAL_PAGE);
  ASSERT_TRUE(File) << ORBITS_MANUAL_PAGE;
  std::stringstream Text;
  Text << File.rdbuf();
  const std::string Page = Text.str();
  // An exact search: markup, case and spacing in the page all count.
  auto Says = [&Page](const std::string& Words) { return Page.find(Words) != std::string::npos; };
  // The newline after the name means a heading with anything added to the title does not match.
  for (int Scene = 1; Scene <= SceneCount; ++Scene)
    EXPECT_TRUE(Says(".B Scene " + std::to_string(Scene) + ": " + SceneName(Scene) + "\n"))
        << "scene " << Scene << ", " << SceneName(Scene);
  // The text stops at the number, so a heading for the next scene is caught whatever its title:
  // with three scenes, ".B Scene 4".
  EXPECT_FALSE(Says(".B Scene " + std::to_string(SceneCount + 1))) << "a scene the program lacks";
  EXPECT_TRUE(Says("(1 to " + std::to_string(SceneCount) + ")")) << "--scene's bounds";
  // A stream writes a double 0.1 as "0.1", the way a page would; std::to_string would give
  // "0.100000" and find nothing.
  std::ostringstream Speeds;
  Speeds << "from " << MinSpeed << " to " << MaxSpeed;
  EXPECT_TRUE(Says(Speeds.str())) << "--speed's bounds, " << Speeds.str();
}

}  // namespace
