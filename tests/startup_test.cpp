// The program as a whole process, the way a script or a user starts it: each test runs it in a
// fresh directory without a display, so the no-display rules hold.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "program_run.h"
#include "scratch_dir.h"
#include "text/cp1252.h"
#include "text/date_text.h"
#include "text/messages.h"

namespace vermatik {
namespace {

class StartupTest : public ScratchDirTest {
 protected:
  // Runs the program with args in the scratch directory, with no display and no platform
  // chosen, and waits for it to end. With closedOutput its standard output is a pipe that
  // nobody reads any more.
  Finished Run(const std::vector<std::string>& args, bool closedOutput = false) {
    return RunWithoutDisplay(VERMATIK_EXE, args, dir_, closedOutput);
  }
};

constexpr std::string_view kTwoPositions = "50 7\r\n48 9\r\n";

// Line 2 is the free credit line: taken from the file, checked only for being one line.
std::string ExpectedGaussFile(const std::string& creditLine) {
  return "Vermatik File Conversion    Ver 25.02.2002\r\n" + creditLine + "\r\n" +
         "Date:       " + TodayText() + "\r\n" +
         "Input File: Geo.dat\r\n"
         "\r\n"
         "     Rechts   "
         "     Hoch     \r\n"
         "     2571.6864     5540.7588\r\n"
         "     3500.0000     5317.8852\r\n";
}

std::string SecondLine(const std::string& text) {
  const std::size_t start = text.find('\n') + 1;
  return text.substr(start, text.find('\r', start) - start);
}

TEST(StartupLibraries, PROJIsNotMappedAtStart) {
  // PROJ and the libraries it pulls in (some forty) are loaded only when the BeTA2007 grid is
  // first used; mapped at every start they cost more than a short batch run itself.
  std::FILE* pipe = ::popen("ldd " VERMATIK_EXE, "r");
  ASSERT_NE(pipe, nullptr);
  std::string libraries;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    libraries.append(buffer, n);
  }
  ASSERT_EQ(::pclose(pipe), 0) << libraries;
  EXPECT_NE(libraries.find("libQt6Widgets"), std::string::npos) << libraries;
  EXPECT_EQ(libraries.find("libproj"), std::string::npos) << libraries;
}

TEST_F(StartupTest, BatchModeConvertsTheInputFile) {
  WriteBytes("Geo.dat", kTwoPositions);
  const Finished run = Run({"FILECON"});
  EXPECT_EQ(run.status, 0) << run.err;

  const std::string gauss = ReadBytes("Gauss.dat");
  const std::string credit = SecondLine(gauss);
  EXPECT_FALSE(credit.empty());
  EXPECT_EQ(credit.find('\n'), std::string::npos);
  EXPECT_EQ(gauss, ExpectedGaussFile(credit));

  // The console: each file line, the input titles before the column titles, and each input
  // position before its data line on the same line.
  const std::string expectedOut = "Vermatik File Conversion    Ver 25.02.2002\n" + credit + "\n" +
                                  "Date:       " + TodayText() + "\n" +
                                  "Input File: Geo.dat\n"
                                  "\n"
                                  "       Breite "
                                  "       Laenge "
                                  "   "
                                  "     Rechts   "
                                  "     Hoch     \n"
                                  "       50.0000        7.0000 >      2571.6864     5540.7588\n"
                                  "       48.0000        9.0000 >      3500.0000     5317.8852\n";
  EXPECT_EQ(run.out, expectedOut);
}

// FILECON anywhere in the command line, in any letter case, across the joined arguments.
class BatchSwitchTest : public StartupTest,
                        public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(BatchSwitchTest, SelectsBatchMode) {
  WriteBytes("Geo.dat", kTwoPositions);
  const Finished run = Run(GetParam());
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string gauss = ReadBytes("Gauss.dat");
  EXPECT_NE(gauss.find("     3500.0000     5317.8852\r\n"), std::string::npos) << gauss;
}

INSTANTIATE_TEST_SUITE_P(Startup, BatchSwitchTest,
                         ::testing::Values(std::vector<std::string>{"filecon"},
                                           std::vector<std::string>{"-x", "/FileCon"}));

// "vermatik FILECON | head -1": the echo has nowhere to go, the file is still converted.
TEST_F(StartupTest, ClosedStandardOutputDoesNotStopTheRun) {
  WriteBytes("Geo.dat", kTwoPositions);
  const Finished run = Run({"FILECON"}, true);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string gauss = ReadBytes("Gauss.dat");
  EXPECT_EQ(gauss, ExpectedGaussFile(SecondLine(gauss)));
}

// Where nobody can see a window (no desktop session, no runtime directory, a stale DISPLAY
// over ssh or a Wayland socket that is gone) the batch run still converts, and standard error
// carries nothing: none of Qt's own warnings.
class UnseenBatchRunTest : public StartupTest,
                           public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(UnseenBatchRunTest, ConvertsWithNothingOnStandardError) {
  WriteBytes("Geo.dat", kTwoPositions);
  const Finished run = RunWithoutDisplay(VERMATIK_EXE, {"FILECON"}, "", false, GetParam());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(ReadBytes("Gauss.dat"), ExpectedGaussFile(SecondLine(ReadBytes("Gauss.dat"))));
}

// No X server listens on display 4711, and no compositor on the socket "nowhere".
INSTANTIATE_TEST_SUITE_P(
    Startup, UnseenBatchRunTest,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"DISPLAY=:4711"},
                      std::vector<std::string>{"WAYLAND_DISPLAY=nowhere"},
                      // The user's own platform, as the README's hint
                      // for XWayland sets it, left set over ssh.
                      std::vector<std::string>{"QT_QPA_PLATFORM=xcb", "DISPLAY=:4711"}));

