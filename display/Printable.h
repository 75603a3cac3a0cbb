#pragma once
// Text from outside the program (an argument, an environment variable) as it may
// stand in its one-line messages on a terminal: a control character, C0 or C1
// (DEL, ESC, the C1 introducer 0xC2 0x9B, a lone 0x9B byte), would start a line of
// its own or make the terminal act on it, and is shown as '?', as is any byte that
// is not part of a well-formed UTF-8 character. Text longer than Most bytes is cut
// after whole characters and ends with "…".
#include <cstddef>
#include <string>
#include <string_view>

inline std::string Printable(std::string_view Text, std::size_t Most = 100) {
  std::string Shown;
  for (std::size_t At = 0; At < Text.size();) {
    const auto Lead = static_cast<unsigned char>(Text[At]);
    // The length of the character that starts here, and its smallest code point.
    const std::size_t Length = Lead < 0x80                    ? 1
                               : Lead >= 0xC2 && Lead <= 0xDF ? 2
                               : Lead >= 0xE0 && Lead <= 0xEF ? 3
                               : Lead >= 0xF0 && Lead <= 0xF4 ? 4
                                                              : 0;
    char32_t Code = Length == 1 ? Lead : Lead & (0x7F >> Length);
    bool WellFormed = Length > 0 && At + Length <= Text.size();
    for (std::size_t Next = 1; WellFormed && Next < Length; ++Next) {
      const auto Byte = static_cast<unsigned char>(Text[At + Next]);
      WellFormed = (Byte & 0xC0) == 0x80;
      Code = Code << 6 | (Byte & 0x3F);
    }
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    WellFormed = WellFormed && Code >= Smallest[Length] && Code <= 0x10FFFF &&
                 (Code < 0xD800 || Code > 0xDFFF);
    const std::size_t Taken = WellFormed ? Length : 1;
    if (Shown.size() + Taken > Most) {
      Shown += "…";
      break;
    }
    const bool Control = !WellFormed || Code < 0x20 || (Code >= 0x7F && Code <= 0x9F);
    if (Control)
      Shown += '?';
    else
      Shown.append(Text.data() + At, Taken);
    At += Taken;
  }
  return Shown;
}
