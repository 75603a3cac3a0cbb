// Passes drawn again. A pass is what the program draws between two key polls. In an
// orbit, pass after pass draws the same shapes over a picture that it leaves as it
// found it: in scene 3, while the body stays on its pixel, its circle is drawn over
// the line from the Sun, the line over the circle and the Sun, and the Sun over the
// line. Drawn again from the same picture, such a pass would leave it the same
// again, with the same changes on the way. So once a pass has left the picture as it
// was, the shapes of the next that repeat it, in order, are not drawn. Anything else
// that comes first (another shape, any other operation, a request acted on, the
// front reading its events) has the shapes skipped so far drawn, in their order and
// from the picture they would have been drawn on; a pass that repeats every one
// ends with the picture as it was, and nothing marked.
#include <cstring>
#include <utility>

#include "Services.h"
#include "Shapes.h"

namespace {

struct PassShapes {
  static constexpr int Most = 8;
  Shape Shapes[Most];
  int Count = 0;
  bool OnlyShapes = true;  // nothing else was done in it, and every shape is here
};
// This pass's and the last pass's, which trade places as a pass ends.
PassShapes Passes[2];
PassShapes* ThisPass = &Passes[0];
PassShapes* LastPass = &Passes[1];
// The last pass left the picture as it found it: the shapes of this one that repeat
// it from the first are not drawn, Skipped of them so far.
bool Repeating;
int Skipped;

// The picture as the last pass left it, and the count of changes then.
unsigned char AtPassEnd[ScreenHeight][ScreenWidth];
unsigned long long PassMark;

bool Unchanged(const PixelRect& R) {
  const auto Width = static_cast<std::size_t>(R.X2 - R.X1 + 1);
  for (int Y = R.Y1; Y <= R.Y2; ++Y)
    if (std::memcmp(&Picture[Y][R.X1], &AtPassEnd[Y][R.X1], Width) != 0) return false;
  return true;
}

void Keep(const PixelRect& R) {
  const auto Width = static_cast<std::size_t>(R.X2 - R.X1 + 1);
  for (int Y = R.Y1; Y <= R.Y2; ++Y) std::memcpy(&AtPassEnd[Y][R.X1], &Picture[Y][R.X1], Width);
}

void Add(const Shape& This) {
  if (ThisPass->Count < PassShapes::Most)
    ThisPass->Shapes[ThisPass->Count++] = This;
  else
    ThisPass->OnlyShapes = false;
}

}  // namespace

void Draw(const Shape& This) {
  if (Repeating) {
    if (Skipped < LastPass->Count && LastPass->Shapes[Skipped] == This) {
      ++Skipped;
      return;
    }
    DrawSkippedShapes();
    Repeating = false;  // the pass goes another way
  }
  Add(This);
  DrawShape(This);
}

// With none skipped yet, a look at the picture sees it as the pass would have it,
// and the pass may go on repeating.
void DrawSkippedShapes() {
  if (Skipped == 0) return;
  Repeating = false;
  for (int I = 0; I < Skipped; ++I) {
    Add(LastPass->Shapes[I]);
    DrawShape(LastPass->Shapes[I]);
  }
  Skipped = 0;
}

void OtherOperation() {
  DrawSkippedShapes();
  Repeating = false;
  ThisPass->OnlyShapes = false;
}

void EndPass() {
  if (Repeating && Skipped == LastPass->Count && Changes.Count == PassMark) {
    Skipped = 0;
    return;
  }
  DrawSkippedShapes();
  // Did the pass leave the picture as it found it? Then the picture is kept as it
  // leaves it, for the next.
  const unsigned long long Since = Changes.Count - PassMark;
  bool Same = ThisPass->OnlyShapes;
  if (Since <= ChangeLog::Most) {
    for (unsigned long long I = 0; I < Since && Same; ++I)
      Same = Unchanged(Changes.Place(PassMark + I));
    for (unsigned long long I = 0; I < Since; ++I) Keep(Changes.Place(PassMark + I));
  } else {
    Same = false;
    Keep(Changes.SincePass);
  }
  Repeating = Same;
  std::swap(ThisPass, LastPass);
  ThisPass->Count = 0;
  ThisPass->OnlyShapes = true;
  PassMark = Changes.Count;
  Changes.SincePass = NoPixels;
}

void ResetPasses() {
  Passes[0] = Passes[1] = {};
  Repeating = false;
  Skipped = 0;
  std::memcpy(AtPassEnd, Picture, sizeof Picture);
  PassMark = Changes.Count;
  Changes.SincePass = NoPixels;
}
