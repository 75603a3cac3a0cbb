// The guides: what they measure as the orbit runs, and what they draw and write.
#include "Guides.h"

#include <cmath>
#include <string_view>

#include "Display.h"
#include "Integrator.h"

namespace {

// The marks' radii: 2 and 3 pixels.
constexpr double CentreRadius = 0.05, FocusRadius = 0.07;
// A Sun-body line that passes this near a mark (world units, some 7 pixels) has
// drawn over it: the mark is drawn again.
constexpr double MarkReach = 0.15;
// Before the first revolution is complete the time so far is written every so many
// steps (5 time units; twice a second at the usual pace).
constexpr long long TimeEvery = 2500;
constexpr int SceneTextColour = 7;
// The surround's colour, and the character that fills a cell with it: the rows
// below the prompt line as they were before anything was written there.
constexpr int SurroundColour = 9;
constexpr char FullBlock = '\xDB';
constexpr double Pi = 3.14159265358979323846;

bool Shown;

struct Orbit {
  int CursorRow = 1;
  bool SweptArea = false;
  double Centre = 0, EmptyFocus = 0;  // on the x axis
  double RevolutionSteps = 1;         // a revolution's steps, from the start by energy
  long long RevolutionStart = 0;      // the step at which the revolution under way began
  double PreviousY = 0;
  double NearestSquare = 0, FarthestSquare = 0;
  int Sector = 0;
  bool Alternating = false;  // the sectors alternate (from the twelfth after the toggle)
  bool MarksDrawn = false;
  // Nothing to draw until the next change (the time's next figure, the revolution's
  // end, a wipe, the toggle): a pass then costs one look, which on the page keeps a
  // retraced orbit as cheap as without the guides. Never in the swept area, whose
  // lines draw over the marks.
  bool Quiet = false;
  long long NextTime = TimeEvery;  // the step at which the time so far changes
  long long WrittenKey = -2;       // what the figures' row holds (see FiguresKey)
  int Written[2] = {0, 0};         // the legend's and the figures' lengths on screen
  int WrittenColumn[2] = {1, 1};
};
Orbit Now;
OrbitFigures Figures;

// A line of text, built without the string library (whose formatting would make
// the page larger): at most a row.
struct RowText {
  char Text[80];
  int Length = 0;
  RowText& operator<<(const char* More) {
    while (*More != 0 && Length < 80) Text[Length++] = *More++;
    return *this;
  }
  std::string_view View() const { return {Text, static_cast<std::size_t>(Length)}; }
};

// A whole number (not negative) with at least MinDigits digits.
void WriteDigits(RowText& Row, long long Value, int MinDigits = 1) {
  char Digits[20];
  int Count = 0;
  for (; (Value > 0 || Count < MinDigits) && Count < 19; Value /= 10)
    Digits[Count++] = static_cast<char>('0' + Value % 10);
  while (Count > 0 && Row.Length < 80) Row.Text[Row.Length++] = Digits[--Count];
}

// Value (not negative) with Decimals places, half up, after rounding to a millionth:
// the steps measure no finer than that, so an exact half stays a half.
void WriteFixed(RowText& Row, double Value, int Decimals) {
  long long Scale = 1, Unit = 1;
  for (int I = Decimals; I < 6; ++I) Scale *= 10;
  for (int I = 0; I < Decimals; ++I) Unit *= 10;
  const auto Millionths = static_cast<long long>(std::floor(Value * 1e6 + 0.5));
  const long long Rounded = (Millionths + Scale / 2) / Scale;
  WriteDigits(Row, Rounded / Unit);
  Row << ".";
  WriteDigits(Row, Rounded % Unit, Decimals);
}

// The row's text centred, over what it held before, and the cursor and colour back
// where the scene had them. In one loop over the three pieces of text: on the page
// each call of an operation costs code of its own.
void WriteRow(int Index, std::string_view Text) {
  const int Row = LegendRow + Index;
  const int Length = static_cast<int>(Text.size());
  const int Column = (80 - Length) / 2 + 1;
  RowText Blank;
  for (; Blank.Length < Now.Written[Index]; ++Blank.Length) Blank.Text[Blank.Length] = FullBlock;
  const struct {
    int Colour, Row, Column;
    std::string_view Text;
  } Pieces[] = {{SurroundColour, Row, Now.WrittenColumn[Index], Blank.View()},
                {GuideColour, Row, Column, Text},
                {SceneTextColour, Now.CursorRow, 1, {}}};
  for (const auto& Piece : Pieces) {
    SetTextColour(Piece.Colour);
    MoveCursor(Piece.Row, Piece.Column);
    if (!Piece.Text.empty()) PrintLine(Piece.Text);
  }
  Now.Written[Index] = Length;
  Now.WrittenColumn[Index] = Column;
}

// The rows below the prompt line as they were.
void BlankRows() {
  for (int Index = 0; Index < 2; ++Index)
    if (Now.Written[Index] > 0) WriteRow(Index, {});
}

// The centre as a small filled disc, the empty focus as a small ring (a Sun
// left out): the circles in one loop, as each call of an operation costs code.
void DrawMarks() {
  for (int Focus = 0; Focus < 2; ++Focus)
    Circle(static_cast<float>(Focus ? Now.EmptyFocus : Now.Centre), 0,
           static_cast<float>(Focus ? FocusRadius : CentreRadius), GuideColour);
  Paint(static_cast<float>(Now.Centre), 0, GuideColour);
  Now.MarksDrawn = true;
}

// Whether the line from the Sun to (X, Y) passed over the mark at (At, 0).
bool LineCrosses(double At, double X, double Y) {
  return X < At + MarkReach && std::fabs(Y * At / X) < MarkReach;
}

// What the figures' row shows: -1 once a revolution is complete, else the time
// so far in units of TimeEvery steps.
long long FiguresKey() { return Figures.RevolutionPass > 0 ? -1 : Figures.Passes / TimeEvery; }

const char* Legend() {
  // The bullet and the ring of the text's characters stand for the two marks.
  return Now.SweptArea
             ? "\x07 centre   \x09 empty focus   light red, red: each a twelfth of the period"
             : "\x07 the ellipse's centre    \x09 its empty focus";
}

RowText TimeText(long long Key) {
  RowText Row;
  Row << "Time so far ";
  WriteDigits(Row, Key * TimeEvery * 2 / 1000);  // StepSize is 0.002
  Row << "; the figures come after one revolution";
  return Row;
}

RowText FiguresText() {
  const double Nearest = Figures.Nearest, Farthest = Figures.Farthest;
  const double Axis = (Nearest + Farthest) / 2;
  const double Period = static_cast<double>(Figures.RevolutionPass) * StepSize;
  RowText Row;
  Row << "Period ";
  WriteFixed(Row, Period, 2);
  Row << "   semi-major axis a ";
  WriteFixed(Row, Axis, 3);
  Row << "   eccentricity ";
  WriteFixed(Row, (Farthest - Nearest) / (Farthest + Nearest), 3);
  Row << "   T\xFD/a^3 ";
  WriteFixed(Row, Period * Period / (Axis * Axis * Axis), 2);
  return Row;
}

}  // namespace

