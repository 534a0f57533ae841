// Board squares as window pixels, and clicks on them and on toolbar buttons with the
// system's own mouse (XTEST).
#pragma once

#include <vector>

#include <wx/gdicmn.h>

class CScene;
class wxToolBar;
class wxWindow;

// The canvas pixel (origin top left) that shows square (x, y), a little off the square's
// centre and off its diagonals (a point on the line that splits a square into its two
// triangles picks no square). Checked against the scene's own picking: (-1, -1) when no
// pixel near the projected point picks that square.
wxPoint SquarePixel(const CScene& scene, int x, int y);

// The square that a click on canvas pixel p picks; false for none.
bool PickedSquare(const CScene& scene, wxPoint p, int& x, int& y);

// Moves the pointer onto canvas pixel p and clicks the left button there.
void ClickCanvas(wxWindow* canvas, wxPoint p);

// Moves the pointer onto the toolbar's button of that toolkit id and clicks it.
void ClickToolButton(wxToolBar* bar, int wxId);

// For two squares that touch at a corner (diagonal neighbours a and b): a pixel of each,
// near that corner and close enough together that two quick presses on them make a
// double click. False when the view shows no such pair.
bool PixelsAcrossCorner(const CScene& scene, int ax, int ay, int bx, int by, wxPoint& pa, wxPoint& pb);

// Moves the pointer onto each canvas pixel in turn and presses the left button there, with
// no pause: presses close together arrive within the double-click time.
void PressQuickly(wxWindow* canvas, const std::vector<wxPoint>& points);
