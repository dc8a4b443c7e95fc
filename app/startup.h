#pragma once

// The program's life, in order. The support units get their start values (the long-name switch
// from win.ini) and the console is installed. Qt's own diagnostics are filtered; without a
// display that can be reached Qt's offscreen platform is chosen (dialog mode then ends with one
// line on standard error). The application object is built and the main dialog is
// constructed, which loads the settings and looks for FILECON on the command line. The dialog
// is shown. With FILECON the batch conversion runs once and the program waits a second
// (handing on window events; not on the offscreen platform, where nobody sees the window) and
// ends; otherwise the event loop runs until the main dialog is closed. Last the console window
// goes and what the console buffered is written.

#include <string>

namespace vermatik {

// The command-line text the program hands to the main dialog: the arguments after the program
// name, joined by single blanks, as code page 1252 text.
std::string CommandLineText(int argc, const char* const* argv);

// Runs the whole program; the result is the process's exit status.
int RunProgram(int argc, char** argv);

}  // namespace vermatik
