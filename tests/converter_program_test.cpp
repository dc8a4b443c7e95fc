// vermatik-convert as a process: the worked examples of the README and of both man pages run
// exactly as printed, the program links no Qt, it tells its version and options, and it
// answers a co-process line by line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "scratch_dir.h"
#include "traced_run.h"
#include "unprivileged.h"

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

// A man page's .EX blocks, its escapes undone.
std::vector<Example> ManPageExamples(const std::string& page) {
  const std::vector<std::string> all = Lines(ReadFile(VERMATIK_SOURCE_DIR "/help/" + page));
  std::vector<std::string> lines;
  std::vector<bool> inBlock;
  bool in = false;
  for (std::string line : all) {
    if (line == ".EX" || line == ".EE") {
      in = line == ".EX";
      continue;
    }
    for (const auto& [from, to] :
         std::vector<std::pair<std::string, std::string>>{{"\\-", "-"},
                                                          {"\\(aq", "'"},
                                                          {"\\(dq", "\""},
                                                          {"\\(de", "\xC2\xB0"},
                                                          {"\\e", "\\"},
                                                          {"\\&", ""}}) {
      for (std::size_t at; (at = line.find(from)) != std::string::npos;)
        line.replace(at, from.size(), to);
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
  const std::vector<Example> examples = ManPageExamples("vermatik-convert.1");
  ASSERT_GE(examples.size(), 5u);
  RunAll(examples);
}

// The window program's batch example, with the build's vermatik on the same PATH.
TEST_F(ConverterProgram, WindowManPageExamplesPrintWhatTheManPageSays) {
  const std::vector<Example> examples = ManPageExamples("vermatik.1");
  ASSERT_GE(examples.size(), 4u);
  RunAll(examples);
}

// The examples of --help that pipe a line in run as they stand, and print what their comment
// shows where it shows the output.
TEST_F(ConverterProgram, HelpExamplesRunAsTheyStand) {
  std::string err;
  const std::vector<std::string> help = Lines(Shell("vermatik-convert --help", err));
  const auto examples = std::find(help.begin(), help.end(), "Examples:");
  ASSERT_NE(examples, help.end());
  int run = 0;
  for (auto line = examples + 1; line != help.end() && line->starts_with("  "); ++line) {
    if (!line->starts_with("  echo ")) continue;
    const std::size_t comment = line->find(" # ");
    const std::string command =
        line->substr(2, comment == std::string::npos ? comment : comment - 2);
    SCOPED_TRACE(command);
    const std::string out = Shell(command, err);
    EXPECT_EQ(err, "");
    EXPECT_NE(out, "");
    if (comment != std::string::npos) {
      EXPECT_EQ(out, line->substr(line->find_first_not_of(' ', comment + 2)) + "\n");
    }
    ++run;
  }
  EXPECT_GE(run, 5);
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
  for (const char* option : {"-f, --from",
                             "-t, --to",
                             "--shift",
                             "--grid FILE",
                             "helmert",
                             "beta2007",
                             "--km",
                             "--strip",
                             "--neighbour",
                             "--zone ",
                             "--zone-prefix",
                             "--lonlat",
                             "--id",
                             "-p, --precision",
                             "--dms",
                             "--sep",
                             "--crlf",
                             "--help",
                             "--version",
                             "--header",
                             "--decimal-comma",
                             "mgrs",
                             "wgs84",
                             "etrs89",
                             "dhdn",
                             "EPSG:31466 to 31469",
                             "EPSG:25828",
                             "EPSG:4978",
                             "Rechtswert and latitude first",
                             "co-process",
                             "Examples:"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(Shell("echo 48 | vermatik-convert -f geo -t gk; echo $?", err), "* *\n1\n");
  EXPECT_EQ(Shell("vermatik-convert -f geo -t gk nothing.txt; echo $?", err), "2\n");
  EXPECT_EQ(err, "vermatik-convert: cannot open nothing.txt: No such file or directory\n");
  // A closed pipe ends the program as it ends cat.
  EXPECT_EQ(Shell("yes '50 7' | head -c 100000000 | vermatik-convert -f geo -t gk | head -1", err),
            "2571686.387 5540758.788\n");
}

// A write that fails ends the run at once with one message and status 2: into a full disk,
// and into a closed pipe with SIGPIPE ignored (which would otherwise end it), for lines that
// convert and lines that fail. `timeout` only bounds a hang; the runs end at once.
TEST_F(ConverterProgram, FirstWriteErrorEndsTheRun) {
  struct Case {
    std::string line;  // what yes repeats
    std::string command;
    std::string out;
    std::string err;
  };
  const std::string run = "timeout 120 vermatik-convert -f geo -t gk";
  const std::string noSpace =
      "vermatik-convert: cannot write the output: No space left on device\n";
  const std::string brokenPipe = "vermatik-convert: cannot write the output: Broken pipe\n";
  const std::string beyond = "vermatik-convert: -:1: latitude 95 is beyond 90 degrees\n";
  const auto full = [&](const std::string& line) {
    return "yes '" + line + "' 2>/dev/null | " + run + " >/dev/full; echo $?";
  };
  const auto closed = [&](const std::string& line) {
    return "(trap '' PIPE; yes '" + line + "' 2>/dev/null | " + run +
           " 2>err2.txt | head -1; echo ${PIPESTATUS[1]})";
  };
  for (const Case& c : std::vector<Case>{
           {"50 7", full("50 7"), "2\n", noSpace},
           {"95 7", full("95 7"), "2\n", noSpace},
           {"50 7", closed("50 7"), "2571686.387 5540758.788\n2\n", brokenPipe},
           {"95 7", closed("95 7"), "* *\n2\n", beyond + brokenPipe},
       }) {
    SCOPED_TRACE(c.command);
    std::string err;
    std::remove("err2.txt");
    EXPECT_EQ(Shell(c.command, err), c.out);
    // A pipe takes a few more lines before its reader is gone: their messages may come before
    // the one about the write.
    const std::string messages = err + ReadFile("err2.txt");
    EXPECT_TRUE(messages.starts_with(c.err.substr(0, c.err.find('\n') + 1))) << messages;
    EXPECT_TRUE(messages.ends_with(c.err.substr(c.err.rfind('\n', c.err.size() - 2) + 1)))
        << messages;
    EXPECT_EQ(messages.find("cannot write"), messages.rfind("cannot write")) << messages;
  }
}

// A write interrupted by a signal is made again, and a non-blocking output is waited on: the
// output is whole and the status 0. strace makes writes fail as a signal or a full
// non-blocking pipe would (a few of them, from the second on); then a real O_NONBLOCK pipe
// whose reader starts late and reads slowly.
TEST_F(ConverterProgram, WritesGoOnPastInterruptionsAndAFullNonBlockingOutput) {
  std::string input;
  std::string expected;
  for (int i = 0; i < 100000; ++i) {
    input += i % 1000 == 7 ? "95 7\n" : "50 7\n";
    expected += i % 1000 == 7 ? "* *\n" : "2571686.387 5540758.788\n";
  }
  WriteBytes("in.txt", input);
  for (const char* error : {"EINTR", "EAGAIN"}) {
    SCOPED_TRACE(error);
    std::string err;
    const std::string out =
        Shell(std::string(VERMATIK_STRACE) + " -f -o /dev/null -E " + AsanOptionsForTracedRun() +
                  " -e trace=write -e inject=write:error=" + error +
                  ":when=2..6 vermatik-convert -f geo -t gk in.txt 2>/dev/null; echo $?",
              err);
    EXPECT_TRUE(out == expected + "1\n") << out.size() << " bytes: " << out.substr(0, 200);
  }

  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  ASSERT_EQ(fcntl(pipeEnds[1], F_SETFL, fcntl(pipeEnds[1], F_GETFL) | O_NONBLOCK), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], 1);
    if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, 2);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execl(VERMATIK_CONVERT_EXE, "vermatik-convert", "-f", "geo", "-t", "gk", "in.txt", nullptr);
    _exit(127);
  }
  close(pipeEnds[1]);
  usleep(200000);  // the pipe fills and the converter meets EAGAIN
  std::string got;
  char buffer[4096];
  for (int reads = 0;; ++reads) {
    if (reads % 64 == 0) usleep(1000);
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(got == expected) << got.size() << " bytes of " << expected.size();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

// A FIFO named on the command line whose writer already waits: the descriptor that was checked
// is the one read, so the writer's bytes are converted. strace holds each close back, which
// gives the writer time to write and go between a check and a second open.
TEST_F(ConverterProgram, ReadsAFifoWhoseWriterWaitsAlready) {
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  WriteBytes("a.txt", "48 9\n");
  const std::string writer = "(printf '50 7\\n' > fifo &); sleep 0.2; ";
  for (const std::string& run :
       {std::string("vermatik-convert"),
        std::string(VERMATIK_STRACE) + " -f -o /dev/null -E " + AsanOptionsForTracedRun() +
            " -e trace=close -e inject=close:delay_enter=200000 vermatik-convert"}) {
    SCOPED_TRACE(run);
    std::string err;
    EXPECT_EQ(Shell(writer + "timeout 20 " + run + " -f geo -t gk a.txt fifo; echo $?", err),
              "3500000.000 5317885.232\n2571686.387 5540758.788\n0\n");
    EXPECT_EQ(err, "");
  }
}

// The grid is found where PROJ finds it (PROJ_DATA first where set); --grid takes any NTv2
// file in its place and names it in the messages; without a grid the run does not start.
TEST_F(ConverterProgram, FindsTheGridAsProjDoesAndTakesAnotherByName) {
  std::filesystem::create_directory("data");
  std::filesystem::create_directory("empty");
  std::string err;
  std::filesystem::copy_file("/usr/share/proj/BETA2007.gsb", "data/BETA2007.gsb");
  std::filesystem::copy_file("/usr/share/proj/BETA2007.gsb", "state.gsb");
  const std::string run = "vermatik-convert -f geo -t gps ";
  const std::string answer = "49.99884306 6.99923869\n";
  const struct {
    std::string command;
    std::string out;
    std::string err;
  } cases[] = {
      {"echo '50 7' | PROJ_DATA=$PWD/data " + run + "--shift beta2007", answer, ""},
      {"echo '50 7' | " + run + "--grid state.gsb", answer, ""},
      {"echo '60 2' | " + run + "--grid state.gsb", "* *\n",
       "vermatik-convert: -:1: outside the state.gsb grid (60 2)\n"
       "vermatik-convert: 1 of 1 line failed\n"},
      {"echo '50 7' | PROJ_DATA=$PWD/empty HOME=$PWD " + run + "--shift beta2007; echo $?", "2\n",
       "vermatik-convert: the BeTA2007 grid BETA2007.gsb is not found (PROJ_DATA, or PROJ's data "
       "directory); it comes with Debian's package proj-data\n"},
      {"echo '50 7' | " + run + "--grid none.gsb; echo $?", "2\n",
       "vermatik-convert: the grid none.gsb cannot be read: No such file or directory\n"},
      {"echo '50 7' | " + run + "--grid state.gsb --shift helmert; echo $?", "2\n",
       "vermatik-convert: --grid and --shift helmert exclude each other (see vermatik-convert "
       "--help)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Shell(c.command, err), c.out);
    EXPECT_EQ(err, c.err);
  }
}

// Where no thread can start (a limit on the user's processes, as a container's small pids
// limit sets it), the lines are converted on the main thread, all of them and in order; the
// limit would once have ended the run with an uncaught exception.
TEST_F(ConverterProgram, ConvertsWhereNoThreadCanStart) {
  std::string input;
  std::string expected;
  for (int i = 0; i < 100000; ++i) {
    input += "50 7\n";
    expected += "2571686.387 5540758.788\n";
  }
  WriteBytes("in.txt", input);
  const std::string program = ProgramForEveryUser(VERMATIK_CONVERT_EXE);
  const std::string asanOptions = AsanOptionsWithoutLeakCheck();
  RunUnprivileged(dir_, [&] {
    const pid_t pid = fork();
    if (pid == 0) {
      setenv("ASAN_OPTIONS", asanOptions.c_str(), 1);
      const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (out < 0 || dup2(out, 1) < 0) _exit(126);
      const rlimit one{1, 1};  // this process alone: no thread more
      if (setrlimit(RLIMIT_NPROC, &one) != 0) _exit(125);
      execl(program.c_str(), "vermatik-convert", "-f", "geo", "-t", "gk", "in.txt", nullptr);
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(ReadBytes("out.txt") == expected);  // not printed: too long
  });
}

// Every name is checked before anything is written: a directory among the files writes
// nothing; and the files are opened one at a time, so more of them than descriptors can be
// open at once convert.
TEST_F(ConverterProgram, FilesAreCheckedFirstAndOpenedOneAtATime) {
  WriteBytes("a.txt", "50 7\n");
  std::filesystem::create_directory("d");
  std::string err;
  EXPECT_EQ(Shell("vermatik-convert -f geo -t gk a.txt d a.txt; echo $?", err), "2\n");
  EXPECT_EQ(err, "vermatik-convert: cannot open d: Is a directory\n");

  std::filesystem::create_directory("many");
  constexpr int kFiles = 1100;
  for (int i = 0; i < kFiles; ++i) WriteBytes("many/" + std::to_string(10000 + i), "50 7\n");
  EXPECT_EQ(Shell("ulimit -n 1024 && vermatik-convert -f geo -t gk many/* | uniq -c", err),
            "   " + std::to_string(kFiles) + " 2571686.387 5540758.788\n");
  EXPECT_EQ(err, "");
}

// A NUL byte in a line shows as \0 in its message, which stays one line of its own.
TEST_F(ConverterProgram, NulBytesInMessagesAreShownEscaped) {
  constexpr char kInput[] =
      "5\0"
      "0 7\nx\0y 7\n";
  constexpr char kOutput[] =
      "* * 5\0"
      "0 7\n* * x\0y 7\n";
  WriteBytes("nul.txt", std::string(kInput, sizeof kInput - 1));
  std::string err;
  EXPECT_EQ(Shell("vermatik-convert -f geo -t gk nul.txt", err),
            std::string(kOutput, sizeof kOutput - 1));
  EXPECT_EQ(err,
            "vermatik-convert: nul.txt:1: not a number: \"5\\00\"\n"
            "vermatik-convert: nul.txt:2: not a number: \"x\\0y\"\n"
            "vermatik-convert: 2 of 2 lines failed\n");
}

// Every other control character shows escaped too, in a quoted line and in a file name, so
// that neither can forge a message line or send the terminal a command: a line with ESC and
// DEL, a file whose name holds a line feed and a screen-clearing ESC sequence, a name that
// cannot be opened, an argument quoted in a usage error, a grid file's name.
TEST_F(ConverterProgram, ControlCharactersInMessagesAreShownEscaped) {
  WriteBytes("esc.txt", "x\x1B[2Jy\x7F 7\n");
  WriteBytes("bad\nname\x1B[2J.txt", "x 7\n");
  const std::string name = "\"$(printf 'bad\\nname\\033[2J.txt')\"";
  std::string err;
  Shell("vermatik-convert -f geo -t gk esc.txt " + name, err);
  EXPECT_EQ(err,
            "vermatik-convert: esc.txt:1: not a number: \"x\\x1B[2Jy\\x7F\"\n"
            "vermatik-convert: bad\\nname\\x1B[2J.txt:1: not a number: \"x\"\n"
            "vermatik-convert: 2 of 2 lines failed\n");
  Shell("vermatik-convert -f geo -t gk \"$(printf 'gone\\r\\033[1A')\"", err);
  EXPECT_EQ(err, "vermatik-convert: cannot open gone\\r\\x1B[1A: No such file or directory\n");
  for (const std::string command :
       {"vermatik-convert -f \"$(printf 'geo\\033[2J')\" -t gk",
        "echo 52 13 | vermatik-convert -f gps -t gk --shift beta2007 --grid "
        "\"$(printf 'geo\\033[2J')\""}) {
    Shell(command, err);
    EXPECT_NE(err.find("geo\\x1B[2J"), std::string::npos) << err;
    EXPECT_EQ(err.find('\x1B'), std::string::npos) << err;
  }
}

// With worker threads, a long --sep makes chunks of fewer lines: the memory of a run stays
// small however long the lines' output (separators of 100 000 bytes on 3000 lines: 300 MB of
// output, which once was held 2048 lines at a time). GNU time gives the peak resident memory
// in KiB.
TEST_F(ConverterProgram, LongSeparatorsKeepMemoryBounded) {
  std::string err;
  const std::string peak = Shell(
      "yes '50 7' | head -3000 | /usr/bin/time -f %M vermatik-convert -f geo -t gk "
      "--sep \"$(head -c 100000 /dev/zero | tr '\\0' ' ')\" 2>&1 >/dev/null",
      err);
  constexpr long kMostKiB = 256 * 1024;
  EXPECT_LT(std::atol(peak.c_str()), kMostKiB) << peak;
  EXPECT_GT(std::atol(peak.c_str()), 0) << peak;
}

// The converter with pipes on both sides, as a program that asks line by line holds it.
class CoProcess {
 public:
  CoProcess(const std::vector<const char*>& args, bool oneCore) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, 2);  // its messages
      for (const int fd : {in[0], in[1], out[0], out[1]}) close(fd);
      if (oneCore) {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        int first = 0;
        while (!CPU_ISSET(first, &set)) ++first;
        CPU_ZERO(&set);
        CPU_SET(first, &set);
        sched_setaffinity(0, sizeof set, &set);
      }
      std::vector<char*> argv{const_cast<char*>("vermatik-convert")};
      for (const char* a : args) argv.push_back(const_cast<char*>(a));
      argv.push_back(nullptr);
      execv(VERMATIK_CONVERT_EXE, argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  ~CoProcess() {
    if (toChild_ >= 0) close(toChild_);
    if (fromChild_ >= 0) close(fromChild_);
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }

  void Write(const std::string& text) {
    ASSERT_EQ(write(toChild_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // What has come back once `lines` line ends have; "" when nothing comes within the bound
  // (long enough for any machine: only a converter that waits for more input misses it).
  std::string Answer(int lines) {
    constexpr int kBoundMs = 30000;
    std::string got;
    while (std::count(got.begin(), got.end(), '\n') < lines) {
      pollfd p{fromChild_, POLLIN, 0};
      if (poll(&p, 1, kBoundMs) != 1) return got + "<no answer>";
      char buffer[4096];
      const ssize_t n = read(fromChild_, buffer, sizeof buffer);
      if (n <= 0) return got + "<end>";
      got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
  }
  // Closes the converter's input; its exit status.
  int Finish() {
    close(toChild_);
    toChild_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
  bool waited_ = false;
};

TEST_F(ConverterProgram, AnswersACoProcessLineByLine) {
  for (const bool oneCore : {false, true}) {
    SCOPED_TRACE(oneCore ? "one core" : "worker threads allowed");
    CoProcess converter({"-f", "geo", "-t", "gk", "--header", "1"}, oneCore);
    ASSERT_TRUE(converter.started());
    converter.Write("Breite Laenge\n");
    EXPECT_EQ(converter.Answer(1), "Rechtswert Hochwert\n");
    converter.Write("50 7\n");
    EXPECT_EQ(converter.Answer(1), "2571686.387 5540758.788\n");
    // A line ended by CR is answered at once; the LF that completes its CR LF adds nothing.
    converter.Write("48 9\r");
    EXPECT_EQ(converter.Answer(1), "3500000.000 5317885.232\n");
    converter.Write("\n95 7\n");
    EXPECT_EQ(converter.Answer(1), "* *\n");
    // Many lines at once, several blocks of the worker threads (written from a thread of its
    // own, as the answers fill the other pipe meanwhile), then one more, which a worker answers.
    constexpr int kMany = 60000;
    std::string many;
    for (int i = 0; i < kMany; ++i) many += "50 7\n";
    std::thread writer([&] { converter.Write(many); });
    std::string expected;
    for (int i = 0; i < kMany; ++i) expected += "2571686.387 5540758.788\n";
    EXPECT_TRUE(converter.Answer(kMany) == expected);  // not printed: too long
    writer.join();
    converter.Write("48 9\n");
    EXPECT_EQ(converter.Answer(1), "3500000.000 5317885.232\n");
    EXPECT_EQ(converter.Finish(), 1);  // the line of latitude 95
  }
}

}  // namespace
}  // namespace vermatik
