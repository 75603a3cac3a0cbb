#pragma once
// Small helpers shared by the headless tests: reading the picture.
#include <string>
#include <utility>
#include <vector>

#include "Picture.h"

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

// The picture as one string of hex digits per row, for comparing whole pictures.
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
