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
bool Untracked;     // this pass did more than draw
int LastDrawnFrom;  // where the log's notes of the pass's latest drawing start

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

// Whether the pass, drawn once more on the picture it left, would change nothing,
// as known from what it is: drawings that set pixels whatever the picture (circles,
// lines, clears), then at most one fill, last. The former alone always leave a
// picture they are drawn on again as it is. With the fill: call F the pixels it
// filled this time and B those of F that the drawings before it set. Drawn again,
// those drawings give back B's colours and leave the rest of F filled, so the
// fill then floods the part of B that meets its seed. The picture is left as it is
// when that is all of B: B empty with the seed outside it, or B connected to the
// seed within itself.
bool RepeatChangesNothing() {
  const int Count = This.Count;
  if (Count == 0) return true;
  for (int I = 0; I < Count - 1; ++I)
    if (This.Drawings[I].What == Drawing::Paint) return false;
  const Drawing& Fill = This.Drawings[Count - 1];
  if (Fill.What != Drawing::Paint) return true;
  const ChangeLog& Log = PassChanges;
  if (Log.Full) return false;
  // F, small, from the fill's own notes.
  constexpr int MaxFilled = 256;
  int Filled[MaxFilled], FilledCount = 0;
  for (int I = LastDrawnFrom; I < Log.Count; ++I)
    for (int P = 0; P < Log.Changes[I].Length; ++P) {
      if (FilledCount == MaxFilled) return false;
      Filled[FilledCount++] = Log.Changes[I].Offset + P;
    }
  if (FilledCount == 0) return true;  // it filled nothing: the seed had its colour
  // B, and whether the seed is in it.
  int InB[MaxFilled], BCount = 0;
  const int Seed = Fill.B * ScreenWidth + Fill.A;
  bool SeedInB = false;
  for (int I = 0; I < FilledCount; ++I) {
    const int X = Filled[I] % ScreenWidth, Y = Filled[I] / ScreenWidth;
    bool Set = false;
    for (int D = 0; D < Count - 1 && !Set; ++D) {
      const int Covers = DrawingCovers(This.Drawings[D], X, Y);
      if (Covers < 0) return false;
      Set = Covers == 1;
    }
    if (!Set) continue;
    InB[BCount++] = Filled[I];
    SeedInB = SeedInB || Filled[I] == Seed;
  }
  if (BCount == 0) return true;
  if (!SeedInB) return false;
  // B connected to the seed, by the fill's own steps: left, right, up and down.
  std::sort(InB, InB + BCount);
  bool Reached[MaxFilled] = {};
  int Stack[MaxFilled], Top = 0, ReachedCount = 0;
  auto Reach = [&](int Offset) {
    const int* At = std::lower_bound(InB, InB + BCount, Offset);
    if (At == InB + BCount || *At != Offset || Reached[At - InB]) return;
    Reached[At - InB] = true;
    ++ReachedCount;
    Stack[Top++] = Offset;
  };
  Reach(Seed);
  while (Top > 0) {
    const int Offset = Stack[--Top];
    const int X = Offset % ScreenWidth;
    if (X > 0) Reach(Offset - 1);
    if (X < ScreenWidth - 1) Reach(Offset + 1);
    Reach(Offset - ScreenWidth);
    Reach(Offset + ScreenWidth);
  }
  return ReachedCount == BCount;
}

void StartPass() {
  This.Count = 0;
  Skipped = 0;
  Untracked = false;
  LastDrawnFrom = 0;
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
  LastDrawnFrom = PassChanges.Count;
  return false;
}

int DrawingsPutOff() { return Repeating ? Skipped : 0; }

void DrawSkipped() {
  if (!Repeating) return;
  Repeating = false;
  // Drawn as this pass's own, so that its end can judge it whole.
  for (int I = 0; I < Skipped; ++I) {
    This.Drawings[I] = Last.Drawings[I];
    LastDrawnFrom = PassChanges.Count;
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
    LastChangedNothing = !Untracked && (PictureAsFound() || RepeatChangesNothing());
    Last = This;
  }
  StartPass();
}

void ResetRepeats() {
  Last.Count = 0;
  LastChangedNothing = false;
  StartPass();
}
