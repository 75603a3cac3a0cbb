// Passes drawn again: a pass (what is drawn between two key polls) that repeats one
// which left the picture as it found it is not drawn, and yet every picture is the
// one that drawing it gives. The reference is the same drawing without the polls,
// in which no pass ends, so none is left undrawn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Display.h"
#include "Headless.h"
#include "TestSupport.h"

namespace {

// Scene 3's pass, with the body at X, Y: its circle, the line from the Sun, the Sun.
void CometPass(float X, float Y, int SunColour = 14) {
  Circle(X, Y, 0.03f, 11);
  Line(0, 0, X, Y, 12);
  Circle(0, 0, 0.14f, SunColour);
  Paint(0, 0, SunColour);
}

// Runs the passes, each followed by a key poll where Polled, and gives the picture
// after each, and as the program ended.
std::vector<std::string> Drawn(const std::vector<std::function<void()>>& Passes, bool Polled) {
  std::vector<std::string> Pictures;
  RunProgramBody([&] {
    SetUpProgramFrame();
    for (const auto& Pass : Passes) {
      Pass();
      if (Polled) PollKey();
      Pictures.push_back(PictureSnapshot());
    }
  });
  Pictures.push_back(PictureSnapshot());
  return Pictures;
}

std::vector<std::function<void()>> Times(int Count, const std::function<void()>& Pass) {
  return std::vector<std::function<void()>>(static_cast<std::size_t>(Count), Pass);
}

std::vector<std::function<void()>> Then(std::vector<std::function<void()>> First,
                                        const std::vector<std::function<void()>>& Next) {
  First.insert(First.end(), Next.begin(), Next.end());
  return First;
}

const auto Still = [] { CometPass(1.5f, 0.6f); };

TEST(Passes, EveryPictureIsTheOneThatDrawingEveryPassGives) {
  std::vector<std::function<void()>> Moving;
  for (int I = 0; I < 40; ++I) {
    const float X = 1.5f - 0.004f * static_cast<float>(I / 5);
    Moving.push_back([X] { CometPass(X, 0.6f + 0.002f * X); });
  }
  struct Case {
    const char* Name;
    std::vector<std::function<void()>> Passes;
  };
  const Case Cases[] = {
      {"the same pass again and again", Times(6, Still)},
      {"the body moving on every fifth pass", Moving},
      {"a pass that goes another way after two shapes",
       Then(Times(4, Still), {[] {
                                Circle(1.5f, 0.6f, 0.03f, 11);
                                Line(0, 0, 1.5f, 0.6f, 12);
                                Line(0, 0, -1, -1, 9);
                              },
                              Still, Still})},
      {"the Sun in another colour",
       Then(Times(4, Still), {[] { CometPass(1.5f, 0.6f, 13); }, Still})},
      {"a pass that ends early", Then(Times(4, Still), {[] {
                                                          Circle(1.5f, 0.6f, 0.03f, 11);
                                                          Line(0, 0, 1.5f, 0.6f, 12);
                                                        },
                                                        Still, Still})},
      {"a pass with one more shape", Then(Times(4, Still), {[] {
                                                              CometPass(1.5f, 0.6f);
                                                              Line(0, 0, -1, -1, 9);
                                                            },
                                                            Still, Still})},
      {"text after two shapes", Then(Times(4, Still), {[] {
                                                         Circle(1.5f, 0.6f, 0.03f, 11);
                                                         Line(0, 0, 1.5f, 0.6f, 12);
                                                         MoveCursor(12, 30);
                                                         PrintLine("##");
                                                       },
                                                       Still, Still})},
      {"the viewport cleared between two shapes",
       Then(Times(4, Still), {[] {
                                Circle(1.5f, 0.6f, 0.03f, 11);
                                Line(0, 0, 1.5f, 0.6f, 12);
                                ClearViewport();
                                Circle(0, 0, 0.14f, 14);
                                Paint(0, 0, 14);
                              },
                              Still, Still})},
      {"passes that wipe what they drew, then one that only draws",
       Then(Times(4,
                  [] {
                    Line(0, 0, -1, -1, 9);
                    ClearViewport();
                  }),
            {[] { Line(0, 0, -1, -1, 9); }})},
      {"a fault after two shapes", Then(Times(4, Still), {[] {
                                          Circle(1.5f, 0.6f, 0.03f, 11);
                                          Line(0, 0, 1.5f, 0.6f, 12);
                                          Circle(0, 0, std::nanf(""), 14);
                                        }})},
  };
  for (const Case& Each : Cases) {
    const std::vector<std::string> Got = Drawn(Each.Passes, true), Want = Drawn(Each.Passes, false);
    ASSERT_EQ(Got.size(), Want.size()) << Each.Name;
    for (std::size_t I = 0; I < Got.size(); ++I)
      EXPECT_TRUE(Got[I] == Want[I]) << Each.Name << ": the picture after pass " << I + 1;
  }
}

// What the fronts are told: a pass that repeats one which left the picture as it was
// marks nothing; the pass after one that changed it is drawn, and marks again.
TEST(Passes, APassThatRepeatsOneThatLeftThePictureAsItWasMarksNothing) {
  RunProgramBody([] {
    SetUpProgramFrame();
    std::vector<bool> Marked;
    for (const float X : {1.5f, 1.5f, 1.5f, 1.5f, 1.4f, 1.4f, 1.4f}) {
      TakeDirty();
      CometPass(X, 0.6f);
      PollKey();
      Marked.push_back(!IsEmpty(TakeDirty()));
    }
    // The body's circle over the line, and the line over it and the Sun, each time
    // the pass is drawn.
    EXPECT_EQ(Marked, (std::vector<bool>{true, true, false, false, true, true, false}));
  });
}

// The front reading its events in the middle of a repeated pass finds the shapes
// drawn so far in the picture, as it would without the repeat.
TEST(Passes, TheFrontLooksAtEveryShapeDrawnSoFar) {
  std::string Seen;
  RunProgramBody(
      [] {
        SetUpProgramFrame();
        for (int I = 0; I < 4; ++I) {
          Still();
          PollKey();
        }
        Still();
      },
      // After the fourth poll, at the third shape: the body's circle and the line drawn.
      {CallAfterOperations(4, 3, [&] { Seen = PictureSnapshot(); })});
  ASSERT_FALSE(Seen.empty());
  std::string Want;
  RunProgramBody([&] {
    SetUpProgramFrame();
    for (int I = 0; I < 4; ++I) Still();
    Circle(1.5f, 0.6f, 0.03f, 11);
    Line(0, 0, 1.5f, 0.6f, 12);
    Want = PictureSnapshot();
  });
  EXPECT_TRUE(Seen == Want);
}

}  // namespace
