#include "Palette.h"

namespace {

// The 6-bit colour value of each palette index.
// clang-format off
constexpr std::array<std::uint8_t, 16> PaletteValues = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07,
    0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
};
// clang-format on

// Bits 0-2 add blue, green, red at two-thirds intensity; bits 3-5 at one-third.
std::uint32_t EgaToRgb(std::uint8_t Value) {
  auto Channel = [Value](int Bit) -> std::uint32_t {
    return ((Value >> Bit) & 1) * 0xAA + ((Value >> (Bit + 3)) & 1) * 0x55;
  };
  return Channel(2) << 16 | Channel(1) << 8 | Channel(0);
}

std::array<std::uint32_t, 16> MakePaletteRgb() {
  std::array<std::uint32_t, 16> Rgb{};
  for (int Index = 0; Index < 16; ++Index) Rgb[Index] = EgaToRgb(PaletteValues[Index]);
  return Rgb;
}

}  // namespace

const std::array<std::uint32_t, 16> PaletteRgb = MakePaletteRgb();
