// PCF, the X server's compiled bitmap font: a table of contents, then tables whose
// format word says how each is laid out (byte order, bit order, row padding).
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "FontFiles.h"

namespace {

// Table types are single bits, but a contents entry carries exactly one, so FindTable compares
// them for equality.
constexpr std::uint32_t PropertiesTable = 1 << 0;
constexpr std::uint32_t AcceleratorsTable = 1 << 1;
constexpr std::uint32_t MetricsTable = 1 << 2;
constexpr std::uint32_t BitmapsTable = 1 << 3;
constexpr std::uint32_t EncodingsTable = 1 << 5;
constexpr std::uint32_t BdfAcceleratorsTable = 1 << 8;

constexpr std::uint32_t DefaultFormat = 0x000;
constexpr std::uint32_t CompressedMetrics = 0x100;
// Keeps the layout kind and drops the low byte, which holds row padding, byte order, bit order and
// unit size; those may vary within one layout.
constexpr std::uint32_t FormatMask = 0xFFFFFF00;
constexpr std::uint32_t BigEndianBytes = 1 << 2;
constexpr std::uint32_t MostSignificantBitFirst = 1 << 3;

constexpr std::uint32_t MaximumTables = 1024;
constexpr std::uint32_t NoGlyph = 0xFFFF;

// A view into the file's bytes, not a copy: the buffer given to ParsePcf must outlive it. Offsets
// passed to the readers count from the format word, so a table's first own field is at 4.
struct Table {
  std::uint32_t Format;
  Bytes Data;  // from the table's own format word on
  bool BigEndian() const { return Format & BigEndianBytes; }
  std::uint32_t U8(std::size_t Offset, const char* What) const {
    return ReadUnsigned(Data, Offset, 1, false, What);
  }
  std::int32_t S16(std::size_t Offset, const char* What) const {
    // The narrowing cast restores the sign: 0xFFFF becomes -1, not 65535.
    return static_cast<std::int16_t>(ReadUnsigned(Data, Offset, 2, BigEndian(), What));
  }
  std::int32_t S32(std::size_t Offset, const char* What) const {
    return static_cast<std::int32_t>(ReadUnsigned(Data, Offset, 4, BigEndian(), What));
  }
};

// The glyph's inked box in pixels: columns Left up to but not including Right, Ascent rows above
// the baseline and Descent rows below it. Either end may be negative, so only the sums and
// differences give its size.
struct GlyphMetric {
  int Left, Right, Ascent, Descent;
};

[[noreturn]] void Fail(const std::string& Message) { throw std::runtime_error(Message); }

// Walks the 16-byte contents entries that follow the 8-byte file header and returns the first of
// the wanted type, or nothing when there is none. The contents are little-endian whatever byte
// order the tables use.
std::optional<Table> FindTable(Bytes Data, std::uint32_t Type) {
  const std::uint32_t Count = ReadUnsigned(Data, 4, 4, false, "the table count");
  if (Count > MaximumTables) Fail("claims " + std::to_string(Count) + " tables");
  for (std::uint32_t Index = 0; Index < Count; ++Index) {
    const std::size_t Entry = 8 + 16 * static_cast<std::size_t>(Index);
    if (ReadUnsigned(Data, Entry, 4, false, "a table of contents entry") != Type) continue;
    const std::uint32_t Format = ReadUnsigned(Data, Entry + 4, 4, false, "a table format");
    const std::uint32_t Size = ReadUnsigned(Data, Entry + 8, 4, false, "a table size");
    const std::uint32_t Offset = ReadUnsigned(Data, Entry + 12, 4, false, "a table offset");
    // Must come before the subspan below: past the end, Data.size() - Offset would wrap and the
    // view would be invalid.
    if (Offset > Data.size())
      Fail("has table " + std::to_string(Type) + " at byte " + std::to_string(Offset) +
           ", past the end of the file");
    // Some fonts give their last table a size that runs past the end of the file, so
    // the size is taken as a bound only; every field is still read within the file.
    const Table Found{Format,
                      Data.subspan(Offset, std::min<std::size_t>(Size, Data.size() - Offset))};
    // The repeated format word is little-endian even in a table whose other fields are big-endian,
    // hence the fixed false.
    if (ReadUnsigned(Found.Data, 0, 4, false, "a table format") != Format)
      Fail("has table " + std::to_string(Type) + " whose format differs from its contents entry");
    return Found;
  }
  return std::nullopt;
}

// For tables the parser cannot do without: absence becomes an error instead of an empty result.
Table NeedTable(Bytes Data, std::uint32_t Type, const char* Name) {
  std::optional<Table> Found = FindTable(Data, Type);
  if (!Found) Fail(std::string("has no ") + Name + " table");
  return *Found;
}

// Upper case, with anything unprintable shown as '?' since it may end up in a message.
std::string Upper(std::string Text) {
  // The unsigned char parameter matters: std::toupper is undefined for negative values other than
  // EOF, which a plain char could hold.
  std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) {
    return C >= 0x20 && C < 0x7F ? static_cast<char>(std::toupper(C)) : '?';
  });
  return Text;
}

