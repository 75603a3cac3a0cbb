#pragma once
// The PC character set, code page 437, and Unicode.
#include <array>
#include <string>
#include <string_view>

extern const std::array<char32_t, 256> Cp437ToUnicode;
// The code page 437 byte of a Unicode character, or -1 when it has none.
// ASCII maps to itself; the pictures of the control characters (U+263A, U+2302 ...)
// map to their bytes too.
int UnicodeToCp437(char32_t Character);
// Text in code page 437 as UTF-8, each byte as the character it shows; 0, which
// shows blank, as a space.
std::string Cp437ToUtf8(std::string_view Text);
