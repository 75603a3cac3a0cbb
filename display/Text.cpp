// The 80x25 text grid over the picture: cursor, colour, glyphs, wrapping, scrolling.
#include <cstdint>
#include <cstring>

#include "Display.h"
#include "Font.h"
#include "Front.h"
#include "Picture.h"
#include "Services.h"

namespace {

constexpr int Columns = 80, Rows = 25;
constexpr int CellWidth = 8, CellHeight = 14;
constexpr int ScrollRows = 24;  // rows 1-24 scroll; row 25 lies below them

int Row = 1, Column = 1;
int Colour = 15;

void DrawGlyph(unsigned char Character) {
  const int Left = (Column - 1) * CellWidth, Top = (Row - 1) * CellHeight;
  const auto Ink = static_cast<unsigned char>(Colour);
  // Only the pixels that change are reported: a glyph drawn over itself is none.
  PixelRect Changed = NoPixels;
  for (int Y = 0; Y < CellHeight; ++Y) {
    const unsigned char Bits = Font[Character][Y];
    unsigned char New[CellWidth];
    for (int X = 0; X < CellWidth; ++X) New[X] = (Bits & (0x80 >> X)) ? Ink : 0;
    unsigned char* Pixel = &Picture[Top + Y][Left];
    std::uint64_t Was, Now;  // the row's eight pixels at once
    static_assert(sizeof Was == CellWidth);
    std::memcpy(&Was, Pixel, CellWidth);
    std::memcpy(&Now, New, CellWidth);
    if (Was == Now) continue;
    int First = 0, Last = CellWidth - 1;
    while (Pixel[First] == New[First]) ++First;
    while (Pixel[Last] == New[Last]) --Last;
    std::memcpy(Pixel, New, CellWidth);
    Grow(Changed, Left + First, Top + Y, Left + Last, Top + Y);
  }
  MarkDirty(Changed);
}

// The first and the last column where two differing pixel rows differ, found eight
// pixels at a time.
std::uint64_t EightPixels(const unsigned char* Row, int X) {
  std::uint64_t Pixels;
  std::memcpy(&Pixels, Row + X, sizeof Pixels);
  return Pixels;
}

int FirstDifference(const unsigned char* A, const unsigned char* B) {
  int X = 0;
  while (EightPixels(A, X) == EightPixels(B, X)) X += 8;
  while (A[X] == B[X]) ++X;
  return X;
}

int LastDifference(const unsigned char* A, const unsigned char* B) {
  int X = ScreenWidth - 8;
  while (EightPixels(A, X) == EightPixels(B, X)) X -= 8;
  X += 7;
  while (A[X] == B[X]) --X;
  return X;
}

void ScrollUp() {
  constexpr int Height = ScrollRows * CellHeight;
  static const unsigned char Blank[ScreenWidth] = {};
  static_assert(ScreenWidth % 8 == 0);
  // Each pixel row takes the one a text row below it, or blank; only the rows that
  // differ, and within them only the span that differs, are reported.
  PixelRect Changed = NoPixels;
  for (int Y = 0; Y < Height; ++Y) {
    const unsigned char* From = Y + CellHeight < Height ? Picture[Y + CellHeight] : Blank;
    const unsigned char* To = Picture[Y];
    if (std::memcmp(To, From, ScreenWidth) == 0) continue;
    Grow(Changed, FirstDifference(To, From), Y, LastDifference(To, From), Y);
  }
  std::memmove(&Picture[0][0], &Picture[CellHeight][0],
               static_cast<size_t>(Height - CellHeight) * ScreenWidth);
  std::memset(&Picture[Height - CellHeight][0], 0, static_cast<size_t>(CellHeight) * ScreenWidth);
  MarkDirty(Changed);
}

}  // namespace

void ResetText() {
  Row = Column = 1;
  Colour = 15;
}

void NewLine() {
  Column = 1;
  if (Row < ScrollRows) {
    ++Row;
  } else {
    ScrollUp();
    Row = ScrollRows;
  }
}

void PrintText(std::string_view Text) {
  if (Column != 1 && Text.size() > static_cast<size_t>(Columns - Column + 1)) NewLine();
  FrontPrinted(Row, Text);
  for (const char Character : Text) {
    if (Column > Columns) NewLine();
    DrawGlyph(static_cast<unsigned char>(Character));
    ++Column;
  }
}

int CursorColumn() { return Column; }

void SetTextColour(int NewColour) {
  BeforeOperation();
  if (NewColour < 0 || NewColour > 15) Fault();
  Colour = NewColour;
}

void MoveCursor(int NewRow, int NewColumn) {
  BeforeOperation();
  if (NewRow < 1 || NewRow > Rows || NewColumn < 1 || NewColumn > Columns) Fault();
  Row = NewRow;
  Column = NewColumn;
}

void PrintLine(std::string_view Text) {
  BeforeOperation();
  PrintText(Text);
  NewLine();
}

// The messages of a break or a fault, in the text colour unless that is black.
void SetMessageColour() {
  if (Colour == 0) Colour = 15;
}