// The glyphs are taken by byte, so the font must be encoded in code page 437.
void CheckCharset(const Table& Props) {
  const std::int32_t Count = Props.S32(4, "the property count");
  if (Count < 0 || Count > 65536) Fail("claims " + std::to_string(Count) + " properties");
  // Properties take 9 bytes each and are padded to a multiple of 4. As 9 * Count and Count leave
  // the same remainder, Count alone gives the padding: 3 properties take 27 bytes plus 1, so the
  // size field is at 8 + 28 = 36.
  const std::size_t StringsSize = 8 + 9 * static_cast<std::size_t>(Count) + (4 - Count % 4) % 4;
  const std::int32_t StringsLength = Props.S32(StringsSize, "the property strings size");
  const std::size_t Strings = StringsSize + 4;
  // Strings is compared with the table size first, so the subtraction that follows cannot wrap.
  if (StringsLength < 0 || Strings > Props.Data.size() ||
      static_cast<std::size_t>(StringsLength) > Props.Data.size() - Strings)
    Fail("has property strings outside their table");
  const Bytes Pool = Props.Data.subspan(Strings, StringsLength);
  auto StringAt = [&](std::int32_t Offset) {
    if (Offset < 0 || static_cast<std::size_t>(Offset) >= Pool.size())
      Fail("has a property string outside its table");
    const auto Start = Pool.begin() + Offset;
    // The search stops at the end of the pool, so a string without its terminating zero is
    // reported, not read on into whatever follows.
    const auto End = std::find(Start, Pool.end(), 0);
    if (End == Pool.end()) Fail("has an unterminated property string");
    return std::string(Start, End);
  };
  std::string Registry, Encoding;
  for (std::int32_t Index = 0; Index < Count; ++Index) {
    const std::size_t Entry = 8 + 9 * static_cast<std::size_t>(Index);
    // Kind 0 marks an integer property, whose value is a number and must not be used as a string
    // offset.
    if (Props.U8(Entry + 4, "a property kind") == 0) continue;
    const std::string Name = StringAt(Props.S32(Entry, "a property name"));
    const std::string Value = StringAt(Props.S32(Entry + 5, "a property value"));
    if (Name == "CHARSET_REGISTRY") Registry = Upper(Value);
    if (Name == "CHARSET_ENCODING") Encoding = Upper(Value);
  }
  // A font lacking either property leaves that string empty and is refused here too.
  if (Registry != "IBM" || (Encoding != "CP437" && Encoding != "437"))
    Fail("is encoded as \"" + Registry + "-" + Encoding + "\"; an IBM-CP437 font is needed");
}

// Reads either metrics layout into one form. Field 2, the advance width, is skipped in both, as
// are the attributes that end an uncompressed entry; the glyph's position in the result is the
// index the encoding table uses.
std::vector<GlyphMetric> ReadMetrics(const Table& Table) {
  std::vector<GlyphMetric> Result;
  if ((Table.Format & FormatMask) == CompressedMetrics) {
    const std::int32_t Count = Table.S16(4, "the metrics count");
    if (Count < 0) Fail("has a negative metrics count");
    for (std::int32_t Index = 0; Index < Count; ++Index) {
      const std::size_t At = 6 + 5 * static_cast<std::size_t>(Index);
      auto Field = [&](int Number) {
        // Compressed metrics are bytes biased by 0x80: 0x88 means 8 and 0x7F means -1.
        return static_cast<int>(Table.U8(At + Number, "a glyph metric")) - 0x80;
      };
      Result.push_back({Field(0), Field(1), Field(3), Field(4)});
    }
  } else if ((Table.Format & FormatMask) == DefaultFormat) {
    const std::int32_t Count = Table.S32(4, "the metrics count");
    if (Count < 0 || Count > 65536) Fail("claims " + std::to_string(Count) + " glyph metrics");
    for (std::int32_t Index = 0; Index < Count; ++Index) {
      const std::size_t At = 8 + 12 * static_cast<std::size_t>(Index);
      auto Field = [&](int Number) { return Table.S16(At + 2 * Number, "a glyph metric"); };
      Result.push_back({Field(0), Field(1), Field(3), Field(4)});
    }
  } else {
    Fail("has metrics in an unknown format");
  }
  return Result;
}