void ShowGuides(bool Show) {
  Shown = Show;
  Now.Quiet = false;
}

const OrbitFigures& MeasuredFigures() { return Figures; }

void StartGuides(int CursorRow, bool SweptArea) {
  // The rows below the prompt line are blank: EndGuides left them so.
  Now = Orbit{};
  Now.CursorRow = CursorRow;
  Now.SweptArea = SweptArea;
  const double X = State[PositionX], Y = State[PositionY];
  const double Speed2 = State[VelocityX] * State[VelocityX] + State[VelocityY] * State[VelocityY];
  const double Start = std::sqrt(X * X + Y * Y);
  // Vis-viva: the semi-major axis from the start's energy; the start is the perihelion.
  const double Axis = 1 / (2 / Start - Speed2);
  Now.Centre = X - Axis;
  Now.EmptyFocus = 2 * Now.Centre;
  Now.RevolutionSteps = 2 * Pi * Axis * std::sqrt(Axis) / StepSize;
  Now.PreviousY = Y;
  Now.NearestSquare = Now.FarthestSquare = X * X + Y * Y;
  Now.Alternating = Shown;
  Figures = OrbitFigures{};
  if (Shown) DrawMarks();
}

void FollowStep() {
  const long long Pass = ++Figures.Passes;
  const double X = State[PositionX], Y = State[PositionY];
  // A revolution is complete when y turns from negative to non-negative right of the
  // Sun; the next begins with this step.
  if (Now.PreviousY < 0 && Y >= 0 && X > 0) {
    if (Figures.RevolutionPass == 0) {
      Now.Quiet = false;
      Figures.RevolutionPass = Pass;
      Figures.Nearest = std::sqrt(Now.NearestSquare);
      Figures.Farthest = std::sqrt(Now.FarthestSquare);
    }
    Now.RevolutionStart = Pass;
  }
  Now.PreviousY = Y;
  if (Pass == Now.NextTime) {
    Now.NextTime += TimeEvery;
    Now.Quiet = false;
  }
  if (Figures.RevolutionPass == 0) {
    const double Square = X * X + Y * Y;
    if (Square > Now.FarthestSquare) Now.FarthestSquare = Square;
    if (Square < Now.NearestSquare) Now.NearestSquare = Square;
  }
  // Steps into the revolution: the first revolution's from its start, a later one's
  // from the step that crossed the axis, as the first step of it.
  const long long Into = Now.RevolutionStart > 0 ? Pass - Now.RevolutionStart + 1 : Pass;
  int Sector = static_cast<int>(static_cast<double>(Into) * SectorCount / Now.RevolutionSteps);
  if (Sector >= SectorCount) Sector = SectorCount - 1;
  if (Sector != Now.Sector) {
    Now.Sector = Sector;
    Now.Alternating = Shown;
  }
  if (!Shown) Now.Alternating = false;
}

int SweepColour() { return Now.Alternating && Now.Sector % 2 == 1 ? OtherSectorColour : 12; }

void DrawGuides() {
  if (Now.Quiet) return;
  if (!Shown) {
    BlankRows();
    Now.WrittenKey = -2;
    Now.Quiet = true;
    return;
  }
  const double X = State[PositionX], Y = State[PositionY];
  if (!Now.MarksDrawn ||
      (Now.SweptArea && (LineCrosses(Now.Centre, X, Y) || LineCrosses(Now.EmptyFocus, X, Y))))
    DrawMarks();
  if (Now.Written[0] == 0) WriteRow(0, Legend());
  const long long Key = FiguresKey();
  if (Key != Now.WrittenKey) {
    Now.WrittenKey = Key;
    WriteRow(1, (Key < 0 ? FiguresText() : TimeText(Key)).View());
  }
  Now.Quiet = !Now.SweptArea;
}

void GuidesWiped() {
  Now.MarksDrawn = false;
  Now.Quiet = false;
  if (Shown) DrawMarks();
}

void EndGuides() {
  BlankRows();
  Now.WrittenKey = -2;
}
