#pragma once
// The guides for a lesson, off unless asked for (--guides, or the page's toggle):
// the ellipse's centre and empty focus marked on its major axis, equal-time
// sectors in the swept area, and the orbit's own figures below the prompt line.
// Drawn with the same services as the rest, so every front shows them. With the
// guides off none of this draws anything, and the picture is the usual one.

#include "Display.h"

// ShowGuides (Display.h) turns them on and off at any time: the marks come at the
// next pass, the sectors alternate from the next twelfth, and turned off, the
// figures go and the lines are drawn as usual again.

// The colours of the marks and of the swept area's other sectors.
constexpr int GuideColour = 10, OtherSectorColour = 4;
// The rows below the prompt line: the legend, then the figures.
constexpr int LegendRow = 21, FiguresRow = 22;
// A revolution's sectors, each as many steps (to within one) as the others.
constexpr int SectorCount = 12;

// At the start of an orbit, from State at its start (the perihelion, on the x axis):
// CursorRow is where the scene left the text cursor, to which the guides' text
// returns it. SweptArea: the scene draws the Sun-body lines.
void StartGuides(int CursorRow, bool SweptArea);
// Each pass, after its step: counts it, measures the orbit, finds its sector.
void FollowStep();
// The colour of this pass's Sun-body line: the usual light red, or the other
// sector's colour.
int SweepColour();
// Each pass after its drawing, before the key poll: the marks and the figures.
void DrawGuides();
// After a wipe: the marks again at once.
void GuidesWiped();
// At the end of the orbit: the rows below the prompt line as they were.
void EndGuides();

// The orbit's figures so far, as the guides measure them from the steps.
struct OrbitFigures {
  long long Passes = 0;          // steps since the start
  long long RevolutionPass = 0;  // the step that completed the first revolution, or 0
  // The least and the greatest distance from the Sun in the first revolution, once
  // it is complete.
  double Nearest = 0, Farthest = 0;
};
const OrbitFigures& MeasuredFigures();
