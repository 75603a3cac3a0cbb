#pragma once
// 8x14 glyphs of the 256 characters of code page 437, one byte a row, most
// significant bit leftmost. Generated at build time from the console fonts.
extern const unsigned char Font[256][14];
