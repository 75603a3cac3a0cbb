// The backdrop, the title and credits screens, and the shared drawings.
#include "Screens.h"

#include <span>

#include "Display.h"

namespace {

// The short decimals are single-precision values held as doubles, as the
// picture was first drawn with them.
constexpr double WindowScale = 4;
constexpr double WindowHalfHeight = static_cast<double>(0.87f) * WindowScale;
constexpr double SunRadius = static_cast<double>(0.14f);

struct ScreenLine {
  int Row, Column, Colour;
  const char* Text;
};

constexpr ScreenLine TitleScreen[] = {
    {3, 31, 7, "*****************"},
    {4, 31, 14, "Velquarnostimbrel"},
    {5, 31, 7, "*****************"},
    {6, 38, 7, "by"},
    {8, 33, 11, "Korvelmistrun"},
    {12, 30, 7, "Software for page 45"},
    {13, 26, 13, "Motion of planets and comets"},
};

// The web address and the notice must stay inside the viewport from column 20,
// that is, at most 48 characters.
constexpr ScreenLine CreditsScreen[] = {
    {3, 20, 3, "The book"},
    {4, 20, 14, "Velquarnostimbrel"},
    {5, 20, 3, "by Korvelmistrun"},
    {6, 20, 3, "was published by"},
    {7, 20, 3, "Brantlewick in 2OO2"},
    {9, 20, 7, "Further information:"},
    {10, 20, 7, "https://velquarnostimbrel.example/"},
    {13, 20, 11, "Copyright (C) 2002 Korvelmistrun"},
};

// The text colour is set only where it changes from the line before.
void WriteScreen(std::span<const ScreenLine> Lines) {
  int Colour = -1;
  for (const ScreenLine& Line : Lines) {
    if (Line.Colour != Colour) {
      Colour = Line.Colour;
      SetTextColour(Colour);
    }
    MoveCursor(Line.Row, Line.Column);
    PrintLine(Line.Text);
  }
}

}  // namespace

void SetUpBackdrop() {
  ClearTextScreen();
  SetGraphicsMode();
  // Nothing on the fresh screen is light blue, so this fills all of it.
  Paint(1, 1, 9);
  SetViewport(80, 7, 537, 257, 0, 14);
  SetWindow(static_cast<float>(-WindowScale - 3.5), static_cast<float>(-WindowHalfHeight),
            static_cast<float>(WindowScale - 1.5), static_cast<float>(WindowHalfHeight));
  ClearViewport();
}

void ShowTitle() { WriteScreen(TitleScreen); }

void ShowCredits() {
  ClearViewport();
  WriteScreen(CreditsScreen);
}

void WaitForKey() {
  while (PollKey().empty()) {
  }
}

void DrawSun() {
  Circle(0, 0, static_cast<float>(SunRadius), 14);
  Paint(0, 0, 14);
}

void DrawStartMarker() {
  Circle(1, 0, static_cast<float>(BodyRadius), 11);
  Paint(1, 0, 11);
}
