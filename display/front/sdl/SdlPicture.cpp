// The window front's picture: the 640x350 palette indices scaled into the window
// surface, 4:3 between black bars, redrawing only the tiles that changed.
#include <algorithm>
#include <cstring>

#include "Palette.h"
#include "Picture.h"
#include "Sdl.h"
#include "WindowCounters.h"

using Sdl::Window;

namespace {

void Bump(std::atomic<long long>& Counter) {
  Counter.store(Counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// The picture in the window: 4:3, centred between black bars, each of its pixels
// a block of whole window pixels. Source column X covers window columns
// ColumnStart[X] up to ColumnStart[X + 1], and so on for the rows.
struct Placement {
  SDL_Surface* Surface;  // the window surface it was worked out for
  int Width, Height;
  int ColumnStart[ScreenWidth + 1];
  int RowStart[ScreenHeight + 1];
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

  SDL_FreeSurface(Shadow);
  Shadow = nullptr;
  if (Surface->format->BytesPerPixel != 4)
    Shadow = SDL_CreateRGBSurfaceWithFormat(0, Surface->w, Surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
  for (int Index = 0; Index < 16; ++Index) {
    const std::uint32_t Rgb = PaletteRgb[static_cast<std::size_t>(Index)];
    Colours[Index] = SDL_MapRGB(Target()->format, (Rgb >> 16) & 0xFF, (Rgb >> 8) & 0xFF, Rgb & 0xFF);
  }
}

// Scales the shown pixels of the inclusive source rectangle into the target and
// returns the window rectangle they cover.
SDL_Rect DrawShown(int X1, int Y1, int X2, int Y2) {
  SDL_Surface* Into = Target();
  const int Left = Place.ColumnStart[X1];
  const int Right = Place.ColumnStart[X2 + 1];
  for (int Y = Y1; Y <= Y2; ++Y) {
    const int Top = Place.RowStart[Y];
    const int Bottom = Place.RowStart[Y + 1];
    if (Top == Bottom || Left == Right) continue;
    auto* Row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(Into->pixels) + Top * Into->pitch);
    for (int X = X1; X <= X2; ++X)
      std::fill(Row + Place.ColumnStart[X], Row + Place.ColumnStart[X + 1], Colours[Shown[Y][X]]);
    for (int Copy = Top + 1; Copy < Bottom; ++Copy)
      std::memcpy(static_cast<Uint8*>(Into->pixels) + Copy * Into->pitch + Left * 4, Row + Left,
                  static_cast<std::size_t>(Right - Left) * 4);
  }
  return {Left, Place.RowStart[Y1], Right - Left, Place.RowStart[Y2 + 1] - Place.RowStart[Y1]};
}

bool TileChanged(int Column, int Row) {
  for (int Y = Row * TileHeight; Y < (Row + 1) * TileHeight; ++Y)
    if (std::memcmp(&Picture[Y][Column * TileWidth], &Shown[Y][Column * TileWidth], TileWidth) != 0)
      return true;
  return false;
}

// Takes the changed tiles within the dirty rectangle into Shown and the target;
// returns how many runs of them it drew.
int DrawChanges(const PixelRect& Changed) {
  int RunCount = 0;
  for (int Row = Changed.Y1 / TileHeight; Row <= Changed.Y2 / TileHeight; ++Row) {
    int Column = Changed.X1 / TileWidth;
    const int LastColumn = Changed.X2 / TileWidth;
    while (Column <= LastColumn) {
      const int First = Column;
      while (Column <= LastColumn && TileChanged(Column, Row)) ++Column;
      if (Column == First) {
        ++Column;
        continue;
      }
      const int X1 = First * TileWidth, X2 = Column * TileWidth - 1;
      const int Y1 = Row * TileHeight, Y2 = Y1 + TileHeight - 1;
      for (int Y = Y1; Y <= Y2; ++Y)
        std::memcpy(&Shown[Y][X1], &Picture[Y][X1], static_cast<std::size_t>(X2 - X1 + 1));
      Runs[RunCount++] = DrawShown(X1, Y1, X2, Y2);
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
  if (Counters->FirstPresentSeconds.load(std::memory_order_relaxed) == 0)
    Counters->FirstPresentSeconds.store(Sdl::Now(), std::memory_order_relaxed);
}

}  // namespace

bool Sdl::HasChanges() { return !Hidden && (Redraw || Reshowing || !IsEmpty(Dirty)); }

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
  Changed = {std::max(Changed.X1, 0), std::max(Changed.Y1, 0), std::min(Changed.X2, ScreenWidth - 1),
             std::min(Changed.Y2, ScreenHeight - 1)};
  const SDL_Rect Whole = {0, 0, Surface->w, Surface->h};
  if (Redraw) {
    SDL_FillRect(Target(), nullptr, Colours[0]);
    std::memcpy(Shown, Picture, sizeof Shown);
    DrawShown(0, 0, ScreenWidth - 1, ScreenHeight - 1);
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
