// Saving the picture as a PNG, for tests and the screenshots, and the PNG writer
// the icon's tool shares.
#include <png.h>

#include <cstdio>
#include <vector>

#include "Headless.h"
#include "Palette.h"
#include "Picture.h"

// Samples the palette-indexed picture into a packed RGB buffer, which WritePng has libpng encode.
// Sizes that are not positive, or beyond sixteen times the screen's, are refused before anything
// is allocated.
bool SavePicturePng(const std::string& Path, int Width, int Height) {
  if (Width <= 0 || Height <= 0 || Width > 16 * ScreenWidth || Height > 16 * ScreenHeight)
    return false;
  std::vector<png_byte> Rgb(static_cast<size_t>(Width) * Height * 3);
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) {
      // Integer division rounds down: at twice the screen's height, rows 0 and 1 both read picture
      // row 0. The mask keeps the palette index within 0 to 15.
      const std::uint32_t Colour =
          PaletteRgb[Picture[Y * ScreenHeight / Height][X * ScreenWidth / Width] & 15];
      png_byte* Pixel = &Rgb[(static_cast<size_t>(Y) * Width + X) * 3];
      Pixel[0] = static_cast<png_byte>(Colour >> 16);
      Pixel[1] = static_cast<png_byte>(Colour >> 8);
      Pixel[2] = static_cast<png_byte>(Colour);
    }
  return WritePng(Path, Width, Height, false, Rgb.data());
}

bool WritePng(const std::string& Path, int Width, int Height, bool Alpha,
              const unsigned char* Pixels) {
  png_image Image{};
  Image.version = PNG_IMAGE_VERSION;
  Image.width = static_cast<png_uint_32>(Width);
  Image.height = static_cast<png_uint_32>(Height);
  Image.format = Alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // Stride 0 means rows without padding, so Pixels must hold Width * Height * 3 bytes, or * 4 with
  // Alpha.
  return png_image_write_to_file(&Image, Path.c_str(), 0, Pixels, 0, nullptr) != 0;
}
