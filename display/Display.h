#pragma once
// The display and keyboard services the demonstration draws and reads keys through:
// one 640x350 picture of 16 colours with an 80x25 text grid over the same pixels,
// one viewport with a world window, and a key poll that never waits.
//
// Every operation first looks for a break or pause request from the keyboard.
// An argument outside its range is a fault: "Illegal function call", then the
// program ends as after a break. None of these return to the caller after that.
// A coordinate, radius or window corner that is not a finite number is out of
// range, as are window corners that are equal.

#include <string>
#include <string_view>

// The orbit clock at Factor times its pace (MinSpeed to MaxSpeed; 1 unless asked):
// a pass of the orbit is the same step, shown Factor times as fast. A factor out
// of bounds is ignored. May come before ClearTextScreen.
constexpr double MinSpeed = 0.1, MaxSpeed = 4;
void SetSpeed(double Factor);

// Defined by the program, for a front that shows where it is beside the picture
// (the page's scene chooser, the name of a saved picture): its scenes' names (Scene
// from 1 to SceneCount), and the screen on now: 0 the title, a scene's number from
// its caption to its orbit's end, SceneCount + 1 the credits.
extern const int SceneCount;
const char* SceneName(int Scene);
extern int SceneNumber;
// Also the program's: its guides for a lesson on or off (the page's Guides
// toggle), which may change at any time; they are the program's own drawing.
void ShowGuides(bool Shown);

void ClearTextScreen();
void SetGraphicsMode();

// Inclusive pixel rectangle, filled with Fill and framed just outside with Border.
void SetViewport(int X1, int Y1, int X2, int Y2, int Fill, int Border);
// From now on every drawing coordinate is a world coordinate; y grows upwards.
void SetWindow(float XMin, float YMin, float XMax, float YMax);
void ClearViewport();

void Circle(float X, float Y, float Radius, int Colour);
void Paint(float X, float Y, int Colour);
void Line(float X1, float Y1, float X2, float Y2, int Colour);

void SetTextColour(int Colour);
void MoveCursor(int Row, int Column);
void PrintLine(std::string_view Text);

// Empty when no key is waiting; one character as typed; or "\0" and a scan code.
std::string PollKey();

[[noreturn]] void EndProgram();
