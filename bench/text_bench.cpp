// RealToText against the C library's "%.4f" on the values the batch run and the dialogs
// format (Gauss-Krueger kilometres and degrees), and TakeNumber on typical batch lines.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

#include "text/real_to_text.h"
#include "text/take_number.h"

namespace {

constexpr std::array<double, 8> kValues = {
    3456.1234567, 5567.8901234, 2598.0000049, 6012.9999951,
    50.1234567,   7.7654321,    -12.3456789,  0.0004999,
};

void BM_RealToText(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    std::string text = vermatik::RealToText(kValues[i++ % kValues.size()], 14, 4);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_RealToText);

// Values next to a half of the fourth decimal, where RealToText takes the general way through
// the 18 digits.
constexpr std::array<double, 4> kHalves = {3456.12345, 5567.89015, 50.12345, 0.00045};

void BM_RealToTextNextToAHalf(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    std::string text = vermatik::RealToText(kHalves[i++ % kHalves.size()], 14, 4);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_RealToTextNextToAHalf);

// Two fields into one line whose capacity stays, as the batch run writes its data lines.
void BM_AppendRealTextLine(benchmark::State& state) {
  std::size_t i = 0;
  std::string line;
  line.reserve(64);
  for (auto _ : state) {
    line.clear();
    vermatik::AppendRealText(line, kValues[i++ % kValues.size()], 14, 4);
    vermatik::AppendRealText(line, kValues[i++ % kValues.size()], 14, 4);
    benchmark::DoNotOptimize(line);
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_AppendRealTextLine);

void BM_Snprintf(benchmark::State& state) {
  std::size_t i = 0;
  std::array<char, 64> buffer{};
  for (auto _ : state) {
    const int n =
        std::snprintf(buffer.data(), buffer.size(), "%.4f", kValues[i++ % kValues.size()]);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_Snprintf);

// The same, with the result put into a std::string as RealToText's callers receive it.
void BM_SnprintfToString(benchmark::State& state) {
  std::size_t i = 0;
  std::array<char, 64> buffer{};
  for (auto _ : state) {
    const int n =
        std::snprintf(buffer.data(), buffer.size(), "%14.4f", kValues[i++ % kValues.size()]);
    std::string text(buffer.data(), static_cast<std::size_t>(n));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_SnprintfToString);

constexpr std::array<const char*, 4> kLines = {
    "  50.1234567  7.7654321",
    "  48.5000000 11.2500000",
    "N 52,5 E 7,25",
    "53.55 10.0",
};

// Two calls per line, as the batch run reads latitude and longitude; items are calls.
void BM_TakeNumberLine(benchmark::State& state) {
  std::size_t i = 0;
  std::string text;
  text.reserve(64);
  for (auto _ : state) {
    text.assign(kLines[i++ % kLines.size()]);
    benchmark::DoNotOptimize(vermatik::TakeNumber(text));
    benchmark::DoNotOptimize(vermatik::TakeNumber(text));
  }
  state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_TakeNumberLine);

}  // namespace

BENCHMARK_MAIN();
