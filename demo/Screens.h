#pragma once
// The backdrop, the fixed screens, and the small drawing and waiting
// operations that the course and the scenes share.

constexpr double BodyRadius = static_cast<double>(0.03f);

// The backdrop: the light-blue screen, the bordered viewport and its world window.
void SetUpBackdrop();
void ShowTitle();
// Wipes the viewport for the credits.
void ShowCredits();

// Polls until a key arrives and discards it.
void WaitForKey();
void DrawSun();
// The body's filled disc at its start point (1, 0): a five-pixel plus sign.
void DrawStartMarker();
