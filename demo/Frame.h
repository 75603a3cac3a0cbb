#pragma once
// The program's entry, its screen frame and fixed screens, and the small drawing
// and waiting operations the scenes reuse.

// Frame constants, set once at start-up. The short decimals are single-precision
// values held as doubles, as the picture was first drawn with them.
extern double WindowScale;
extern double WindowHalfHeight;
extern double SunRadius;
constexpr double BodyRadius = static_cast<double>(0.03f);

// Polls until a key arrives and discards it.
void WaitForKey();
void DrawSun();
// The body's filled disc at its start point (1, 0): a five-pixel plus sign.
void DrawStartMarker();

// Start-up, title, the scenes, credits, end. Never returns.
[[noreturn]] void RunProgram();
