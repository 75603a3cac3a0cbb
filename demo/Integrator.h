#pragma once
// The body's motion round the Sun: fixed-step fourth-order Runge-Kutta under an
// inverse-square attraction towards the origin, in units where the Sun's
// gravitational parameter is 1. The scenes set State, call Step() once per pass of
// their drawing loop and read the position from State[1] and State[3].
#include <cstdint>

inline constexpr std::int16_t ComponentCount = 4;

// Components 1 to ComponentCount: x position, x velocity, y position, y velocity.
// Element 0 is unused so that the numbering matches the equations.
using StateVector = double[ComponentCount + 1];

extern StateVector State;      // the body now
extern StateVector EvalPoint;  // where the next derivative is taken
extern StateVector Rates;      // the derivative at EvalPoint
extern StateVector K1;         // the first three Runge-Kutta increments;
extern StateVector K2;         // the fourth is formed from Rates when the
extern StateVector K3;         // increments are combined

inline constexpr double StepSize = 0.002;

// Distance from the Sun at EvalPoint, as of the last Derivatives().
extern double Distance;

// Rates = d(EvalPoint)/dt; also sets Distance.
void Derivatives();
// Advances State by one StepSize.
void Step();