TEST_F(StartupTest, MissingInputEndsWithStatusOne) {
  const Finished run = Run({"FILECON"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Datei nicht gefunden: Geo.dat\n");
  EXPECT_FALSE(std::filesystem::exists("Gauss.dat"));
}

TEST_F(StartupTest, OutputThatCannotBeCreatedEndsWithStatusOne) {
  WriteBytes("Geo.dat", kTwoPositions);
  WriteBytes("Vermatik.ini", "[Vermatik]\r\nGaussFile=missing/Gauss.dat\r\n");
  const Finished run = Run({"FILECON"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, Cp1252ToUtf8(kCannotWrite) + "missing/Gauss.dat\n");
}

// A full disk in the middle of the run: the run-time error report, and its number as the
// exit status.
TEST_F(StartupTest, WriteErrorEndsWithItsErrorNumber) {
  WriteBytes("Geo.dat", kTwoPositions);
  WriteBytes("Vermatik.ini", "[Vermatik]\r\nGaussFile=/dev/full\r\n");
  const Finished run = Run({"FILECON"});
  EXPECT_EQ(run.status, ENOSPC);
  EXPECT_NE(run.out.find("Runtime error 28 at 0000:0000.\n"), std::string::npos) << run.out;
}

// Without FILECON the program needs a window: with no display, or one that cannot be reached,
// one line on standard error and status 1, never Qt's abort.
struct NoDisplayCase {
  std::string_view label;  // the test's name
  std::vector<std::string> args;
  std::vector<std::string> environment;
  std::string_view named;  // how the line names the display
};

void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.label; }

class NoDisplayTest : public StartupTest, public ::testing::WithParamInterface<NoDisplayCase> {};

TEST_P(NoDisplayTest, DialogModeRefusesToStart) {
  const Finished run =
      RunWithoutDisplay(VERMATIK_EXE, GetParam().args, "", false, GetParam().environment);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  ASSERT_FALSE(run.err.empty());
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_EQ(run.err.rfind("vermatik: no display (", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(GetParam().named), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Startup, NoDisplayTest,
    ::testing::Values(NoDisplayCase{"NoneSet", {}, {}, "unset"},
                      NoDisplayCase{"FileConSplit", {"FILE", "CON"}, {}, "unset"},
                      NoDisplayCase{
                          "StaleX11", {}, {"DISPLAY=:4711"}, "DISPLAY=:4711 cannot be reached"},
                      NoDisplayCase{"StaleWaylandAndX11",
                                    {},
                                    {"WAYLAND_DISPLAY=nowhere", "DISPLAY=:4711"},
                                    "WAYLAND_DISPLAY=nowhere, DISPLAY=:4711 cannot be reached"},
                      NoDisplayCase{"UsersPlatformStaleX11",
                                    {},
                                    {"QT_QPA_PLATFORM=xcb", "DISPLAY=:4711"},
                                    "DISPLAY=:4711 cannot be reached, QT_QPA_PLATFORM=xcb"},
                      NoDisplayCase{"UsersPlatformNoDisplay",
                                    {},
                                    {"QT_QPA_PLATFORM=wayland"},
                                    "unset, QT_QPA_PLATFORM=wayland"}),
    [](const ::testing::TestParamInfo<NoDisplayCase>& info) {
      return std::string(info.param.label);
    });

}  // namespace
}  // namespace vermatik
