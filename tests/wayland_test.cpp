// The program on a real Wayland compositor: Debian's weston with its headless backend, started
// here with a runtime directory of its own. The same driven session (driven_program.cpp) runs
// once on Qt's offscreen platform and once on Qt's wayland platform: on both the main window
// is shown, the typed position gives the same numbers, the extended dialog opens and closes
// and the program ends with status 0. Then the program itself converts a file there.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "forked.h"
#include "program_run.h"
#include "scratch_dir.h"

namespace vermatik {
namespace {

using Report = std::map<std::string, std::string>;

// How long weston may take to open its socket, and to end when asked.
constexpr std::chrono::seconds kCompositorWait{20};
constexpr const char* kSocketName = "wayland-vermatik";

Report ReadReport(const std::string& path) {
  Report report;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    const std::size_t equals = line.find('=');
    report[line.substr(0, equals)] = equals == std::string::npos ? "" : line.substr(equals + 1);
  }
  return report;
}

// What the session sees on every platform: Frankfurt am Main typed in degrees, minutes and
// seconds with a height of 112 m, as the main window's tests and the README give it.
Report ExpectedReport(const std::string& platform) {
  return {
      {"platform", platform},
      {"main.shown", "yes"},
      {"main.title", "Koordinatenumwandlung"},
      {"field.105", "8"},
      {"field.106", "40"},
      {"field.107", "56.2"},
      {"field.115", "50"},
      {"field.116", "6"},
      {"field.117", "40.5"},
      {"field.108", "8.68228"},
      {"field.110", "50.11125"},
      {"field.109", "3477.276"},
      {"field.111", "5552.701"},
      {"field.330", "UTM-Zone 32 U"},
      {"field.225", "4050.989"},
      {"field.226", "618.606"},
      {"field.227", "4870.324"},
      {"field.224", "112"},
      {"extended.opened", "yes"},
      {"extended.title", "Erweiterte Einstellungen"},
      {"extended.shown", "yes"},
      {"extended.closed", "yes"},
      {"boxes", "0"},
  };
}

// weston on its headless backend (no screen, no input devices, no configuration file), in a
// fresh runtime directory; ended and removed with the object. Its own clients (the shell's
// panel, the on-screen keyboard) are orphaned when it ends: this process takes them in as
// their reaper, so none is left behind as a zombie.
class HeadlessWeston {
 public:
  HeadlessWeston() {
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    std::string pattern = "/tmp/vermatik-wayland-XXXXXX";  // short: a socket path is short
    if (::mkdtemp(pattern.data()) == nullptr) return;
    runtimeDir_ = pattern;
    const std::string runtime = "XDG_RUNTIME_DIR=" + runtimeDir_;
    const std::string log = "--log=" + runtimeDir_ + "/weston.log";
    const std::string socket = std::string("--socket=") + kSocketName;
    std::vector<std::string> args = {VERMATIK_WESTON, "--backend=headless-backend.so",
                                     "--no-config",   "--idle-time=0",
                                     socket,          log};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::string path = "PATH=/usr/local/bin:/usr/bin:/bin";
    char* envp[] = {path.data(), const_cast<char*>(runtime.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }

  ~HeadlessWeston() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      const auto deadline = std::chrono::steady_clock::now() + kCompositorWait;
      while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
          ::kill(pid_, SIGKILL);
          ::waitpid(pid_, nullptr, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    const auto deadline = std::chrono::steady_clock::now() + kCompositorWait;
    while (std::chrono::steady_clock::now() < deadline) {
      const pid_t reaped = ::waitpid(-1, nullptr, WNOHANG);
      if (reaped < 0 && errno == ECHILD) break;
      if (reaped == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    std::error_code ignored;
    if (!runtimeDir_.empty()) std::filesystem::remove_all(runtimeDir_, ignored);
  }

  HeadlessWeston(const HeadlessWeston&) = delete;
  HeadlessWeston& operator=(const HeadlessWeston&) = delete;

  // True once weston listens on its socket; false when it did not start or ended.
  bool WaitUntilListening() {
    if (pid_ <= 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + kCompositorWait;
    while (std::chrono::steady_clock::now() < deadline) {
      if (std::filesystem::exists(runtimeDir_ + "/" + kSocketName)) return true;
      if (::waitpid(pid_, nullptr, WNOHANG) != 0) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  const std::string& runtimeDir() const { return runtimeDir_; }
  std::string Log() const {
    std::ifstream in(runtimeDir_ + "/weston.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  pid_t pid_ = -1;
  std::string runtimeDir_;
};

// A D-Bus server that takes every connection and never answers, in a child process of its
// own that ends with the object.
class SilentBus {
 public:
  explicit SilentBus(const std::string& path) : address_("unix:path=" + path) {
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    std::strncpy(name.sun_path, path.c_str(), sizeof name.sun_path - 1);
    if (listening < 0 || ::bind(listening, reinterpret_cast<sockaddr*>(&name), sizeof name) != 0 ||
        ::listen(listening, 64) != 0) {
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      for (;;) ::accept(listening, nullptr, nullptr);  // kept open, never read
    }
    ::close(listening);
  }
  ~SilentBus() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  SilentBus(const SilentBus&) = delete;
  SilentBus& operator=(const SilentBus&) = delete;

  bool Listening() const { return pid_ > 0; }
  const std::string& Address() const { return address_; }

 private:
  std::string address_;
  pid_t pid_ = -1;
};

class WaylandTest : public ScratchDirTest {
 protected:
  // The driven session on platform; its report and exit status.
  Report RunSession(const std::string& runtimeDir, std::vector<std::string> environment,
                    const std::string& platform, int& status) {
    const std::string report = dir_ + "/report-" + platform + ".txt";
    environment.push_back("QT_QPA_PLATFORM=" + platform);
    environment.push_back("VERMATIK_DRIVER_REPORT=" + report);
    const Finished run =
        RunWithoutDisplay(VERMATIK_DRIVEN_PROGRAM, {}, runtimeDir, false, environment);
    status = run.status;
    errors_ = run.err;
    return ReadReport(report);
  }

  std::string errors_;  // standard error of the last session
};

TEST_F(WaylandTest, DrivenSessionAndBatchRunOnWeston) {
  int status = -1;
  const Report offscreen = RunSession(dir_, {}, "offscreen", status);
  EXPECT_EQ(status, 0) << errors_;
  EXPECT_EQ(offscreen, ExpectedReport("offscreen")) << errors_;

  HeadlessWeston weston;
  ASSERT_TRUE(weston.WaitUntilListening()) << "weston (" VERMATIK_WESTON ") did not start\n"
                                           << weston.Log();
  // The headless backend has no seat. Qt's Wayland text-input context takes a seat for
  // granted and crashes on a key event without one, which on a desktop only a seat delivers;
  // so the typing goes through Qt's compose context, as on X11.
  const std::vector<std::string> environment = {std::string("WAYLAND_DISPLAY=") + kSocketName,
                                                "QT_IM_MODULE=compose"};
  const Report wayland = RunSession(weston.runtimeDir(), environment, "wayland", status);
  EXPECT_EQ(status, 0) << errors_ << weston.Log();
  EXPECT_EQ(wayland, ExpectedReport("wayland")) << errors_ << weston.Log();

  // The program itself in batch mode there: its window on the compositor during the run, and
  // on its way out every line of the console and the file, and its status.
  WriteBytes("Geo.dat", "50 7\r\n48 9\r\n");
  const Finished batch =
      RunWithoutDisplay(VERMATIK_EXE, {"FILECON"}, weston.runtimeDir(), false,
                        {std::string("WAYLAND_DISPLAY=") + kSocketName, "QT_QPA_PLATFORM=wayland"});
  EXPECT_EQ(batch.status, 0) << batch.err;
  const std::string expectedData =
      "     2571.6864     5540.7588\r\n"
      "     3500.0000     5317.8852\r\n";
  const std::string gauss = ReadBytes("Gauss.dat");
  ASSERT_GE(gauss.size(), expectedData.size()) << gauss;
  EXPECT_EQ(gauss.substr(gauss.size() - expectedData.size()), expectedData);
  const std::string lastEcho = "       48.0000        9.0000 >      3500.0000     5317.8852\n";
  ASSERT_GE(batch.out.size(), lastEcho.size()) << batch.out;
  EXPECT_EQ(batch.out.substr(batch.out.size() - lastEcho.size()), lastEcho);
}

// A session bus (and an accessibility bus) that accepts connections and never answers: batch
// mode ends and converts, and dialog mode shows its window and runs the session, each well
// within the bound that `timeout` sets (once a silent bus held them for minutes). The four runs
// go at once, each in a directory of its own, so that their waits for the bus (and the batch
// run's second at its end) overlap.
TEST_F(WaylandTest, SilentBusHoldsNeitherBatchNorDialogMode) {
  HeadlessWeston weston;
  ASSERT_TRUE(weston.WaitUntilListening()) << weston.Log();
  const SilentBus bus(dir_ + "/bus");
  ASSERT_TRUE(bus.Listening());
  const std::string bound = "120";  // seconds; a run that ends takes about three
  std::vector<std::pair<std::string, std::function<void()>>> runs;
  for (const std::string variable : {"DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"}) {
    const std::vector<std::string> environment = {std::string("WAYLAND_DISPLAY=") + kSocketName,
                                                  "QT_QPA_PLATFORM=wayland", "QT_IM_MODULE=compose",
                                                  variable + "=" + bus.Address()};
    const std::string batchDir = dir_ + "/batch-" + variable;
    std::filesystem::create_directory(batchDir);
    runs.emplace_back("batch mode with " + variable, [=, &weston] {
      ASSERT_EQ(::chdir(batchDir.c_str()), 0);
      WriteBytes("Geo.dat", "50 7\r\n");
      const Finished batch = RunWithoutDisplay("/usr/bin/timeout", {bound, VERMATIK_EXE, "FILECON"},
                                               weston.runtimeDir(), false, environment);
      EXPECT_EQ(batch.status, 0) << batch.err;
      EXPECT_NE(ReadBytes("Gauss.dat").find("     2571.6864     5540.7588\r\n"), std::string::npos);
      EXPECT_NE(batch.err.find("does not answer"), std::string::npos) << batch.err;
    });

    const std::string dialogDir = dir_ + "/dialog-" + variable;
    std::filesystem::create_directory(dialogDir);
    runs.emplace_back("dialog mode with " + variable, [=, &weston] {
      ASSERT_EQ(::chdir(dialogDir.c_str()), 0);
      const std::string report = dialogDir + "/report-silent.txt";
      std::vector<std::string> session = environment;
      session.push_back("VERMATIK_DRIVER_REPORT=" + report);
      const Finished dialog = RunWithoutDisplay("/usr/bin/timeout",
                                                {bound, VERMATIK_DRIVEN_PROGRAM},
                                                weston.runtimeDir(), false, session);
      EXPECT_EQ(dialog.status, 0) << dialog.err;
      EXPECT_EQ(ReadReport(report), ExpectedReport("wayland")) << dialog.err << weston.Log();
    });
  }
  RunForkedTogether(runs);
}

// A session bus that went silent after the program started (here: silent from the start of
// a process that first uses it for the hand-off's signal): the signal is not sent, the bus is
// set aside with the line on standard error, and the hand-off ends after the start-up probe's
// wait, well within the bound (a first connection to the silent bus once waited for minutes).
TEST_F(WaylandTest, SilentBusHoldsNoHandOffSignal) {
  const SilentBus bus(dir_ + "/bus");
  ASSERT_TRUE(bus.Listening());
  const Finished handOff =
      RunWithoutDisplay("/usr/bin/timeout", {"20", VERMATIK_BROADCAST_ONCE}, "", false,
                        {"QT_QPA_PLATFORM=offscreen", "DBUS_SESSION_BUS_ADDRESS=" + bus.Address()});
  EXPECT_EQ(handOff.status, 1) << handOff.err;
  EXPECT_NE(handOff.err.find("does not answer"), std::string::npos) << handOff.err;
}

}  // namespace
}  // namespace vermatik