// The bitmap data of the format the table's format word selects (its row padding).
Bytes BitmapPixels(const Table& Bits, std::size_t GlyphCount) {
  // Format word, count and one 4-byte offset per glyph come first, then four sizes, one for each
  // possible row padding. With 256 glyphs the sizes start at 1032 and the pixels at 1048.
  const std::size_t Sizes = 8 + 4 * GlyphCount;
  const std::int32_t Size = Bits.S32(Sizes + 4 * (Bits.Format & 3), "the bitmap size");
  const std::size_t Start = Sizes + 16;
  if (Size < 0 || Start > Bits.Data.size() ||
      static_cast<std::size_t>(Size) > Bits.Data.size() - Start)
    Fail("has bitmap data outside its table");
  return Bits.Data.subspan(Start, Size);
}

// Places glyph Index, whose rows are padded and ordered as the bitmap table's format
// says, into a cell whose top row is Ascent pixels above the baseline.
Glyph ReadGlyph(const Table& Bits, Bytes Pixels, const GlyphMetric& M, int Ascent,
                std::uint32_t Index, int Code) {
  // These limits keep the writes below inside the cell: Left + X stays within 0 to 7, and the row
  // index within 0 to 13. The baseline is shared, so a glyph of few enough rows is still refused
  // if it reaches too far above or below it.
  if (M.Right < M.Left || M.Ascent + M.Descent < 0 || M.Left < 0 || M.Right > CellWidth ||
      M.Ascent > Ascent || M.Descent > CellHeight - Ascent)
    Fail("has a glyph for code " + std::to_string(Code) + " that does not fit an 8x14 cell");
  const std::int32_t GlyphStart =
      Bits.S32(8 + 4 * static_cast<std::size_t>(Index), "a bitmap offset");
  if (GlyphStart < 0) Fail("has a negative bitmap offset");
  // Both are powers of two, 1 to 8 bytes: Pad is what row lengths are rounded up to, Unit the
  // group within which bytes may be swapped.
  const std::size_t Pad = std::size_t{1} << (Bits.Format & 3);
  const std::size_t Unit = std::size_t{1} << (Bits.Format >> 4 & 3);
  const bool MostSignificantFirst = Bits.Format & MostSignificantBitFirst;
  const bool SwapUnits = Bits.BigEndian() != MostSignificantFirst;
  const int Width = M.Right - M.Left;
  // Whole bytes for the width, rounded up to Pad: a width of 8 with Pad 4 needs 1 byte but
  // occupies 4.
  const std::size_t RowBytes = ((Width + 7) / 8 + Pad - 1) / Pad * Pad;

  // Starts blank, so cell pixels outside the glyph's box stay clear and a glyph with an empty box
  // yields an empty cell.
  Glyph Result{};
  for (int Row = 0; Row < M.Ascent + M.Descent; ++Row)
    for (int X = 0; X < Width; ++X) {
      std::size_t At = GlyphStart + Row * RowBytes + X / 8;
      // Bytes stored in the opposite order to the bits are reversed within each unit.
      if (SwapUnits) At = At / Unit * Unit + (Unit - 1 - At % Unit);
      // GlyphStart was only checked for its sign, so this bounds check is what catches an offset
      // beyond the pixels.
      const std::uint32_t Byte = ReadUnsigned(Pixels, At, 1, false, "a glyph bitmap");
      const int Bit = MostSignificantFirst ? 7 - X % 8 : X % 8;
      // The cell is leftmost-bit-first whatever the file's order: Left 1 and X 2 set 0x80 >> 3 =
      // 0x10.
      if (Byte >> Bit & 1) Result[Ascent - M.Ascent + Row] |= 0x80 >> (M.Left + X);
    }
  return Result;
}

}  // namespace

