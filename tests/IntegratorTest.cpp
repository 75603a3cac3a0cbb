// The integrator against known states of the two scene orbits and the circular
// orbit, and against the conservation laws of the Kepler problem.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

#include "Integrator.h"
#include "ProgramPath.h"

namespace {

using Vector4 = std::array<double, 4>;

void StartAt(const Vector4& Start) {
  for (int I = 1; I <= ComponentCount; ++I) State[I] = Start[I - 1];
}

void StartAtPerihelion(double Speed) { StartAt({1, 0, 0, Speed}); }

// Agreement to Digits significant digits: relative error at most 5 x 10^-Digits.
void ExpectSignificantDigits(double Actual, double Expected, int Digits) {
  EXPECT_LE(std::fabs(Actual - Expected), 5 * std::pow(10.0, -Digits) * std::fabs(Expected))
      << "actual " << Actual << ", expected " << Expected;
}

double AngularMomentum() {
  return State[PositionX] * State[VelocityY] - State[PositionY] * State[VelocityX];
}

// The second start speed is the double nearest 1.325, as the scenes use it.
constexpr double CircularSpeed = 1;
constexpr double PlanetSpeed = 1.25;
constexpr double CometSpeed = 1.325;

struct DerivativeCase {
  Vector4 Point;
  Vector4 ExpectedRates;
  double ExpectedDistance;
};

void PrintTo(const DerivativeCase& Case, std::ostream* Out) {
  *Out << "EvalPoint (" << Case.Point[0] << ", " << Case.Point[1] << ", " << Case.Point[2] << ", "
       << Case.Point[3] << ")";
}

class DerivativesTest : public testing::TestWithParam<DerivativeCase> {};

TEST_P(DerivativesTest, GivesVelocityAndInverseSquareAttraction) {
  const DerivativeCase& Case = GetParam();
  for (int I = 1; I <= ComponentCount; ++I) EvalPoint[I] = Case.Point[I - 1];
  Derivatives();
  EXPECT_DOUBLE_EQ(Distance, Case.ExpectedDistance);
  for (int I = 1; I <= ComponentCount; ++I)
    EXPECT_DOUBLE_EQ(Rates[I], Case.ExpectedRates[I - 1]) << "component " << I;
}

INSTANTIATE_TEST_SUITE_P(
    StartStates, DerivativesTest,
    testing::Values(DerivativeCase{{1, 0, 0, PlanetSpeed}, {0, -1, PlanetSpeed, 0}, 1},
                    DerivativeCase{{1, 0, 0, CometSpeed}, {0, -1, CometSpeed, 0}, 1},
                    // Off the axis, so that the x and y components cannot be confused.
                    DerivativeCase{{3, 0.25, -4, 0.5}, {0.25, -3.0 / 125, 0.5, 4.0 / 125}, 5}));

TEST(StepTest, OneStepFromPlanetStart) {
  StartAtPerihelion(PlanetSpeed);
  Step();
  const Vector4 Expected = {0.999998000001792, -0.00199999641667506, 0.00249999833333474,
                            1.24999750000505};
  for (int I = 1; I <= ComponentCount; ++I) ExpectSignificantDigits(State[I], Expected[I - 1], 15);
}

struct PositionCase {
  double Speed;
  int Steps;
  double X;
  double Y;
};

void PrintTo(const PositionCase& Case, std::ostream* Out) {
  *Out << "speed " << Case.Speed << ", " << Case.Steps << " steps";
}

class PositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(PositionTest, AfterManySteps) {
  const PositionCase& Case = GetParam();
  StartAtPerihelion(Case.Speed);
  for (int N = 0; N < Case.Steps; ++N) Step();
  ExpectSignificantDigits(State[PositionX], Case.X, 12);
  ExpectSignificantDigits(State[PositionY], Case.Y, 12);
}

INSTANTIATE_TEST_SUITE_P(
    SceneOrbits, PositionTest,
    testing::Values(PositionCase{PlanetSpeed, 1000, -0.194283801398, 1.66045707000},
                    PositionCase{PlanetSpeed, 5000, -3.54265704260, 0.298906587527},
                    PositionCase{PlanetSpeed, 10000, 0.0351401551236, -1.54233340224},
                    PositionCase{CometSpeed, 1000, -0.139552763633, 1.85583499615},
                    PositionCase{CometSpeed, 5000, -4.48627268627, 2.51995922202},
                    PositionCase{CometSpeed, 10000, -6.83108165809, 1.08913160934}));

struct OrbitCase {
  double Speed;
  int FirstRevolutionStep;
  int TenthRevolutionStep;  // the first step after ten periods
  double Aphelion;          // most negative x
  double ExtremeY;          // the semi-minor axis
};

void PrintTo(const OrbitCase& Case, std::ostream* Out) { *Out << "speed " << Case.Speed; }

class OrbitTest : public testing::TestWithParam<OrbitCase> {};

// A revolution is complete when y turns from negative to non-negative right of the
// Sun. Energy is checked there, back at perihelion, where the integration error of
// the close passage has died away again.
TEST_P(OrbitTest, TenRevolutionsRetraceTheFirst) {
  const OrbitCase& Case = GetParam();
  StartAtPerihelion(Case.Speed);
  const double StartEnergy = Energy();
  const double StartAngularMomentum = AngularMomentum();
  double MinX = State[PositionX];
  double MaxAbsY = 0;
  int Revolutions = 0;
  int FirstRevolutionStep = 0;
  int TenthRevolutionStep = 0;
  for (int N = 1; Revolutions < 10 && N <= 11 * Case.TenthRevolutionStep / 10; ++N) {
    const double PreviousY = State[PositionY];
    Step();
    MinX = std::min(MinX, State[PositionX]);
    MaxAbsY = std::max(MaxAbsY, std::fabs(State[PositionY]));
    ASSERT_LE(std::fabs(AngularMomentum() / StartAngularMomentum - 1), 1e-13) << "step " << N;
    if (CompletedRevolution(PreviousY)) {
      ++Revolutions;
      if (Revolutions == 1) FirstRevolutionStep = N;
      TenthRevolutionStep = N;
      EXPECT_LE(std::fabs(Energy() / StartEnergy - 1), 2e-13) << "revolution " << Revolutions;
      EXPECT_NEAR(State[PositionX], 1, 1e-5) << "revolution " << Revolutions;
    }
  }
  EXPECT_EQ(Revolutions, 10);
  EXPECT_EQ(FirstRevolutionStep, Case.FirstRevolutionStep);
  EXPECT_EQ(TenthRevolutionStep, Case.TenthRevolutionStep);
  EXPECT_NEAR(MinX, Case.Aphelion, 1e-6);
  EXPECT_NEAR(MaxAbsY, Case.ExtremeY, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Orbits, OrbitTest,
                         testing::Values(
                             // Period 2 pi: about 3142 steps.
                             OrbitCase{CircularSpeed, 3142, 31416, -1, 1},
                             // Semi-major axis 16/7, eccentricity 0.5625, period 21.712648.
                             OrbitCase{PlanetSpeed, 10857, 108564, -25.0 / 7, 1.8898224},
                             // Semi-major axis 4.0920716, eccentricity 0.755625, period 52.010940.
                             OrbitCase{CometSpeed, 26006, 260055, -7.1841432, 2.6803252}));

}  // namespace
