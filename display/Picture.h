#pragma once
// The picture itself: 640x350 palette indices, and the rectangle of it that has
// changed since a front last presented it.
//
// A front shows only what is marked changed, so every change of a pixel must be
// marked. That rule is kept here: the picture is written only through a
// PictureChange, whose writers note what they change and which marks it as it
// ends; everyone else reads it through Picture, a const view.

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 350;

// An inclusive rectangle of pixels; empty when X1 > X2 or Y1 > Y2.
struct PixelRect {
  int X1, Y1, X2, Y2;
  bool operator==(const PixelRect&) const = default;
};
inline bool IsEmpty(const PixelRect& R) { return R.X1 > R.X2 || R.Y1 > R.Y2; }

// The empty rectangle that a rectangle of changed pixels grows from: growing any
// rectangle by it leaves that as it was.
constexpr PixelRect NoPixels = {ScreenWidth, ScreenHeight, -1, -1};

// R grown to hold the rectangle X1..X2, Y1..Y2.
inline void Grow(PixelRect& R, int X1, int Y1, int X2, int Y2) {
  if (X1 < R.X1) R.X1 = X1;
  if (Y1 < R.Y1) R.Y1 = Y1;
  if (X2 > R.X2) R.X2 = X2;
  if (Y2 > R.Y2) R.Y2 = Y2;
}

// The pixels changed since the last TakeDirty.
extern PixelRect Dirty;

// Adds a rectangle to Dirty: a PictureChange's, or one that a front must show again.
void MarkDirty(int X1, int Y1, int X2, int Y2);
inline void MarkDirty(const PixelRect& R) { MarkDirty(R.X1, R.Y1, R.X2, R.Y2); }
// Returns what changed and starts a new empty rectangle.
PixelRect TakeDirty();

// One change of the picture (a shape's walk, a glyph, a scroll): its writers set
// pixels on the screen, noting the rectangle of those that really changed, since
// setting a pixel to the colour it has is no change (a retraced shape leaves
// nothing to present); that rectangle is marked when the change ends.
class PictureChange {
 public:
  PictureChange() = default;
  PictureChange(const PictureChange&) = delete;
  PictureChange& operator=(const PictureChange&) = delete;
  ~PictureChange() { MarkDirty(Changed); }

  void Set(int X, int Y, unsigned char Colour) {
    unsigned char& Pixel = Pixels[Y][X];
    if (Pixel == Colour) return;
    Pixel = Colour;
    Grow(Changed, X, Y, X, Y);
  }
  // The same at At, a pixel of Picture, for a walk that steps through it.
  void SetAt(const unsigned char* At, unsigned char Colour) {
    if (*At != Colour) ChangeAt(static_cast<int>(At - &Pixels[0][0]), Colour);
  }
  // Columns X1..X2 of row Y, all in Colour.
  void Fill(int Y, int X1, int X2, unsigned char Colour);
  // Count pixels of row Y from column X, as in New.
  void Copy(int Y, int X, const unsigned char* New, int Count);

 private:
  // Out of line, so that the walk's own loop keeps its registers.
  void ChangeAt(int Offset, unsigned char Colour);

  PixelRect Changed = NoPixels;
  inline static unsigned char Pixels[ScreenHeight][ScreenWidth];

 public:
  static constexpr const unsigned char (&View)[ScreenHeight][ScreenWidth] = Pixels;
};

// The picture as everyone reads it: Picture[Y][X], a palette index 0..15.
inline constexpr const unsigned char (&Picture)[ScreenHeight][ScreenWidth] = PictureChange::View;
