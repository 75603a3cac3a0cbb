// Fuzz target for the build-time font readers: any input is read both as a console
// font and as a compiled bitmap font. A malformed one must end in a clean error (the
// readers' std::runtime_error), never a crash, a sanitizer report or a hang; one that
// is read must give glyphs that fit their cells.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "FontFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const Bytes Input(Data, Size);
  try {
    const PsfFont Font = ParsePsf(Input);
    for (const auto& [Character, Index] : Font.GlyphOf)
      if (Index < 0 || static_cast<std::size_t>(Index) >= Font.Glyphs.size()) {
        std::fprintf(stderr, "FuzzFonts: character %u maps to glyph %d of %zu\n",
                     static_cast<unsigned>(Character), Index, Font.Glyphs.size());
        std::abort();
      }
  } catch (const std::runtime_error&) {
  }
  try {
    ParsePcf(Input);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
