#pragma once
// Small helpers shared by the headless tests: running a test's own program, and
// reading the picture.
#include <cstdlib>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Display.h"
#include "Headless.h"
#include "Picture.h"

// Runs Program (a test's own sequence of service operations) headless from a
// fresh start, then ends it as the program ends. RunHeadless takes a plain
// function, so the body is handed over through a variable.
inline HeadlessResult RunProgramBody(std::function<void()> Program,
                                     std::vector<ScriptStep> Script = {}) {
  static std::function<void()> Body;
  Body = std::move(Program);
  return RunHeadless(
      [] {
        Body();
        EndProgram();
      },
      std::move(Script));
}

// The program's backdrop: the light-blue screen, the bordered viewport and the window.
inline void SetUpProgramBackdrop() {
  SetGraphicsMode();
  Paint(1, 1, 9);
  SetViewport(80, 7, 537, 257, 0, 14);
  SetWindow(-7.5f, -3.48000002f, 2.5f, 3.48000002f);
}

inline int PixelAt(int X, int Y) { return Picture[Y][X]; }

// Pixels of Colour inside the inclusive rectangle.
inline int CountColour(int Colour, int X1, int Y1, int X2, int Y2) {
  int Count = 0;
  for (int Y = Y1; Y <= Y2; ++Y)
    for (int X = X1; X <= X2; ++X) Count += Picture[Y][X] == Colour;
  return Count;
}

// Every pixel of Colour inside the rectangle, as (x, y).
inline std::vector<std::pair<int, int>> PixelsOf(int Colour, int X1, int Y1, int X2, int Y2) {
  std::vector<std::pair<int, int>> Found;
  for (int Y = Y1; Y <= Y2; ++Y)
    for (int X = X1; X <= X2; ++X)
      if (Picture[Y][X] == Colour) Found.emplace_back(X, Y);
  return Found;
}

// The picture as one string, a byte a pixel row by row, for comparing whole pictures.
inline std::string PictureSnapshot() {
  return std::string(reinterpret_cast<const char*>(Picture), sizeof Picture);
}

#include "Font.h"

// Reads text back from the picture: the character whose glyph matches each cell
// (any non-zero pixel counts as ink), '?' where none does. Blank cells read as spaces.
inline std::string TextAt(int Row, int Column, int Length) {
  std::string Text;
  for (int C = Column; C < Column + Length; ++C) {
    char Found = '?';
    for (int Code = 32; Code < 32 + 256 && Found == '?'; ++Code) {
      const int Character = Code & 255;
      bool Matches = true;
      for (int Y = 0; Y < 14 && Matches; ++Y)
        for (int X = 0; X < 8 && Matches; ++X) {
          const bool Ink = Picture[(Row - 1) * 14 + Y][(C - 1) * 8 + X] != 0;
          Matches = Ink == ((Font[Character][Y] & (0x80 >> X)) != 0);
        }
      if (Matches) Found = static_cast<char>(Character);
    }
    Text += Found;
  }
  return Text;
}

// The program's viewport, inclusive; its yellow border runs one pixel outside it.
constexpr int ViewportX1 = 80, ViewportY1 = 7, ViewportX2 = 537, ViewportY2 = 257;

// Pixels of the viewport that are not black.
inline int LitInViewport() {
  return (ViewportX2 - ViewportX1 + 1) * (ViewportY2 - ViewportY1 + 1) -
         CountColour(0, ViewportX1, ViewportY1, ViewportX2, ViewportY2);
}

// Messages are built with a stream: GCC 12 warns falsely on "literal" + std::string.
inline std::string PixelName(int X, int Y) {
  std::ostringstream Name;
  Name << '(' << X << ", " << Y << ')';
  return Name.str();
}

inline bool GlyphInk(unsigned char Character, int X, int Y) {
  return (Font[Character][Y] & (0x80 >> X)) != 0;
}

// Set pixels of the text's glyphs.
inline int InkCount(std::string_view Text) {
  int Count = 0;
  for (const char Character : Text)
    for (int Y = 0; Y < 14; ++Y)
      for (int X = 0; X < 8; ++X) Count += GlyphInk(static_cast<unsigned char>(Character), X, Y);
  return Count;
}

