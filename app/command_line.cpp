/*
 * Answers a command line that only asks for the usage text or the version, and prints that answer
 * on standard output. FindInfoRequest classifies the arguments without side effects; RunProgram
 * calls it first and, for anything but kNone, returns AnswerInfoRequest's result as the exit
 * status. AnswerInfoRequest gathers the text from VersionText or UsageText and writes it in one
 * piece. The usage text is two constant halves with two run-time paths set in, so the halves and
 * UsageText must be changed together.
 */
#include "app/command_line.h"

#include <QCoreApplication>

#include <cstdio>

#include "dialogs/help_service.h"
#include "files/file_names.h"
#include "text/cp1252.h"

#ifndef VERMATIK_VERSION
#error "VERMATIK_VERSION must name the project version"
#endif

namespace vermatik {
namespace {

// The help file the main window's "&Hilfe" opens; its document is vermatik.html.
constexpr std::string_view kHelpFile = "vermatik.hlp";

// Ends inside an open parenthesis, "(now ", without a line end: UsageText puts the directory there
// and closes it.
constexpr std::string_view kUsageHead =
    "Usage: vermatik [FILECON] [Close]\n"
    "\n"
    "Vermatik converts geodetic coordinates: degrees on the Bessel ellipsoid, Gauss-Krueger\n"
    "grid coordinates, geocentric X/Y/Z and GPS (WGS84) positions. Without arguments it opens\n"
    "its (German) main window. The arguments are joined by single blanks into one text:\n"
    "\n"
    "  FILECON  anywhere in that text, in any letter case, also inside a longer word\n"
    "           (filecon, /FileCon): batch mode. The file GeoFile (default Geo.dat: latitude\n"
    "           and longitude in decimal degrees, one position a line) is converted into the\n"
    "           file GaussFile (default Gauss.dat: Gauss-Krueger km); an old Gauss.dat becomes\n"
    "           Gauss.bak once the run succeeded. The lines are echoed on standard output.\n"
    "           Needs no display.\n"
    "  Close    the text exactly \"Close\": after each hand-off of a location to Sternrad\n"
    "           the program offers to end itself.\n"
    "  --help, -h, --version  as the only argument: this text or the version. With any\n"
    "           other argument they are plain text (\"--help FILECON\" is a batch run).\n"
    "\n"
    "Settings:\n"
    "  Vermatik.ini in the current directory, section [Vermatik]: BesselA, BesselB, GeoFile,\n"
    "           GaussFile, EchoOutput, MitHeader, Sternrad.Ini, GpsShift (Helmert, or\n"
    "           BETA2007 for the official grid, as the switch BeTA2007 sets it), GpsGrid\n"
    "           (an NTv2 file for that grid in place of BETA2007.gsb, such as a state's\n"
    "           own; a relative name from the current directory). Its section [Ini] may\n"
    "           redirect: IniFile=<file> uses that file instead (a relative name from\n"
    "           the current directory, or with UseWinDir=True from the Windows\n"
    "           directory); UseWinDir=True alone uses Vermatik.ini in the Windows\n"
    "           directory.\n"
    "  Windows directory  $XDG_CONFIG_HOME, else ~/.config (now ";

// Its last line stays open after "Help (German): " for the document path that UsageText appends.
constexpr std::string_view kUsageTail =
    "  win.ini  in the Windows directory: UseLFN=0 in [ZelvinorPrograms] turns off the\n"
    "           letter-case look-up of file names (VERMATIK.INI for Vermatik.ini).\n"
    "  Sternrad.Ini  the astronomy program's profile (its name from the key Sternrad.Ini),\n"
    "           found like Vermatik.ini; written by the hand-off.\n"
    "\n"
    "Help (German): ";

}  // namespace

// The match is exact and case-sensitive: "--help" alone has argc 2 and gives kUsage, while
// "--HELP" or "--help FILECON" (argc 3) gives kNone and starts the program.
InfoRequest FindInfoRequest(int argc, const char* const* argv) {
  if (argc != 2) return InfoRequest::kNone;
  // The argc test above guarantees that argv[1] exists. As a string_view, it is compared by
  // characters, not by pointer.
  const std::string_view argument = argv[1];
  if (argument == "--help" || argument == "-h") return InfoRequest::kUsage;
  if (argument == "--version") return InfoRequest::kVersion;
  return InfoRequest::kNone;
}

std::string VersionText() { return std::string("vermatik ") + VERMATIK_VERSION + "\n"; }

std::string UsageText(std::string_view windowsDirectory, std::string_view helpDocument) {
  std::string text(kUsageHead);
  // With "/cfg" as the directory the line reads "(now /cfg)", and the tail starts on a new line.
  text.append(windowsDirectory).append(")\n").append(kUsageTail);
  text.append(helpDocument).append("\n");
  return text;
}

// Any request other than kVersion takes the usage branch, so kNone must be sorted out by the
// caller.
int AnswerInfoRequest(InfoRequest request, int argc, char** argv) {
  std::string text;
  if (request == InfoRequest::kVersion) {
    text = VersionText();
  } else {
    // The help document is found from the program's own place; no display is involved.
    const QCoreApplication application(argc, argv);
    text = UsageText(Cp1252ToUtf8(WindowsDirectory()), HelpDocumentPath(kHelpFile));
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  // fwrite may only fill the stdio buffer, so a failed write can first show at this flush; it
  // becomes exit status 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace vermatik
