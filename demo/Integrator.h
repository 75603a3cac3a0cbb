#pragma once
// The body's motion round the Sun: fixed-step fourth-order Runge-Kutta under an
// inverse-square attraction towards the origin, in units where the Sun's
// gravitational parameter is 1. The scenes set State, call Step() once per pass of
// their drawing loop and read the position from State[PositionX] and
// State[PositionY].
#include <cstdint>

inline constexpr std::int16_t ComponentCount = 4;

// Components 1 to ComponentCount: x position, x velocity, y position, y velocity.
// Element 0 is unused so that the numbering matches the equations.
using StateVector = double[ComponentCount + 1];
inline constexpr int PositionX = 1, VelocityX = 2, PositionY = 3, VelocityY = 4;

extern StateVector State;      // the body now
extern StateVector EvalPoint;  // where the next derivative is taken
extern StateVector Rates;      // the derivative at EvalPoint

inline constexpr double StepSize = 0.002;

// Distance from the Sun at EvalPoint, as of the last Derivatives().
extern double Distance;

// Rates = d(EvalPoint)/dt; also sets Distance.
void Derivatives();
// Advances State by one StepSize.
void Step();
