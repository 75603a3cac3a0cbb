#pragma once
// The 16 colours, as the fronts and the picture tools show them.
#include <array>
#include <cstdint>

// 0xRRGGBB of each palette index.
extern const std::array<std::uint32_t, 16> PaletteRgb;
