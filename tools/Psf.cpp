// PSF1, the console font format: a 4-byte header, the glyphs, then for each glyph
// the Unicode characters it shows.
#include <stdexcept>

#include "FontFiles.h"

namespace {

constexpr unsigned Mode512 = 0x01;
constexpr unsigned ModeHasTable = 0x02;
constexpr unsigned ModeHasSequences = 0x04;
// U+FFFE and U+FFFF are noncharacters in Unicode, so neither marker can clash with a real table
// entry.
constexpr std::uint32_t SequenceStart = 0xFFFE;
constexpr std::uint32_t GlyphEnd = 0xFFFF;

std::uint32_t Read16(Bytes Data, std::size_t Offset) {
  return ReadUnsigned(Data, Offset, 2, false, "a Unicode table entry");
}

}  // namespace

PsfFont ParsePsf(Bytes Data) {
  // Tested before the PSF1 magic, which such a file would fail too, with a less helpful message.
  if (Data.size() >= 4 && Data[0] == 0x72 && Data[1] == 0xB5 && Data[2] == 0x4A && Data[3] == 0x86)
    throw std::runtime_error("is a PSF2 font; a PSF1 font is needed");
  if (Data.size() < 4 || Data[0] != 0x36 || Data[1] != 0x04)
    throw std::runtime_error("is not a PSF1 console font (bad magic number)");
  const unsigned Mode = Data[2];
  const int Height = Data[3];
  // A mode of 0x09, for example, leaves 0x08 after masking and is refused.
  if (Mode & ~(Mode512 | ModeHasTable | ModeHasSequences))
    throw std::runtime_error("has unknown PSF1 mode bits " + std::to_string(Mode));
  if (Height != CellHeight)
    throw std::runtime_error("has glyphs " + std::to_string(Height) + " rows high; " +
                             std::to_string(CellHeight) + " are needed");
  // Either bit will do, since the loop below reads both kinds of table alike.
  if (!(Mode & (ModeHasTable | ModeHasSequences))) throw std::runtime_error("has no Unicode table");

  const int Count = Mode & Mode512 ? 512 : 256;
  const std::size_t TableStart = 4 + static_cast<std::size_t>(Count) * CellHeight;
  // Once this passes, the copy loop below can index Data without further checks.
  if (Data.size() < TableStart)
    throw std::runtime_error("is truncated: its " + std::to_string(Count) + " glyphs need " +
                             std::to_string(TableStart) + " bytes");

  PsfFont Font;
  Font.Glyphs.resize(Count);
  for (int Index = 0; Index < Count; ++Index)
    for (int Row = 0; Row < CellHeight; ++Row)
      Font.Glyphs[Index][Row] = Data[4 + static_cast<std::size_t>(Index) * CellHeight + Row];

  std::size_t Offset = TableStart;
  // The table holds no glyph numbers: the run up to the Nth GlyphEnd belongs to glyph N - 1, so
  // even a glyph without characters needs its terminator.
  for (int Index = 0; Index < Count; ++Index) {
    // Single characters come first; sequences (a base with combining marks) follow
    // SequenceStart and are of no use for a one-byte character set.
    bool InSequences = false;
    // For glyph 5, the entries 0x0041, 0x00C5, 0xFFFE, 0x0041, 0x030A, 0xFFFF offer U+0041 and
    // U+00C5 with index 5 and skip the rest.
    for (;;) {
      const std::uint32_t Value = Read16(Data, Offset);
      // Advancing before the tests steps over GlyphEnd too, so the next glyph starts at its own
      // first entry.
      Offset += 2;
      if (Value == GlyphEnd) break;
      if (Value == SequenceStart)
        InSequences = true;
      else if (!InSequences)
        Font.GlyphOf.emplace(static_cast<char32_t>(Value), Index);
    }
  }
  return Font;
}
