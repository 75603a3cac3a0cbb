// The build-time font readers on the fonts the glyphs come from, and on malformed
// files kept from the fuzzer and by hand: each gets a clean error, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "FontFiles.h"

namespace {

std::string ErrorOf(void (*Read)(Bytes), const std::vector<unsigned char>& Data) {
  try {
    Read(Data);
  } catch (const std::runtime_error& Error) {
    return Error.what();
  }
  return {};
}

void ReadPcf(Bytes Data) { ParsePcf(Data); }
void ReadPsf(Bytes Data) { ParsePsf(Data); }

TEST(FontReaders, ReadTheFontsTheGlyphsComeFrom) {
  const PsfFont Vga = ParsePsf(ReadFontFile(ORBITS_FONT_VGA));
  EXPECT_GE(Vga.Glyphs.size(), 256u);
  const auto Terminus = ParsePcf(ReadFontFile(ORBITS_FONT_TERMINUS));
  EXPECT_TRUE(Terminus['A'].has_value());
}

// Every file kept in tests/fonts is malformed: each reader refuses it with a message.
TEST(FontReaders, RefuseMalformedFilesWithAMessage) {
  int Files = 0;
  for (const auto& Entry : std::filesystem::directory_iterator(ORBITS_BAD_FONTS)) {
    const std::vector<unsigned char> Data = ReadFontFile(Entry.path().string());
    const bool Pcf = Entry.path().extension() == ".pcf";
    const std::string Error = ErrorOf(Pcf ? ReadPcf : ReadPsf, Data);
    EXPECT_NE(Error, "") << Entry.path() << " was read as a font";
    ++Files;
  }
  EXPECT_GT(Files, 0);
}

TEST(FontReaders, AFontWhoseHeightOverflowsIsRefused) {
  const std::vector<unsigned char> Data =
      ReadFontFile(std::string(ORBITS_BAD_FONTS) + "/ascent-descent-overflow.pcf");
  EXPECT_EQ(ErrorOf(ReadPcf, Data), "is 2147483647+2147483647 pixels high; 14 are needed");
}

}  // namespace
