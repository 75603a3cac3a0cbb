#include "Repeats.h"

#include <algorithm>

ChangeLog PassChanges;

namespace {

constexpr int MaxDrawings = 16;  // a longer pass is never a repeat

struct Pass {
  Drawing Drawings[MaxDrawings];
  int Count = 0;
};
Pass Last, This;
// The last pass left the picture as it found it; then so will a pass just like it.
bool LastChangedNothing;
// This pass is, so far, the start of the last one, and the last changed nothing:
// its drawings so far, the last's first Skipped, were left out.
bool Repeating;
int Skipped;
bool Untracked;  // this pass did more than draw

// The pixels the pass found, where it changed them: the first note of each wins.
unsigned char Found[ScreenHeight * ScreenWidth];

bool PictureAsFound() {
  const ChangeLog& Log = PassChanges;
  if (Log.Full) return false;
  for (int I = Log.Count - 1; I >= 0; --I) {
    const ChangeLog::Change& C = Log.Changes[I];
    std::memcpy(Found + C.Offset, Log.Saved + C.Saved, static_cast<std::size_t>(C.Length));
  }
  const unsigned char* Now = &Picture[0][0];
  for (int I = 0; I < Log.Count; ++I) {
    const ChangeLog::Change& C = Log.Changes[I];
    if (std::memcmp(Now + C.Offset, Found + C.Offset, static_cast<std::size_t>(C.Length)) != 0)
      return false;
  }
  return true;
}

void StartPass() {
  This.Count = 0;
  Skipped = 0;
  Untracked = false;
  PassChanges.Count = PassChanges.SavedCount = 0;
  PassChanges.Full = false;
  Repeating = LastChangedNothing;
}

}  // namespace

bool SkipIfRepeated(const Drawing& Op) {
  if (Repeating) {
    // The drawings left out are the last pass's: they are copied only if this
    // pass turns out to differ.
    if (Skipped < Last.Count && Op == Last.Drawings[Skipped]) {
      ++Skipped;
      return true;
    }
    DrawSkipped();
  }
  if (This.Count < MaxDrawings)
    This.Drawings[This.Count++] = Op;
  else
    Untracked = true;
  return false;
}

void DrawSkipped() {
  if (!Repeating) return;
  Repeating = false;
  // Drawn as this pass's own, so that its end can judge it whole.
  for (int I = 0; I < Skipped; ++I) {
    This.Drawings[I] = Last.Drawings[I];
    Draw(This.Drawings[I]);
  }
  This.Count = Skipped;
  Skipped = 0;
}

void StopRepeats() {
  DrawSkipped();
  Untracked = true;
}

void EndPass() {
  if (!(Repeating && Skipped == Last.Count)) {
    DrawSkipped();
    LastChangedNothing = !Untracked && PictureAsFound();
    Last = This;
  }
  StartPass();
}

void ResetRepeats() {
  Last.Count = 0;
  LastChangedNothing = false;
  StartPass();
}
