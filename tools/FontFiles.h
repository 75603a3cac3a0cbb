#pragma once
// Readers of the console font files the glyphs are taken from. Each throws
// std::runtime_error with a readable message when a file is malformed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr int CellWidth = 8;
constexpr int CellHeight = 14;

// One byte a row, most significant bit leftmost.
using Glyph = std::array<unsigned char, CellHeight>;
using Bytes = std::span<const unsigned char>;

// The whole file, inflated when it is gzip-compressed.
std::vector<unsigned char> ReadFontFile(const std::string& Path);

struct PsfFont {
  std::vector<Glyph> Glyphs;
  std::map<char32_t, int> GlyphOf;  // from the font's Unicode table; first glyph wins
};

// A PSF1 console font of 8x14 glyphs with a Unicode table.
PsfFont ParsePsf(Bytes Data);

// A PCF bitmap font encoded in code page 437, by byte; a code the font lacks is empty.
std::array<std::optional<Glyph>, 256> ParsePcf(Bytes Data);

// An unsigned integer of Size bytes at Offset. Every field of a file is read through
// this, so a malformed file can never make a reader step past its end.
std::uint32_t ReadUnsigned(Bytes Data, std::size_t Offset, int Size, bool BigEndian,
                           const char* What);
