// Throughput and peak memory of a whole batch run: writes random positions inside Germany
// ("%.7f %.7f" lines with CR LF) and converts them with echo off, in a fresh temporary
// directory. Run the Release build:
//   build/bench/batch_bench                     one million lines
//   build/bench/batch_bench --lines=10000000    memory stays the same for ten million
//   build/bench/batch_bench --echo > echo.txt   echo on, figures on standard error
//   build/bench/batch_bench --generate=FILE     only writes the input (for cs2cs_compare.sh)
//   build/bench/batch_bench --input=FILE        converts an existing file
// VERMATIK_BENCH_LINES stands for --lines.

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "batch/batch_convert.h"
#include "files/console.h"
#include "state/coordinate_state.h"

namespace {

constexpr long kDefaultLines = 1'000'000;

struct Options {
  long lines = kDefaultLines;
  bool echo = false;
  std::string generate;  // only write the input here
  std::string input;     // convert this file instead of a generated one
};

Options ParseOptions(int argc, char** argv) {
  Options options;
  if (const char* lines = std::getenv("VERMATIK_BENCH_LINES")) options.lines = std::atol(lines);
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const auto value = [&](std::string_view key) { return std::string(arg.substr(key.size())); };
    if (arg.starts_with("--lines=")) {
      options.lines = std::atol(value("--lines=").c_str());
    } else if (arg == "--echo") {
      options.echo = true;
    } else if (arg.starts_with("--generate=")) {
      options.generate = value("--generate=");
    } else if (arg.starts_with("--input=")) {
      options.input = std::filesystem::absolute(value("--input=")).string();
    } else {
      std::fprintf(stderr, "unknown argument %s\n", argv[i]);
      std::exit(2);
    }
  }
  return options;
}

// Streams the positions through a fixed buffer, so generating costs no memory either.
bool WritePositions(const std::string& path, long lines) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::mt19937_64 random(20240601);
  std::uniform_real_distribution<double> lat(47.3, 55.0);
  std::uniform_real_distribution<double> lon(5.9, 15.0);
  char line[64];
  for (long i = 0; i < lines; ++i) {
    const double la = lat(random);
    const int n = std::snprintf(line, sizeof line, "%.7f %.7f\r\n", la, lon(random));
    std::fwrite(line, 1, static_cast<std::size_t>(n), file);
  }
  return std::fclose(file) == 0;
}

long PeakKibibytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long CountLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  long count = 0;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) count += buffer[i] == '\r';
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vermatik;
  const Options options = ParseOptions(argc, argv);
  if (!options.generate.empty()) return WritePositions(options.generate, options.lines) ? 0 : 1;

  std::string dir = (std::filesystem::temp_directory_path() / "vermatik-bench-XXXXXX").string();
  if (::mkdtemp(dir.data()) == nullptr) return 1;
  std::filesystem::current_path(dir);

  std::string input = options.input;
  long lines = options.lines;
  if (input.empty()) {
    input = "Geo.dat";
    if (!WritePositions(input, lines)) return 1;
  } else {
    lines = CountLines(input);
  }
  const long peakBefore = PeakKibibytes();

  CoordinateState& state = State();
  state.GeoFile = input;
  state.GaussFile = "Gauss.dat";
  state.EchoOutput = options.echo;
  state.MitHeader = true;
  const auto start = std::chrono::steady_clock::now();
  const BatchOutcome outcome = BatchConvert();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long peakAfter = PeakKibibytes();

  std::error_code ignored;
  std::filesystem::current_path("/", ignored);
  std::filesystem::remove_all(dir, ignored);
  if (outcome.status != BatchStatus::kDone) {
    std::fprintf(stderr, "batch run failed (error %d)\n", outcome.error);
    return 1;
  }

  // The echo owns standard output.
  std::FILE* report = options.echo ? stderr : stdout;
  std::fprintf(report,
               "batch_bench: %ld lines, echo %s: %.3f s, %.0f lines/s; peak memory %.2f MiB "
               "(%.2f MiB before the run)\n",
               lines, options.echo ? "on" : "off", seconds, lines / seconds, peakAfter / 1024.0,
               peakBefore / 1024.0);
  return 0;
}
