// The guides: what they measure as the orbit runs, and what they draw and write.
#include "Guides.h"

#include <cmath>
#include <string>

#include "Display.h"
#include "Integrator.h"

namespace {

// The marks' size: 3 pixels either way across, 2 or 3 up and down.
constexpr double MarkArm = 0.07;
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
  long long WrittenKey = -2;  // what the figures' row holds (see FiguresKey)
  int Written[2] = {0, 0};    // the legend's and the figures' lengths on screen
  int WrittenColumn[2] = {1, 1};
};
Orbit Now;
OrbitFigures Figures;

// A whole number's digits, with at least MinDigits of them.
std::string Digits(long long Value, int MinDigits = 1) {
  std::string Text;
  for (; Value > 0 || static_cast<int>(Text.size()) < MinDigits; Value /= 10)
    Text.insert(Text.begin(), static_cast<char>('0' + Value % 10));
  return Text;
}

// Value (not negative) with Decimals places, half up, after rounding to a millionth:
// the steps measure no finer than that, so an exact half stays a half.
std::string Fixed(double Value, int Decimals) {
  long long Scale = 1;
  for (int I = Decimals; I < 6; ++I) Scale *= 10;
  const auto Millionths = static_cast<long long>(std::llround(Value * 1e6));
  const long long Rounded = (Millionths + Scale / 2) / Scale;
  long long Unit = 1;
  for (int I = 0; I < Decimals; ++I) Unit *= 10;
  return Digits(Rounded / Unit) + "." + Digits(Rounded % Unit, Decimals);
}

// The row's text centred, over what it held before, and the cursor and colour back
// where the scene had them.
void WriteRow(int Index, int Row, const std::string& Text, int Colour) {
  const int Length = static_cast<int>(Text.size());
  const int Column = Text.empty() ? 1 : (80 - Length) / 2 + 1;
  int& Was = Now.Written[Index];
  if (Was > 0) {
    SetTextColour(SurroundColour);
    MoveCursor(Row, Now.WrittenColumn[Index]);
    PrintLine(std::string(static_cast<std::size_t>(Was), FullBlock));
  }
  if (Length > 0) {
    SetTextColour(Colour);
    MoveCursor(Row, Column);
    PrintLine(Text);
  }
  Was = Length;
  Now.WrittenColumn[Index] = Column;
  SetTextColour(SceneTextColour);
  MoveCursor(Now.CursorRow, 1);
}

void DrawMarks() {
  const auto C = static_cast<float>(Now.Centre), F = static_cast<float>(Now.EmptyFocus);
  const auto Arm = static_cast<float>(MarkArm);
  Line(C - Arm, 0, C + Arm, 0, GuideColour);
  Line(C, -Arm, C, Arm, GuideColour);
  Circle(F, 0, Arm, GuideColour);
  Now.MarksDrawn = true;
}

// Whether the line from the Sun to (X, Y) passed over the mark at (At, 0).
bool LineCrosses(double At, double X, double Y) {
  return X < At + MarkReach && std::fabs(Y * At / X) < MarkReach;
}

// What the figures' row shows: -1 once a revolution is complete, else the time
// so far in units of TimeEvery steps.
long long FiguresKey() { return Figures.RevolutionPass > 0 ? -1 : Figures.Passes / TimeEvery; }

std::string Legend() {
  return Now.SweptArea ? "+ centre   o empty focus   light red, red: each a twelfth of the period"
                       : "+ the ellipse's centre    o its empty focus";
}

std::string TimeText(long long Key) {
  const long long Units = Key * TimeEvery * 2 / 1000;  // StepSize is 0.002
  return "Time so far " + Digits(Units) + "; the figures come after one revolution";
}

}  // namespace

void ShowGuides(bool Show) { Shown = Show; }
bool GuidesShown() { return Shown; }

const OrbitFigures& MeasuredFigures() { return Figures; }

std::string FiguresText() {
  const double Nearest = std::sqrt(Now.NearestSquare), Farthest = std::sqrt(Now.FarthestSquare);
  const double Axis = (Nearest + Farthest) / 2;
  const double Period = static_cast<double>(Figures.RevolutionPass) * StepSize;
  return "Period " + Fixed(Period, 2) + "   semi-major axis a " + Fixed(Axis, 3) +
         "   eccentricity " + Fixed((Farthest - Nearest) / (Farthest + Nearest), 3) +
         "   T\xFD/a^3 " + Fixed(Period * Period / (Axis * Axis * Axis), 2);
}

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
  Figures.Nearest = Figures.Farthest = Start;
  if (Shown) DrawMarks();
}

void FollowStep() {
  const long long Pass = ++Figures.Passes;
  const double X = State[PositionX], Y = State[PositionY];
  // A revolution is complete when y turns from negative to non-negative right of the
  // Sun; the next begins with this step.
  if (Now.PreviousY < 0 && Y >= 0 && X > 0) {
    if (Figures.RevolutionPass == 0) Figures.RevolutionPass = Pass;
    Now.RevolutionStart = Pass;
  }
  Now.PreviousY = Y;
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
  if (!Shown) {
    if (Now.Written[0] > 0) WriteRow(0, LegendRow, "", GuideColour);
    if (Now.Written[1] > 0) WriteRow(1, FiguresRow, "", GuideColour);
    Now.WrittenKey = -2;
    return;
  }
  const double X = State[PositionX], Y = State[PositionY];
  if (!Now.MarksDrawn ||
      (Now.SweptArea && (LineCrosses(Now.Centre, X, Y) || LineCrosses(Now.EmptyFocus, X, Y))))
    DrawMarks();
  if (Now.Written[0] == 0) WriteRow(0, LegendRow, Legend(), GuideColour);
  const long long Key = FiguresKey();
  if (Key != Now.WrittenKey) {
    Now.WrittenKey = Key;
    if (Key < 0) {
      Figures.Nearest = std::sqrt(Now.NearestSquare);
      Figures.Farthest = std::sqrt(Now.FarthestSquare);
    }
    WriteRow(1, FiguresRow, Key < 0 ? FiguresText() : TimeText(Key), GuideColour);
  }
}

void GuidesWiped() {
  Now.MarksDrawn = false;
  if (Shown) DrawMarks();
}

void EndGuides() {
  if (Now.Written[0] > 0) WriteRow(0, LegendRow, "", GuideColour);
  if (Now.Written[1] > 0) WriteRow(1, FiguresRow, "", GuideColour);
  Now.WrittenKey = -2;
}
