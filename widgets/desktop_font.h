#pragma once

// The desktop's general font size, which both windows and the console follow. The forms keep
// the size their tables were laid out in on desktops of the usual sizes; on a desktop set
// larger they grow with it, so a user who needs large text gets it in the forms as well.

namespace vermatik {

// Desktops of up to this general font size show the forms at their own size.
inline constexpr double kLargestUsualDesktopPoints = 11.0;
// The desktop size a form's own size stands for: above the usual sizes the form's size grows
// by the desktop's size over this one (DejaVu Sans Condensed 9 pt beside a 10 pt sans-serif).
inline constexpr double kDesktopPointsOfFormSize = 10.0;
// The forms grow to this many times their own size at most: beyond it the main window is
// wider than a screen (1930 px at four times), and the builder's unit search, which grows
// with the square of the font's size, would only take longer.
inline constexpr double kLargestFormGrowth = 4.0;

// The size in points of the application's font as the platform theme gives it (the
// desktop's general font); a font set in pixels is converted at the screen's logical DPI.
double DesktopPointSize();

// The point size of a form whose own size is formPoints, on a desktop whose general font has
// desktopPoints: formPoints up to kLargestUsualDesktopPoints (and for sizes that are no number),
// above that formPoints * desktopPoints / kDesktopPointsOfFormSize, at most kLargestFormGrowth
// times formPoints.
double FormPointSize(double formPoints, double desktopPoints);

}  // namespace vermatik
