#pragma once
// The 16 colours: EGA 6-bit colour values, and what they are in 8-bit RGB.
#include <array>
#include <cstdint>

extern const std::array<std::uint8_t, 16> PaletteValues;
// 0xRRGGBB for a 6-bit EGA colour value.
std::uint32_t EgaToRgb(std::uint8_t Value);
// 0xRRGGBB of each palette index.
extern const std::array<std::uint32_t, 16> PaletteRgb;
