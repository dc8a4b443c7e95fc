#pragma once

// The command lines that only ask about the program: "--help" (or "-h") and "--version" as the
// one and only argument. They are answered on standard output before any application object or
// window exists. Every other command line keeps its meaning: FILECON anywhere in it selects
// batch mode and exactly "Close" lets a hand-off end the program, so "--help FILECON" is a
// batch run and "--help Close" an ordinary dialog start.

#include <string>
#include <string_view>

namespace vermatik {

enum class InfoRequest {
  kNone,     // start the program
  kUsage,    // "--help" or "-h"
  kVersion,  // "--version"
};

InfoRequest FindInfoRequest(int argc, const char* const* argv);

// "vermatik <project version>" and a line end.
std::string VersionText();

// The usage text: the two arguments, where the settings files are looked for (with the
// configuration directory that stands for the Windows directory) and where the help document
// is; both paths as UTF-8.
std::string UsageText(std::string_view windowsDirectory, std::string_view helpDocument);

// Prints the answer to request (not kNone) on standard output; the result is the exit status.
int AnswerInfoRequest(InfoRequest request, int argc, char** argv);

}  // namespace vermatik
