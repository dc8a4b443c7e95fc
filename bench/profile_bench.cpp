// Start-up with a large Vermatik.ini: time and peak memory of reading the settings, of the
// whole program's batch start (vermatik FILECON) and of "Go!"'s one profile write. The profile
// has its [Vermatik] section at the end, behind other sections of short keys and one long
// [Vermatik]-like section, so every look-up passes over the whole file. Each figure comes from
// a fresh child process (its peak resident memory by wait4). Run the Release build:
//   build/bench/profile_bench              a profile of 100 MB
//   build/bench/profile_bench --mb=20      another size
//   build/bench/profile_bench --fill=blank  the same size of blank lines before [Vermatik]
//   build/bench/profile_bench --fill=pairs  25 M lines "a=b" before [Vermatik]
// The goal: start-up within 2 s and under three times the profile's size in memory.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

#include "engine/extended_view.h"
#include "files/profile.h"
#include "state/coordinate_state.h"

namespace {

struct Figures {
  double seconds = 0;
  double peakMb = 0;
  int status = -1;
};

// Runs body in a child process and measures it from outside.
Figures InChild(const std::function<int()>& body) {
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) ::_exit(body());
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  Figures figures;
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // KiB on Linux
  figures.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return figures;
}

// fill: "sections" (other sections of short keys), "blank" (CR LF only), "pairs" ("a=b" lines
// inside [Vermatik] itself, before its real keys).
void WriteProfile(const std::string& path, long megabytes, std::string_view fill) {
  std::ofstream out(path, std::ios::binary);
  const long bytes = megabytes * 1024 * 1024;
  long written = 0;
  std::string block;
  if (fill == "pairs") out << "[Vermatik]\r\n";
  for (long section = 0; written < bytes; ++section) {
    if (fill == "blank") {
      block.assign(1 << 20, '\n');
      for (std::size_t i = 0; i < block.size(); i += 2) block[i] = '\r';
    } else if (fill == "pairs") {
      block.clear();
      for (int i = 0; i < 1000; ++i) block += "a=b\n";
    } else {
      block = "[Abschnitt" + std::to_string(section) + "]\r\n";
      for (int key = 0; key < 1000; ++key) {
        block += "Schluessel" + std::to_string(key) + "=Wert " + std::to_string(section) + "\r\n";
      }
    }
    out << block;
    written += static_cast<long>(block.size());
  }
  out << "[Vermatik]\r\nBesselA=6377397.155\r\nBesselB=6356078.96325\r\nGeoFile=Geo.dat\r\n"
         "GaussFile=Gauss.dat\r\nEchoOutput=False\r\nMitHeader=True\r\n";
}

void Report(std::string_view what, const Figures& figures, double profileMb) {
  std::printf("%-42s %7.3f s  peak %8.1f MB  (%.2f x the profile)  status %d\n",
              std::string(what).c_str(), figures.seconds, figures.peakMb,
              figures.peakMb / profileMb, figures.status);
}

}  // namespace

int main(int argc, char** argv) {
  long megabytes = 100;
  std::string_view fill = "sections";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--mb=")) {
      megabytes = std::atol(argv[i] + 5);
    } else if (arg.starts_with("--fill=")) {
      fill = arg.substr(7);
    } else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "profile-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path dir = pattern;
  fs::current_path(dir);
  WriteProfile("Vermatik.ini", megabytes, fill);
  std::ofstream("Geo.dat", std::ios::binary) << "52.5 13.4\r\n";
  const double profileMb = static_cast<double>(fs::file_size("Vermatik.ini")) / (1024.0 * 1024.0);
  std::printf("Vermatik.ini of %.1f MB (%.*s)\n", profileMb, static_cast<int>(fill.size()),
              fill.data());

  Report("baseline (a child that does nothing)", InChild([] { return 0; }), profileMb);
  Report("InitCoordinateState", InChild([] {
           vermatik::InitCoordinateState("FILECON");
           return vermatik::State().EchoOutput ? 1 : 0;  // the setting at the end was read
         }),
         profileMb);
  Report("vermatik FILECON (whole program)", InChild([] {
           ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
           std::freopen("/dev/null", "w", stdout);
           ::execl(VERMATIK_EXE, VERMATIK_EXE, "FILECON", static_cast<char*>(nullptr));
           return 127;
         }),
         profileMb);
  Report("\"Go!\"'s settings write (one replacement)", InChild([] {
           vermatik::InitCoordinateState("");
           return vermatik::StoreBatchSettings(vermatik::State()) ? 0 : 1;
         }),
         profileMb);
  fs::current_path("/");
  fs::remove_all(dir);
  return 0;
}
