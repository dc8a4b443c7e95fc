// vermatik-convert as a process: the worked examples of the README and of the man page run
// exactly as printed, the program links no Qt, and it tells its version and options.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace vermatik {
namespace {

struct Example {
  std::string command;
  std::string output;  // lines, each ended by LF
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// "$ command" lines and the output lines under each, from lines that already lost their
// indentation or markup; `inBlock` tells which lines belong to an example block.
std::vector<Example> Examples(const std::vector<std::string>& lines,
                              const std::vector<bool>& inBlock) {
  std::vector<Example> examples;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!inBlock[i]) continue;
    if (lines[i].starts_with("$ ")) {
      examples.push_back({lines[i].substr(2), ""});
    } else if (!examples.empty()) {
      examples.back().output += lines[i] + "\n";
    }
  }
  return examples;
}

// The README's section on the converter: its indented blocks.
std::vector<Example> ReadmeExamples() {
  const std::vector<std::string> all = Lines(ReadFile(VERMATIK_SOURCE_DIR "/README.md"));
  std::vector<std::string> lines;
  std::vector<bool> inBlock;
  bool inSection = false;
  for (const std::string& line : all) {
    if (line.starts_with("## ")) inSection = line.starts_with("## The command-line converter");
    if (!inSection) continue;
    const bool indented = line.starts_with("    ");
    lines.push_back(indented ? line.substr(4) : line);
    inBlock.push_back(indented);
  }
  return Examples(lines, inBlock);
}

// The man page's .EX blocks, its escapes undone.
std::vector<Example> ManPageExamples() {
  const std::vector<std::string> all = Lines(ReadFile(VERMATIK_SOURCE_DIR "/help/vermatik-convert.1"));
  std::vector<std::string> lines;
  std::vector<bool> inBlock;
  bool in = false;
  for (std::string line : all) {
    if (line == ".EX" || line == ".EE") {
      in = line == ".EX";
      continue;
    }
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\\-", "-"}, {"\\(aq", "'"}, {"\\(dq", "\""}, {"\\(de", "\xC2\xB0"}, {"\\e", "\\"},
             {"\\&", ""}}) {
      for (std::size_t at; (at = line.find(from)) != std::string::npos;) line.replace(at, from.size(), to);
    }
    lines.push_back(line);
    inBlock.push_back(in);
  }
  return Examples(lines, inBlock);
}

class ConverterProgram : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    const char* path = std::getenv("PATH");
    previousPath_ = path != nullptr ? path : "";
    ::setenv("PATH", (std::string(VERMATIK_BUILD_DIR) + ":" + previousPath_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", previousPath_.c_str(), 1);
    ScratchDirTest::TearDown();
  }

  // Runs one shell command line in the scratch directory; its standard output, and its
  // standard error in `err`.
  std::string Shell(const std::string& command, std::string& err) {
    WriteBytes("command.sh", command + "\n");
    EXPECT_EQ(std::system("bash command.sh > out.txt 2> err.txt") == -1, false);
    err = ReadFile("err.txt");
    return ReadFile("out.txt");
  }

  void RunAll(const std::vector<Example>& examples) {
    for (const Example& e : examples) {
      SCOPED_TRACE(e.command);
      std::string err;
      EXPECT_EQ(Shell(e.command, err), e.output);
      EXPECT_EQ(err, "");
    }
  }

  std::string previousPath_;
};

TEST_F(ConverterProgram, ReadmeExamplesPrintWhatTheReadmeSays) {
  const std::vector<Example> examples = ReadmeExamples();
  ASSERT_GE(examples.size(), 10u);
  RunAll(examples);
}

TEST_F(ConverterProgram, ManPageExamplesPrintWhatTheManPageSays) {
  const std::vector<Example> examples = ManPageExamples();
  ASSERT_GE(examples.size(), 5u);
  RunAll(examples);
}

TEST_F(ConverterProgram, LinksNoQt) {
  // PROJ is not linked either: it is loaded when a grid is first needed (the README's beta2007
  // examples show that it is found).
  std::string err;
  const std::string libraries = Shell("ldd " VERMATIK_CONVERT_EXE, err);
  EXPECT_EQ(libraries.find("Qt"), std::string::npos) << libraries;
}

TEST_F(ConverterProgram, VersionHelpAndExitStatus) {
  std::string err;
  EXPECT_EQ(Shell("vermatik-convert --version", err), "vermatik-convert " VERMATIK_VERSION "\n");
  const std::string help = Shell("vermatik-convert --help", err);
  for (const char* option : {"-f, --from", "-t, --to", "--shift", "helmert", "beta2007", "--km",
                             "--strip", "--neighbour", "--zone ", "--zone-prefix", "--lonlat",
                             "--id", "-p, --precision", "--dms", "--sep", "--crlf", "--help",
                             "--version", "Example:"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(Shell("echo 48 | vermatik-convert -f geo -t gk; echo $?", err), "* *\n1\n");
  EXPECT_EQ(Shell("vermatik-convert -f geo -t gk nothing.txt; echo $?", err), "2\n");
  EXPECT_EQ(err, "vermatik-convert: cannot open nothing.txt: No such file or directory\n");
  // A closed pipe ends the program as it ends cat.
  EXPECT_EQ(Shell("yes '50 7' | head -c 100000000 | vermatik-convert -f geo -t gk | head -1", err),
            "2571686.387 5540758.788\n");
}

}  // namespace
}  // namespace vermatik
