// The generated glyphs and the code page 437 table.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>

#include "Cp437.h"
#include "Font.h"

namespace {

constexpr int Height = 14;

bool IsBlank(int Byte) {
  for (unsigned char Row : Font[Byte])
    if (Row != 0) return false;
  return true;
}

std::string Hex(int Byte) {
  char Text[8];
  std::snprintf(Text, sizeof Text, "0x%02X", Byte);
  return Text;
}

// A column of the glyph as a bit mask of its rows, row 0 in bit 0.
unsigned Column(int Byte, int X) {
  unsigned Mask = 0;
  for (int Row = 0; Row < Height; ++Row)
    if (Font[Byte][Row] & (0x80 >> X)) Mask |= 1u << Row;
  return Mask;
}

int Runs(unsigned Mask) { return std::popcount(Mask & ~(Mask << 1)); }

TEST(FontTest, OnlyTheNullSpaceAndNonBreakingSpaceAreBlank) {
  for (int Byte = 0; Byte < 256; ++Byte)
    EXPECT_EQ(IsBlank(Byte), Byte == 0x00 || Byte == 0x20 || Byte == 0xFF) << Hex(Byte);
}

// Catches a font that draws two characters alike: the double box lines with the
// single ones, the triangles with the arrows.
TEST(FontTest, EveryInkedCharacterHasAGlyphOfItsOwn) {
  for (int First = 0; First < 256; ++First) {
    if (IsBlank(First)) continue;
    for (int Second = First + 1; Second < 256; ++Second)
      EXPECT_NE(std::string(Font[First], Font[First] + Height),
                std::string(Font[Second], Font[Second] + Height))
          << Hex(First) << " and " << Hex(Second) << " look the same";
  }
}

TEST(FontTest, CapitalAHasAnApexACrossbarAndTwoLegs) {
  const unsigned char* A = Font[static_cast<unsigned char>('A')];
  int Top = 0, Bottom = Height - 1;
  while (A[Top] == 0) ++Top;
  while (A[Bottom] == 0) --Bottom;
  ASSERT_GE(Bottom - Top, 6);
  EXPECT_LE(std::popcount(A[Top]), 2) << "apex";
  EXPECT_EQ(Runs(A[Bottom]), 2) << "legs";
  bool Crossbar = false;
  for (int Row = Top + (Bottom - Top) / 3; Row < Bottom; ++Row)
    Crossbar |= Runs(A[Row]) == 1 && std::popcount(A[Row]) >= 5;
  EXPECT_TRUE(Crossbar);
}

// The edges of a box piece as they meet its neighbours: 0 no line, 1 single, 2 double,
// for up, down, left and right.
struct BoxPiece {
  int Byte;
  const char* Edges;
};

constexpr BoxPiece BoxPieces[] = {
    {0xB3, "1100"}, {0xB4, "1110"}, {0xB5, "1120"}, {0xB6, "2210"}, {0xB7, "0210"}, {0xB8, "0120"},
    {0xB9, "2220"}, {0xBA, "2200"}, {0xBB, "0220"}, {0xBC, "2020"}, {0xBD, "2010"}, {0xBE, "1020"},
    {0xBF, "0110"}, {0xC0, "1001"}, {0xC1, "1011"}, {0xC2, "0111"}, {0xC3, "1101"}, {0xC4, "0011"},
    {0xC5, "1111"}, {0xC6, "1102"}, {0xC7, "2201"}, {0xC8, "2002"}, {0xC9, "0202"}, {0xCA, "2022"},
    {0xCB, "0222"}, {0xCC, "2202"}, {0xCD, "0022"}, {0xCE, "2222"}, {0xCF, "1022"}, {0xD0, "2011"},
    {0xD1, "0122"}, {0xD2, "0211"}, {0xD3, "2001"}, {0xD4, "1002"}, {0xD5, "0102"}, {0xD6, "0201"},
    {0xD7, "2211"}, {0xD8, "1122"}, {0xD9, "1010"}, {0xDA, "0101"},
};

// Each piece touches an edge exactly where the straight line of the same kind does,
// so that boxes drawn from any of the pieces join up without gaps or steps.
TEST(FontTest, BoxPiecesMeetTheirNeighboursAtTheCellEdges) {
  const unsigned Vertical[3] = {0, Font[0xB3][0], Font[0xBA][0]};
  const unsigned Horizontal[3] = {0, Column(0xC4, 0), Column(0xCD, 0)};
  EXPECT_EQ(Runs(Vertical[1]), 1);
  EXPECT_EQ(Runs(Vertical[2]), 2);
  EXPECT_EQ(Runs(Horizontal[1]), 1);
  EXPECT_EQ(Runs(Horizontal[2]), 2);
  for (const BoxPiece& Piece : BoxPieces) {
    const int Up = Piece.Edges[0] - '0', Down = Piece.Edges[1] - '0';
    const int Left = Piece.Edges[2] - '0', Right = Piece.Edges[3] - '0';
    EXPECT_EQ(Font[Piece.Byte][0], Vertical[Up]) << Hex(Piece.Byte) << " top";
    EXPECT_EQ(Font[Piece.Byte][Height - 1], Vertical[Down]) << Hex(Piece.Byte) << " bottom";
    EXPECT_EQ(Column(Piece.Byte, 0), Horizontal[Left]) << Hex(Piece.Byte) << " left";
    EXPECT_EQ(Column(Piece.Byte, 7), Horizontal[Right]) << Hex(Piece.Byte) << " right";
  }
  // The straight pieces run unbroken from edge to edge.
  for (int Row = 0; Row < Height; ++Row) {
    EXPECT_EQ(Font[0xB3][Row], Vertical[1]) << "row " << Row;
    EXPECT_EQ(Font[0xBA][Row], Vertical[2]) << "row " << Row;
  }
  for (int X = 0; X < 8; ++X) {
    EXPECT_EQ(Column(0xC4, X), Horizontal[1]) << "column " << X;
    EXPECT_EQ(Column(0xCD, X), Horizontal[2]) << "column " << X;
  }
}

TEST(FontTest, BlocksFillTheCellAndTheHalvesTileIt) {
  for (int Row = 0; Row < Height; ++Row) {
    EXPECT_EQ(Font[0xDB][Row], 0xFF) << "full block, row " << Row;
    EXPECT_EQ(Font[0xDF][Row] | Font[0xDC][Row], 0xFF) << "upper and lower, row " << Row;
    EXPECT_EQ(Font[0xDF][Row] & Font[0xDC][Row], 0x00) << "upper and lower, row " << Row;
    EXPECT_EQ(Font[0xDD][Row], 0xF0) << "left half, row " << Row;
    EXPECT_EQ(Font[0xDE][Row], 0x0F) << "right half, row " << Row;
  }
  EXPECT_EQ(Font[0xDF][0], 0xFF);
  EXPECT_EQ(Font[0xDC][Height - 1], 0xFF);
}

TEST(Cp437Test, EveryByteRoundTripsThroughUnicode) {
  for (int Byte = 0; Byte < 256; ++Byte)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode[Byte]), Byte) << Hex(Byte);
  for (char32_t Ascii = 0; Ascii < 0x80; ++Ascii)
    EXPECT_EQ(UnicodeToCp437(Ascii), static_cast<int>(Ascii));
  EXPECT_EQ(Cp437ToUnicode[0x01], U'\u263A');
  EXPECT_EQ(Cp437ToUnicode[0x7F], U'\u2302');
  EXPECT_EQ(Cp437ToUnicode[0xE1], U'\u00DF');
  EXPECT_EQ(Cp437ToUnicode[0xFF], U'\u00A0');
}

// One, two and three bytes of UTF-8; the blank 0 as a space.
TEST(Cp437Test, TextBecomesTheUtf8OfWhatItShows) {
  EXPECT_EQ(Cp437ToUtf8(std::string("Hit\x00key", 7)), "Hit key");
  EXPECT_EQ(Cp437ToUtf8("\x01\x7F"), "\xE2\x98\xBA\xE2\x8C\x82");      // U+263A U+2302
  EXPECT_EQ(Cp437ToUtf8("\xE1\xFF\x80"), "\xC3\x9F\xC2\xA0\xC3\x87");  // U+00DF U+00A0 U+00C7
  EXPECT_EQ(Cp437ToUtf8(""), "");
}

TEST(Cp437Test, CharactersOutsideTheSetAreRejected) {
  for (char32_t Character : {U'\u0080', U'\u00A4', U'\u03B2', U'\u20AC', U'\u2126', U'\uFFFD',
                             U'\U0001F600', char32_t{0x110000}, char32_t{0xFFFFFFFF}})
    EXPECT_EQ(UnicodeToCp437(Character), -1) << static_cast<unsigned>(Character);
}

}  // namespace
