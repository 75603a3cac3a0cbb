// The window front's picture: the 640x350 palette indices scaled into the window
// surface, 4:3 between black bars, redrawing only the tiles that changed.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Palette.h"
#include "Picture.h"
#include "Sdl.h"
#include "WindowCounters.h"

using Sdl::Window;
WindowFrameHooks FrameHooks;

namespace {

// The picture in the window: 4:3, centred between black bars, each of its pixels
// a block of whole window pixels. Source column X covers window columns
// ColumnStart[X] up to ColumnStart[X + 1], and so on for the rows.
struct Placement {
  SDL_Surface* Surface;  // the window surface it was worked out for
  int Width, Height;
  int ColumnStart[ScreenWidth + 1];
  int RowStart[ScreenHeight + 1];
  int BlockWidth;  // every source column is this many window columns wide; 0 if they differ
  // The source column of each window column, from the picture's left edge,
  // for the widths that BlockWidth does not cover.
  std::vector<short> ColumnSource;
  // One window row of the picture, scaled, before it is written to its rows.
  std::vector<Uint32> Scaled;
};
Placement Place;
// Drawn into when the window surface does not have 32-bit pixels, then blitted.
SDL_Surface* Shadow;
Uint32 Colours[16];
// The picture as it was last shown: comparing with it finds what really changed,
// so that the cost of a frame follows the change and not the window size.
unsigned char Shown[ScreenHeight][ScreenWidth];
bool Redraw = true;  // the window is new or has a new size: draw all of it
bool Reshowing;      // the window lost its contents, but the surface still has them
bool Hidden;

// The picture is compared in tiles and sent to the window as runs of tiles.
constexpr int TileWidth = 16;
constexpr int TileHeight = 14;
constexpr int TileColumns = ScreenWidth / TileWidth;
constexpr int TileRows = ScreenHeight / TileHeight;
static_assert(TileColumns * TileWidth == ScreenWidth && TileRows * TileHeight == ScreenHeight);
SDL_Rect Runs[TileRows * (TileColumns + 1) / 2];

SDL_Surface* Target() { return Shadow ? Shadow : Place.Surface; }

// The part of the surface the window shows: all of it, unless the window is smaller
// than SDL believes.
int ShownWidth(const SDL_Surface* Surface) {
  return Sdl::WindowWidth > 0 ? std::min(Surface->w, Sdl::WindowWidth) : Surface->w;
}
int ShownHeight(const SDL_Surface* Surface) {
  return Sdl::WindowHeight > 0 ? std::min(Surface->h, Sdl::WindowHeight) : Surface->h;
}

void PlacePicture(SDL_Surface* Surface) {
  Place.Surface = Surface;
  Place.Width = ShownWidth(Surface);
  Place.Height = ShownHeight(Surface);
  int Width = Place.Width;
  int Height = Width * 3 / 4;
  if (Height > Place.Height) {
    Height = Place.Height;
    Width = Height * 4 / 3;
  }
  const int Left = (Place.Width - Width) / 2;
  const int Top = (Place.Height - Height) / 2;
  // Rounded up, so that window column C shows source column C * 640 / Width.
  for (int X = 0; X <= ScreenWidth; ++X)
    Place.ColumnStart[X] = Left + (X * Width + ScreenWidth - 1) / ScreenWidth;
  for (int Y = 0; Y <= ScreenHeight; ++Y)
    Place.RowStart[Y] = Top + (Y * Height + ScreenHeight - 1) / ScreenHeight;
  Place.Scaled.resize(static_cast<std::size_t>(Surface->w));
  Place.BlockWidth = Width % ScreenWidth == 0 ? Width / ScreenWidth : 0;
  if (Place.BlockWidth == 0 || Place.BlockWidth > 4) {
    Place.BlockWidth = 0;
    Place.ColumnSource.resize(static_cast<std::size_t>(Width));
    for (int X = 0; X < ScreenWidth; ++X)
      for (int C = Place.ColumnStart[X]; C < Place.ColumnStart[X + 1]; ++C)
        Place.ColumnSource[static_cast<std::size_t>(C - Left)] = static_cast<short>(X);
  }

  SDL_FreeSurface(Shadow);
  Shadow = nullptr;
  if (Surface->format->BytesPerPixel != 4)
    Shadow =
        SDL_CreateRGBSurfaceWithFormat(0, Surface->w, Surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
  for (int Index = 0; Index < 16; ++Index) {
    const std::uint32_t Rgb = PaletteRgb[static_cast<std::size_t>(Index)];
    Colours[Index] =
        SDL_MapRGB(Target()->format, (Rgb >> 16) & 0xFF, (Rgb >> 8) & 0xFF, Rgb & 0xFF);
  }
}

// Source pixels X1 to X2 of a row into a window row, when each is Block window
// pixels wide.
template <int Block>
void ScaleRow(const unsigned char* Source, int X1, int X2, Uint32* Into) {
  for (int X = X1; X <= X2; ++X, Into += Block) {
    const Uint32 Colour = Colours[Source[X]];
    for (int I = 0; I < Block; ++I) Into[I] = Colour;
  }
}

void ScaleRowByTable(const unsigned char* Source, int First, int Last, Uint32* Into) {
  const int Left = Place.ColumnStart[0];
  for (int C = First; C < Last; ++C)
    Into[C - First] = Colours[Source[Place.ColumnSource[static_cast<std::size_t>(C - Left)]]];
}

// Scales columns X1 to X2 of shown row Y into the target: the row is scaled once
// and written to each window row of its block.
void DrawShownRow(int Y, int X1, int X2) {
  SDL_Surface* Into = Target();
  const int Left = Place.ColumnStart[X1];
  const int Right = Place.ColumnStart[X2 + 1];
  const int Top = Place.RowStart[Y];
  const int Bottom = Place.RowStart[Y + 1];
  if (Top == Bottom || Left == Right) return;
  Uint32* Row = Place.Scaled.data() + Left;
  switch (Place.BlockWidth) {
    case 1: ScaleRow<1>(Shown[Y], X1, X2, Row); break;
    case 2: ScaleRow<2>(Shown[Y], X1, X2, Row); break;
    case 3: ScaleRow<3>(Shown[Y], X1, X2, Row); break;
    case 4: ScaleRow<4>(Shown[Y], X1, X2, Row); break;
    default: ScaleRowByTable(Shown[Y], Left, Right, Row); break;
  }
  auto* Pixels = static_cast<Uint8*>(Into->pixels);
  const auto Bytes = static_cast<std::size_t>(Right - Left) * sizeof(Uint32);
  for (int Line = Top; Line < Bottom; ++Line)
    std::memcpy(reinterpret_cast<Uint32*>(Pixels + Line * Into->pitch) + Left, Row, Bytes);
  if (FrameHooks.Wrote) FrameHooks.Wrote({Left, Top, Right - Left, Bottom - Top});
}

// The window rectangle that the inclusive source rectangle covers.
SDL_Rect WindowRect(int X1, int Y1, int X2, int Y2) {
  return {Place.ColumnStart[X1], Place.RowStart[Y1],
          Place.ColumnStart[X2 + 1] - Place.ColumnStart[X1],
          Place.RowStart[Y2 + 1] - Place.RowStart[Y1]};
}

// Takes the changed pixels of one row of tiles, from tile column First to Last,
// into Shown and draws them, marking the tiles they are in; returns whether any
// changed. The window is sent whole tiles, but only the eight-pixel words that
// changed are written to it, as writing the window's memory is the dearest part
// of a frame. A whole pixel row is compared first, as in most of them nothing
// changed.
bool DrawChangedPixels(int Row, int First, int Last, bool* Changed) {
  static_assert(TileWidth % 8 == 0);
  const int X1 = First * TileWidth, X2 = (Last + 1) * TileWidth - 1;
  bool Any = false;
  for (int Y = Row * TileHeight; Y < (Row + 1) * TileHeight; ++Y) {
    const unsigned char* Now = Picture[Y];
    unsigned char* Was = Shown[Y];
    if (std::memcmp(Now + X1, Was + X1, static_cast<std::size_t>(X2 - X1 + 1)) == 0) continue;
    auto Same = [&](int X) { return std::memcmp(Now + X, Was + X, 8) == 0; };
    for (int X = X1; X <= X2; X += 8) {
      if (Same(X)) continue;
      const int From = X;
      Changed[X / TileWidth] = true;
      while (X + 8 <= X2 && !Same(X + 8)) {
        X += 8;
        Changed[X / TileWidth] = true;
      }
      std::memcpy(Was + From, Now + From, static_cast<std::size_t>(X + 8 - From));
      DrawShownRow(Y, From, X + 7);
      Any = true;
    }
  }
  return Any;
}

// Takes what changed within the dirty rectangle into Shown and the target;
// returns how many runs of changed tiles it drew.
int DrawChanges(const PixelRect& Changed) {
  int RunCount = 0;
  const int FirstColumn = Changed.X1 / TileWidth, LastColumn = Changed.X2 / TileWidth;
  for (int Row = Changed.Y1 / TileHeight; Row <= Changed.Y2 / TileHeight; ++Row) {
    bool TileChanged[TileColumns] = {};
    if (!DrawChangedPixels(Row, FirstColumn, LastColumn, TileChanged)) continue;
    int Column = FirstColumn;
    while (Column <= LastColumn) {
      const int First = Column;
      while (Column <= LastColumn && TileChanged[Column]) ++Column;
      if (Column == First) {
        ++Column;
        continue;
      }
      const int Y1 = Row * TileHeight;
      Runs[RunCount++] =
          WindowRect(First * TileWidth, Y1, Column * TileWidth - 1, Y1 + TileHeight - 1);
    }
  }
  return RunCount;
}

void UpdateWindow(const SDL_Rect* Rects, int RectCount) {
  if (Shadow)
    for (int I = 0; I < RectCount; ++I) {
      SDL_Rect Rect = Rects[I];
      SDL_BlitSurface(Shadow, &Rect, Place.Surface, &Rect);
    }
  SDL_UpdateWindowSurfaceRects(Window, Rects, RectCount);
  Bump(Counters->Presents);
  if (FrameHooks.Sent) FrameHooks.Sent(Place.Width, Place.Height, Rects, RectCount);
  if (Counters->FirstPresentSeconds.load(std::memory_order_relaxed) == 0)
    Counters->FirstPresentSeconds.store(Sdl::Now(), std::memory_order_relaxed);
}

}  // namespace

bool Sdl::HasChanges() { return !Hidden && (Redraw || Reshowing || !IsEmpty(Dirty)); }

bool Sdl::ChangesShow() {
  if (Redraw || Reshowing) return true;
  const PixelRect Changed = {std::max(Dirty.X1, 0), std::max(Dirty.Y1, 0),
                             std::min(Dirty.X2, ScreenWidth - 1),
                             std::min(Dirty.Y2, ScreenHeight - 1)};
  const auto Width = static_cast<std::size_t>(Changed.X2 - Changed.X1 + 1);
  for (int Y = Changed.Y1; Y <= Changed.Y2; ++Y)
    if (std::memcmp(Picture[Y] + Changed.X1, Shown[Y] + Changed.X1, Width) != 0) return true;
  TakeDirty();
  return false;
}

void Sdl::Present() {
  SDL_Surface* Surface = SDL_GetWindowSurface(Window);
  if (!Surface) return;
  if (Surface != Place.Surface || ShownWidth(Surface) != Place.Width ||
      ShownHeight(Surface) != Place.Height) {
    PlacePicture(Surface);
    Redraw = true;
  }
  // Without a 32-bit surface to draw into there is nothing to show.
  if (!Target() || Target()->format->BytesPerPixel != 4) return;
  PixelRect Changed = TakeDirty();
  Changed = {std::max(Changed.X1, 0), std::max(Changed.Y1, 0),
             std::min(Changed.X2, ScreenWidth - 1), std::min(Changed.Y2, ScreenHeight - 1)};
  const SDL_Rect Whole = {0, 0, Surface->w, Surface->h};
  if (Redraw) {
    SDL_FillRect(Target(), nullptr, Colours[0]);
    if (FrameHooks.Wrote) FrameHooks.Wrote(Whole);
    std::memcpy(Shown, Picture, sizeof Shown);
    for (int Y = 0; Y < ScreenHeight; ++Y) DrawShownRow(Y, 0, ScreenWidth - 1);
    Redraw = Reshowing = false;
    UpdateWindow(&Whole, 1);
    return;
  }
  const int RunCount = IsEmpty(Changed) ? 0 : DrawChanges(Changed);
  if (Reshowing) {
    Reshowing = false;
    UpdateWindow(&Whole, 1);
  } else if (RunCount > 0) {
    UpdateWindow(Runs, RunCount);
  }
}

void Sdl::ToggleFullScreen() {
  const bool Full = (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(Window, Full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  Redraw = true;
}

void Sdl::RedrawAll() { Redraw = true; }
void Sdl::Reshow() { Reshowing = true; }
void Sdl::SetHidden(bool NowHidden) {
  Hidden = NowHidden;
  if (!Hidden) Redraw = true;
}

void Sdl::ForgetPicture() {
  SDL_FreeSurface(Shadow);
  Shadow = nullptr;
  Place.Surface = nullptr;
}
