// The 80x25 text grid over the picture: cursor, colour, glyphs, wrapping, scrolling.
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
  PictureChange Change;
  for (int Y = 0; Y < CellHeight; ++Y) {
    const unsigned char Bits = Font[Character][Y];
    unsigned char New[CellWidth];
    for (int X = 0; X < CellWidth; ++X) New[X] = (Bits & (0x80 >> X)) ? Ink : 0;
    Change.Copy(Top + Y, Left, New, CellWidth);
  }
}

// Each pixel row of the text window takes the one a text row below it, or blank.
void ScrollUp() {
  constexpr int Height = ScrollRows * CellHeight;
  static const unsigned char Blank[ScreenWidth] = {};
  PictureChange Change;
  for (int Y = 0; Y < Height; ++Y)
    Change.Copy(Y, 0, Y + CellHeight < Height ? Picture[Y + CellHeight] : Blank, ScreenWidth);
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