// Validates the charset, height and table counts before any glyph is decoded, since ReadGlyph
// relies on an ascent within the cell and an index within the metrics. Malformed input throws; a
// code without a glyph stays empty.
std::array<std::optional<Glyph>, 256> ParsePcf(Bytes Data) {
  if (Data.size() < 8 || Data[0] != 1 || Data[1] != 'f' || Data[2] != 'c' || Data[3] != 'p')
    Fail("is not a PCF font (bad magic number)");
  CheckCharset(NeedTable(Data, PropertiesTable, "properties"));

  // The BDF accelerators win when present; the plain table is required only without them. Ascent
  // and descent are read from the same offsets in either.
  std::optional<Table> Accel = FindTable(Data, BdfAcceleratorsTable);
  if (!Accel) Accel = NeedTable(Data, AcceleratorsTable, "accelerators");
  const std::int32_t Ascent = Accel->S32(12, "the font ascent");
  const std::int32_t Descent = Accel->S32(16, "the font descent");
  // Compared without adding them: a crafted file's two could overflow the sum.
  if (Ascent < 0 || Descent < 0 || Ascent > CellHeight || Descent != CellHeight - Ascent)
    Fail("is " + std::to_string(Ascent) + "+" + std::to_string(Descent) + " pixels high; " +
         std::to_string(CellHeight) + " are needed");

  const std::vector<GlyphMetric> Metrics = ReadMetrics(NeedTable(Data, MetricsTable, "metrics"));
  const Table Bits = NeedTable(Data, BitmapsTable, "bitmaps");
  if ((Bits.Format & FormatMask) != DefaultFormat) Fail("has bitmaps in an unknown format");
  const std::int32_t GlyphCount = Bits.S32(4, "the bitmap count");
  // Equal counts let one index check, made against Metrics, cover the bitmap offsets as well.
  if (GlyphCount < 0 || static_cast<std::size_t>(GlyphCount) != Metrics.size())
    Fail("has " + std::to_string(GlyphCount) + " bitmaps for " + std::to_string(Metrics.size()) +
         " glyph metrics");

  const Table Codes = NeedTable(Data, EncodingsTable, "encodings");
  if ((Codes.Format & FormatMask) != DefaultFormat) Fail("has encodings in an unknown format");
  const std::int32_t FirstColumn = Codes.S16(4, "the encoding range");
  const std::int32_t LastColumn = Codes.S16(6, "the encoding range");
  const std::int32_t FirstRow = Codes.S16(8, "the encoding range");
  const std::int32_t LastRow = Codes.S16(10, "the encoding range");
  // The column limits also keep Code within the 256 entries of Result.
  if (FirstColumn < 0 || LastColumn > 255 || FirstColumn > LastColumn || FirstRow < 0 ||
      LastRow > 255 || FirstRow > LastRow)
    Fail("has an invalid encoding range");

  const Bytes Pixels = BitmapPixels(Bits, Metrics.size());
  std::array<std::optional<Glyph>, 256> Result;
  if (FirstRow != 0) return Result;  // no single-byte codes at all
  for (int Code = FirstColumn; Code <= LastColumn; ++Code) {
    // The indices follow the format word, four 16-bit range limits and a 16-bit default character,
    // 14 bytes together. Row 0 is the first row stored, so only the column counts: with
    // FirstColumn 32, code 65 is at 14 + 66 = 80.
    const std::size_t At = 14 + 2 * static_cast<std::size_t>(Code - FirstColumn);
    // Read unsigned, unlike the range limits: through S16 a missing glyph would be -1 and not
    // match NoGlyph.
    const std::uint32_t Index = ReadUnsigned(Codes.Data, At, 2, Codes.BigEndian(), "a glyph index");
    if (Index == NoGlyph) continue;
    if (Index >= Metrics.size())
      Fail("maps code " + std::to_string(Code) + " to glyph " + std::to_string(Index) + " of " +
           std::to_string(Metrics.size()));
    Result[Code] = ReadGlyph(Bits, Pixels, Metrics[Index], Ascent, Index, Code);
  }
  return Result;
}
