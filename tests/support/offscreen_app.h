#pragma once

// The QApplication of a GUI test, on Qt's offscreen platform so no display is needed.

class QApplication;

namespace vermatik {

// Creates the application on first use (selecting the offscreen platform unless one was
// chosen) and returns it. A GUI fixture calls it before its first widget exists, e.g. as the
// initialiser of its first member.
QApplication& OffscreenApplication();

}  // namespace vermatik