// Empty when Text stands at Row, Column in Colour: in each cell the glyph's pixels in
// Colour and every other pixel 0. Otherwise the first pixel that differs.
inline std::string TextMismatch(int Row, int Column, int Colour, std::string_view Text) {
  for (int I = 0; I < static_cast<int>(Text.size()); ++I)
    for (int Y = 0; Y < 14; ++Y)
      for (int X = 0; X < 8; ++X) {
        const int Px = (Column - 1 + I) * 8 + X, Py = (Row - 1) * 14 + Y;
        const int Expected = GlyphInk(static_cast<unsigned char>(Text[I]), X, Y) ? Colour : 0;
        if (Picture[Py][Px] != Expected) {
          std::ostringstream Message;
          Message << '"' << Text << "\" at row " << Row << ", column " << Column << ": pixel "
                  << PixelName(Px, Py) << " of '" << Text[I] << "' is " << int{Picture[Py][Px]}
                  << ", not " << Expected;
          return Message.str();
        }
      }
  return {};
}

struct ScreenLine {
  int Row, Column, Colour;
  std::string Text;
};

// Empty when the viewport holds these lines and nothing else.
inline std::string ScreenMismatch(std::span<const ScreenLine> Lines) {
  int Ink = 0;
  for (const ScreenLine& Line : Lines) {
    std::string Mismatch = TextMismatch(Line.Row, Line.Column, Line.Colour, Line.Text);
    if (!Mismatch.empty()) return Mismatch;
    Ink += InkCount(Line.Text);
  }
  const int Lit = LitInViewport();
  if (Lit == Ink) return {};
  std::ostringstream Message;
  Message << "the viewport has " << Lit << " lit pixels, its text " << Ink;
  return Message.str();
}

// Empty when the border lines are yellow and everything outside them light blue, apart
// from the prompt line of row 20 (pixels x 96..519, y 266..279) when it is shown.
inline std::string BackdropMismatch(bool PromptShown) {
  for (int Y = 0; Y < ScreenHeight; ++Y)
    for (int X = 0; X < ScreenWidth; ++X) {
      const bool Inside = X >= ViewportX1 && X <= ViewportX2 && Y >= ViewportY1 && Y <= ViewportY2;
      const bool Border = !Inside && X >= ViewportX1 - 1 && X <= ViewportX2 + 1 &&
                          Y >= ViewportY1 - 1 && Y <= ViewportY2 + 1;
      const bool Prompt = PromptShown && X >= 96 && X <= 519 && Y >= 266 && Y <= 279;
      if (Inside || Prompt) continue;
      const int Expected = Border ? 14 : 9;
      if (Picture[Y][X] != Expected) {
        std::ostringstream Message;
        Message << "pixel " << PixelName(X, Y) << " is " << int{Picture[Y][X]} << ", not "
                << Expected;
        return Message.str();
      }
    }
  return {};
}

// The filled Sun, radius 6 pixels with its rows squeezed by 187/256: 13 pixels wide on
// the rows 0 and 1 away from its centre row, then 11, 9 and 7; 9 rows high.
constexpr int SunX = 423, SunY = 132;
constexpr int SunHalfWidth[] = {6, 6, 5, 4, 3};

inline bool InSun(int X, int Y) {
  const int Dy = std::abs(Y - SunY);
  return Dy <= 4 && std::abs(X - SunX) <= SunHalfWidth[Dy];
}

// Empty when the yellow pixels around the origin's pixel are exactly the filled Sun.
inline std::string SunMismatch() {
  for (int Y = SunY - 8; Y <= SunY + 8; ++Y)
    for (int X = SunX - 10; X <= SunX + 10; ++X)
      if ((Picture[Y][X] == 14) != InSun(X, Y)) {
        std::ostringstream Message;
        Message << "pixel " << PixelName(X, Y) << " is " << int{Picture[Y][X]}
                << (InSun(X, Y) ? ", inside the Sun" : ", outside the Sun");
        return Message.str();
      }
  return {};
}

// The four pixels above, below, left and right of (X, Y): a circle of radius 1.
inline std::vector<std::pair<int, int>> RingAround(int X, int Y) {
  return {{X, Y - 1}, {X - 1, Y}, {X + 1, Y}, {X, Y + 1}};
}

// The filled circle of radius 1: (X, Y) and its ring, in the order of PixelsOf.
inline std::vector<std::pair<int, int>> PlusAt(int X, int Y) {
  return {{X, Y - 1}, {X - 1, Y}, {X, Y}, {X + 1, Y}, {X, Y + 1}};
}
