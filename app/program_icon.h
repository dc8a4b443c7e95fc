#pragma once

// The window's icon: the desktop theme's "vermatik" where the installation put one, else the
// one carried in the program, so that a program run from its build tree has its own icon too.

#include <QIcon>

namespace vermatik {

// The icon drawn into the program: the PNGs for panels and menus and the scalable SVG.
QIcon BuiltInIcon();
// The theme's icon with the built-in one as its fallback.
QIcon ProgramIcon();

}  // namespace vermatik
