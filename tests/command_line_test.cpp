// The command lines that only ask about the program, and that every other one still starts it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "program_run.h"
#include "scratch_dir.h"

namespace vermatik {
namespace {

InfoRequest Find(std::vector<const char*> args) {
  args.insert(args.begin(), "vermatik");
  return FindInfoRequest(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, OnlyASoleExactArgumentAsks) {
  struct Case {
    std::vector<const char*> args;
    InfoRequest expected;
  };
  const Case cases[] = {
      {{"--help"}, InfoRequest::kUsage},
      {{"-h"}, InfoRequest::kUsage},
      {{"--version"}, InfoRequest::kVersion},
      {{}, InfoRequest::kNone},
      {{"--help", "FILECON"}, InfoRequest::kNone},
      {{"FILECON", "--help"}, InfoRequest::kNone},
      {{"--version", "Close"}, InfoRequest::kNone},
      {{"--HELP"}, InfoRequest::kNone},
      {{"-help"}, InfoRequest::kNone},
      {{"--help "}, InfoRequest::kNone},
      {{"-V"}, InfoRequest::kNone},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const char* arg : c.args) shown += std::string("[") + arg + "]";
    EXPECT_EQ(Find(c.args), c.expected) << shown;
  }
}

class CommandLineRun : public ScratchDirTest {
 protected:
  Finished Run(const std::vector<std::string>& args) {
    return RunWithoutDisplay(VERMATIK_EXE, args, dir_);
  }
  // Everything the run left in the scratch directory besides its captured output.
  static std::vector<std::string> LeftFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      const std::string name = entry.path().filename().string();
      if (name != "stdout.txt" && name != "stderr.txt") names.push_back(name);
    }
    return names;
  }
};

// The text names the configuration directory the program really uses and the help document
// beside the built program; nothing is read, written or shown.
TEST_F(CommandLineRun, HelpPrintsTheUsageAndStartsNothing) {
  const std::string help =
      (std::filesystem::path(VERMATIK_EXE).parent_path() / "vermatik.html").string();
  for (const char* argument : {"--help", "-h"}) {
    SCOPED_TRACE(argument);
    const Finished run = Run({argument});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, UsageText(dir_, std::filesystem::canonical(help).string()));
    EXPECT_EQ(LeftFiles(), std::vector<std::string>{});
  }
}

TEST_F(CommandLineRun, VersionPrintsTheProjectVersion) {
  const Finished run = Run({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "vermatik " VERMATIK_VERSION "\n");
  EXPECT_EQ(VersionText(), run.out);
}

// Beside another argument the words are plain command-line text: FILECON still selects batch
// mode, and without it the program wants its window (and has no display here).
TEST_F(CommandLineRun, OtherArgumentsKeepTheirMeaning) {
  WriteBytes("Geo.dat", "50 7\r\n");
  const Finished batch = Run({"--help", "FILECON"});
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_NE(ReadBytes("Gauss.dat").find("     2571.6864     5540.7588\r\n"), std::string::npos);

  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--version", "Close"}, {"--HELP"}, {"-help"}}) {
    SCOPED_TRACE(args.front());
    const Finished dialog = Run(args);
    EXPECT_EQ(dialog.status, 1);
    EXPECT_EQ(dialog.out, "");
    EXPECT_NE(dialog.err.find("no display"), std::string::npos) << dialog.err;
  }
}

}  // namespace
}  // namespace vermatik
