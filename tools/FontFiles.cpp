/*
 * Loads a font file into memory and decodes integers from its bytes. ReadFontFile collects zlib's
 * output chunk by chunk under a size cap; ReadUnsigned then picks fields out of such bytes after a
 * range check. Both report failure by throwing, with messages worded to follow a file's name.
 */
#include "FontFiles.h"

#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

// Far beyond any console font; stops a hostile archive from filling memory.
constexpr std::size_t MaximumFileSize = 16u << 20;

}  // namespace

std::vector<unsigned char> ReadFontFile(const std::string& Path) {
  // gzread passes an uncompressed file through unchanged.
  errno = 0;
  gzFile File = gzopen(Path.c_str(), "rb");
  if (File == nullptr)
    throw std::runtime_error(std::string("cannot be opened: ") +
                             (errno != 0 ? std::strerror(errno) : "out of memory"));
  std::vector<unsigned char> Data;
  unsigned char Buffer[16384];
  for (;;) {
    const int Count = gzread(File, Buffer, sizeof Buffer);
    if (Count < 0) {
      int Code = 0;
      // Copied before gzclose, which frees the text gzerror points to.
      const std::string Message = gzerror(File, &Code);
      gzclose(File);
      throw std::runtime_error("cannot be read: " + Message);
    }
    if (Count == 0) break;
    // Tested before the insert, so Data never grows past the cap.
    if (Data.size() + Count > MaximumFileSize) {
      gzclose(File);
      throw std::runtime_error("is larger than any font (over 16 MiB)");
    }
    Data.insert(Data.end(), Buffer, Buffer + Count);
  }
  // A truncated archive reads as far as it goes; only the close reports it.
  if (gzclose(File) != Z_OK) throw std::runtime_error("is a damaged or truncated gzip file");
  return Data;
}

std::uint32_t ReadUnsigned(Bytes Data, std::size_t Offset, int Size, bool BigEndian,
                           const char* What) {
  // Subtracting after the first test avoids Offset + Size, which could wrap for a huge Offset.
  if (Offset > Data.size() || static_cast<std::size_t>(Size) > Data.size() - Offset)
    throw std::runtime_error(std::string("is truncated: ") + What + " at byte " +
                             std::to_string(Offset) + " lies past the end of its data (" +
                             std::to_string(Data.size()) + " bytes)");
  std::uint32_t Value = 0;
  for (int Index = 0; Index < Size; ++Index) {
    // Takes the most significant byte first: little-endian 34 12 is read as 12, 34 and gives
    // 0x1234.
    const std::uint32_t Byte = Data[Offset + (BigEndian ? Index : Size - 1 - Index)];
    Value = Value << 8 | Byte;
  }
  return Value;
}
