// Ten thousand keys at once, through the program's entry on the headless front: the
// type-ahead buffer keeps 15 and the program goes on; a break or a close request that
// comes with the flood still acts at once.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Course.h"
#include "Headless.h"
#include "Keyboard.h"
#include "Scenes.h"
#include "ScriptedPath.h"
#include "TestSupport.h"

namespace {

constexpr int FloodSize = 10'000;

// Every printable character but "n", which would end the scene, with a function key
// (F1) and a key the poll drops among them.
std::vector<std::string> Flood() {
  std::vector<std::string> Keys;
  for (int I = 0; static_cast<int>(Keys.size()) < FloodSize; ++I) {
    const char Character = static_cast<char>(' ' + I % 95);
    if (I % 7 == 0)
      Keys.push_back(std::string("\0\x3b", 2));
    else if (I % 11 == 0)
      Keys.push_back("");
    else if (Character != 'n')
      Keys.push_back(std::string(1, Character));
  }
  Keys.resize(FloodSize);
  return Keys;
}

enum class Where { CaptionWait, Orbit };
enum class Then { GoOn, Break, Close };

struct FloodCase {
  Where At;
  Then Next;
};

// The title key comes at poll 1 and the first poll of scene 1's caption wait is poll 2;
// the scene's pass N is then poll 2 + N.
constexpr long long FloodPass = 100;
constexpr long long TrailPass = 1000;
constexpr int TrailX = 414, TrailY = 72;  // the body's pixel after 1000 steps

// The cursor stands below scene 1's two caption lines, and the orbit prints nothing.
constexpr int BreakRow = 10;

class FloodTest : public testing::TestWithParam<FloodCase> {};

TEST_P(FloodTest, BufferKeepsFifteenAndTheProgramGoesOnOrEndsAtOnce) {
  const FloodCase Case = GetParam();
  const bool InOrbit = Case.At == Where::Orbit;
  const long long FloodPoll = InOrbit ? 2 + FloodPass : 2;
  int WaitingAfterFlood = -1, WaitingLater = -1, SceneLater = 0;
  bool TrailDrawn = false, BreakShown = false, RanOn = false;
  long long PollsInBreak = -1;

  std::vector<ScriptStep> Script = InOrbit ? ToScene(1) : ToCaption(1);
  Script.push_back(AfterPolls(InOrbit ? FloodPass : 1, Flood()));
  Script.push_back(CallAfter(0, [&] { WaitingAfterFlood = KeysWaiting(); }));
  switch (Case.Next) {
    case Then::GoOn: {
      // One key a poll: fifteen polls later the buffer is empty and the scene goes on.
      Script.push_back(CallAfter(15, [&] {
        WaitingLater = KeysWaiting();
        SceneLater = SceneNumber;
      }));
      const long long PollsSoFar = FloodPoll + 15;
      Script.push_back(CallAfter(2 + TrailPass - PollsSoFar, [&] {
        TrailDrawn = true;
        for (const auto& [X, Y] : RingAround(TrailX, TrailY)) TrailDrawn &= PixelAt(X, Y) == 11;
      }));
      // On to the end: "n", then every later scene at its first pass, then credits.
      Script.push_back(AfterPolls(0, {NextSceneKey}));
      for (ScriptStep& Step : ScriptOnwards({ScreenKind::Caption, 2}))
        Script.push_back(std::move(Step));
      break;
    }
    case Then::Break:
      // A second flood after the break is thrown away with the first.
      Script.push_back(BreakAfter(0));
      Script.push_back(AfterPolls(0, Flood()));
      // Run by the break's key wait, not by a poll.
      Script.push_back(CallAfter(1, [&] {
        PollsInBreak = HeadlessPolls();
        WaitingLater = KeysWaiting();
        BreakShown = TextAt(BreakRow, 1, 7) == "*Break*" &&
                     TextAt(BreakRow + 1, 1, 31) == "Hit any key to return to system";
      }));
      Script.push_back(AfterPolls(1, {"k"}));
      break;
    case Then::Close:
      Script.push_back(CloseAfter(0));
      Script.push_back(CallAfter(1, [&] { RanOn = true; }));
      break;
  }

  const HeadlessResult Result = RunHeadless(RunProgram, std::move(Script));
  EXPECT_EQ(WaitingAfterFlood, 15) << "the type-ahead buffer holds 15 keys";
  EXPECT_EQ(Result.Status, 0);
  EXPECT_FALSE(Result.ScriptRanOut);
  EXPECT_TRUE(Result.TextScreenClosed);
  switch (Case.Next) {
    case Then::GoOn:
      EXPECT_EQ(WaitingLater, 0);
      EXPECT_EQ(SceneLater, 1);
      EXPECT_TRUE(TrailDrawn) << "the trail mark of pass " << TrailPass;
      EXPECT_EQ(Result.Polls, 2 + TrailPass + 2 * (SceneCount - 1) + 1);
      break;
    case Then::Break:
      EXPECT_EQ(PollsInBreak, FloodPoll);
      EXPECT_EQ(WaitingLater, 0) << "the flood was discarded";
      EXPECT_TRUE(BreakShown);
      EXPECT_EQ(Result.Polls, FloodPoll);
      break;
    case Then::Close:
      EXPECT_FALSE(RanOn);
      EXPECT_EQ(Result.Polls, FloodPoll);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Floods, FloodTest,
    testing::Values(FloodCase{Where::CaptionWait, Then::GoOn},
                    FloodCase{Where::CaptionWait, Then::Break},
                    FloodCase{Where::CaptionWait, Then::Close}, FloodCase{Where::Orbit, Then::GoOn},
                    FloodCase{Where::Orbit, Then::Break}, FloodCase{Where::Orbit, Then::Close}),
    [](const testing::TestParamInfo<FloodCase>& Info) {
      const FloodCase& Case = Info.param;
      return std::string(Case.At == Where::CaptionWait ? "CaptionWait" : "Orbit") +
             (Case.Next == Then::GoOn    ? "ThenOn"
              : Case.Next == Then::Break ? "ThenBreak"
                                         : "ThenClose");
    });

}  // namespace
