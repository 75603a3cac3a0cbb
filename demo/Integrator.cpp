#include "Integrator.h"

#include <cmath>

StateVector State{};
StateVector EvalPoint{};
StateVector Rates{};
StateVector K1{};
StateVector K2{};
StateVector K3{};
double Distance = 0;

static double InverseSquare(double R) { return 1 / (R * R); }

void Derivatives() {
  Distance = std::sqrt(EvalPoint[1] * EvalPoint[1] + EvalPoint[3] * EvalPoint[3]);
  Rates[1] = EvalPoint[2];
  double G = InverseSquare(Distance);
  Rates[2] = (-EvalPoint[1]) * G / Distance;
  Rates[3] = EvalPoint[4];
  G = InverseSquare(Distance);
  Rates[4] = (-EvalPoint[3]) * G / Distance;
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
