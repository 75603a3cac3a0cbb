// Draws the program's icon with its own display services, the Sun at one focus of
// a planet's orbit on a yellow-framed black disc, and saves it as a square PNG of
// the size asked for. The picture's pixels are wide apart and few for an icon, so
// each icon pixel averages the area it covers; outside the disc is transparent.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "Display.h"
#include "Headless.h"
#include "Palette.h"
#include "Picture.h"

namespace {

// A part of the picture that looks square on a 4:3 display: 478 columns of pixels
// 187/256 as wide as they are tall match the 350 rows.
constexpr int Left = 81, Right = 558, Top = 0, Bottom = ScreenHeight - 1;
constexpr int Outside = 9;  // drawn outside the disc, saved transparent

// Draws a closed ellipse centred on the origin, as straight pieces.
void Ellipse(double A, double B, int Colour) {
  constexpr int Pieces = 720;
  for (int I = 0; I < Pieces; ++I) {
    const double T1 = 2 * std::numbers::pi * I / Pieces,
                 T2 = 2 * std::numbers::pi * (I + 1) / Pieces;
    Line(static_cast<float>(A * std::cos(T1)), static_cast<float>(B * std::sin(T1)),
         static_cast<float>(A * std::cos(T2)), static_cast<float>(B * std::sin(T2)), Colour);
  }
}

void Disc(float X, float Y, float Radius, int Colour) {
  Circle(X, Y, Radius, Colour);
  Paint(X, Y, Colour);
}

void DrawIcon() {
  ClearTextScreen();
  SetGraphicsMode();
  SetViewport(Left, Top, Right, Bottom, Outside, Outside);
  SetWindow(-1, -1, 1, 1);
  // Painting stops only at its own colour: the black disc first, then its yellow
  // rim between two yellow circles.
  constexpr float DiscRadius = 0.985f, RimRadius = 0.93f;
  Disc(0, 0, RimRadius, 0);
  Circle(0, 0, RimRadius, 14);
  Circle(0, 0, DiscRadius, 14);
  Paint((DiscRadius + RimRadius) / 2, 0, 14);
  // The orbit: an ellipse of eccentricity 0.6 as a band thick enough for 64 pixels.
  constexpr double A = 0.7, Eccentricity = 0.6, HalfBand = 0.035;
  const double B = A * std::sqrt(1 - Eccentricity * Eccentricity), Focus = A * Eccentricity;
  Ellipse(A + HalfBand, B + HalfBand, 11);
  Ellipse(A - HalfBand, B - HalfBand, 11);
  Paint(static_cast<float>(A), 0, 11);
  Disc(static_cast<float>(Focus), 0, 0.15f, 14);
  // The planet, a little past the top of its orbit.
  const double T = 0.6 * std::numbers::pi;
  Disc(static_cast<float>(A * std::cos(T)), static_cast<float>(B * std::sin(T)), 0.085f, 15);
  EndProgram();
}

// How much of each source pixel from First on lies in [Start, End), in pixels.
struct Span {
  int First;
  std::vector<double> Weights;
};

Span Cover(double Start, double End) {
  Span Result{static_cast<int>(std::floor(Start)), {}};
  for (int P = Result.First; P < End; ++P)
    Result.Weights.push_back(std::fmin(End, P + 1) - std::fmax(Start, P));
  return Result;
}

bool SaveIcon(const std::string& Path, int Size) {
  constexpr int Width = Right - Left + 1, Height = Bottom - Top + 1;
  std::vector<unsigned char> Rgba(static_cast<size_t>(Size) * Size * 4);
  for (int Y = 0; Y < Size; ++Y) {
    const Span Rows =
        Cover(static_cast<double>(Y) * Height / Size, static_cast<double>(Y + 1) * Height / Size);
    for (int X = 0; X < Size; ++X) {
      const Span Columns =
          Cover(static_cast<double>(X) * Width / Size, static_cast<double>(X + 1) * Width / Size);
      double Total = 0, Opaque = 0, Sum[3] = {0, 0, 0};
      for (size_t J = 0; J < Rows.Weights.size(); ++J)
        for (size_t I = 0; I < Columns.Weights.size(); ++I) {
          const double W = Rows.Weights[J] * Columns.Weights[I];
          const int Colour = Picture[Top + Rows.First + static_cast<int>(J)]
                                    [Left + Columns.First + static_cast<int>(I)];
          Total += W;
          if (Colour == Outside) continue;
          Opaque += W;
          for (int C = 0; C < 3; ++C) Sum[C] += W * ((PaletteRgb[Colour] >> (16 - 8 * C)) & 0xFF);
        }
      unsigned char* Pixel = &Rgba[(static_cast<size_t>(Y) * Size + X) * 4];
      for (int C = 0; C < 3; ++C)
        Pixel[C] = static_cast<unsigned char>(Opaque > 0 ? std::lround(Sum[C] / Opaque) : 0);
      Pixel[3] = static_cast<unsigned char>(std::lround(255 * Opaque / Total));
    }
  }
  return WritePng(Path, Size, Size, true, Rgba.data());
}

}  // namespace

int main(int ArgumentCount, char** Arguments) {
  char* End = nullptr;
  const long Size = ArgumentCount == 3 ? std::strtol(Arguments[2], &End, 10) : 0;
  if (ArgumentCount != 3 || *End != '\0' || Size < 16 || Size > 1024) {
    std::fprintf(stderr, "Usage: icon_gen FILE.png SIZE (16 to 1024 pixels)\n");
    return 2;
  }
  const HeadlessResult Result = RunHeadless(DrawIcon, {});
  if (Result.Status != 0) {
    std::fprintf(stderr, "icon_gen: drawing failed (status %d)\n", Result.Status);
    return 1;
  }
  if (!SaveIcon(Arguments[1], static_cast<int>(Size))) {
    std::fprintf(stderr, "icon_gen: cannot write %s\n", Arguments[1]);
    return 1;
  }
  return 0;
}
