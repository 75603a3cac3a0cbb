#include "Integrator.h"

#include <cmath>

StateVector State{};
StateVector EvalPoint{};
StateVector Rates{};
double Distance = 0;

// The first three Runge-Kutta increments; the fourth is formed from Rates when
// the increments are combined.
static StateVector K1{}, K2{}, K3{};

static double InverseSquare(double R) { return 1 / (R * R); }

void Derivatives() {
  const double X = EvalPoint[PositionX], Y = EvalPoint[PositionY];
  Distance = std::sqrt(X * X + Y * Y);
  const double G = InverseSquare(Distance);
  Rates[PositionX] = EvalPoint[VelocityX];
  Rates[VelocityX] = (-X) * G / Distance;
  Rates[PositionY] = EvalPoint[VelocityY];
  Rates[VelocityY] = (-Y) * G / Distance;
}

static void EvaluateAtState() {
  for (int I = 1; I <= ComponentCount; ++I) EvalPoint[I] = State[I];
}

// K = Rates x StepSize; the next derivative is taken K / Divisor on from State.
static void TakeIncrement(StateVector& K, double Divisor) {
  for (int I = 1; I <= ComponentCount; ++I) {
    K[I] = Rates[I] * StepSize;
    EvalPoint[I] = State[I] + K[I] / Divisor;
  }
}

static void CombineIncrements() {
  for (int I = 1; I <= ComponentCount; ++I)
    State[I] = State[I] + (K1[I] + 2 * K2[I] + 2 * K3[I] + Rates[I] * StepSize) / 6;
}

// The four derivatives and the combination, one line each.
void Step() {
  // clang-format off
  EvaluateAtState();    Derivatives();
  TakeIncrement(K1, 2); Derivatives();
  TakeIncrement(K2, 2); Derivatives();
  TakeIncrement(K3, 1); Derivatives();
  CombineIncrements();
  // clang-format on
}
