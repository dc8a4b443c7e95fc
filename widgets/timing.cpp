#include "widgets/timing.h"

#include <QCoreApplication>

#include <chrono>

#include "geodesy/rounding.h"
#include "widgets/message_ui.h"

namespace vermatik {
namespace {

constexpr double kLongWaitMs = 100.0;          // longer waits never count loops
constexpr double kLoopCeiling = 2147483632.0;  // nor do counts beyond this
constexpr float kCalibrationStepMs = 50.0f;

std::int32_t g_loopsPerMs = kStartLoopsPerMs;

// The tick count in milliseconds.
std::int64_t Ticks() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The empty loop over a 32-bit counter; the volatile store keeps the optimiser from removing it.
void CountLoop(double loops) {
  const std::int32_t n = Round(loops);  // saturates; nothing happens below 1
  [[maybe_unused]] volatile std::int32_t counter = 0;
  for (std::int32_t i = 0; i < n; ++i) counter = i;
}

// The calibration's own waits count loops directly: a wait inside it never calibrates again,
// even when LoopsPerMs has grown so large that Delay would take the long wait.
void CalibrationStep() {
  CountLoop(static_cast<double>(g_loopsPerMs) * kCalibrationStepMs);
}

}  // namespace

std::int32_t LoopsPerMs() { return g_loopsPerMs; }

void SetLoopsPerMs(std::int32_t loops) { g_loopsPerMs = loops >= 1 ? loops : 1; }

void InitTiming() { g_loopsPerMs = kStartLoopsPerMs; }

void Beep() { CurrentMessageUi().Beep(); }

void PumpOneMessage() { QCoreApplication::processEvents(); }

void Delay(float ms) {
  if (!(ms > 0.0f)) return;  // NaN and negative too
  const double loops = static_cast<double>(g_loopsPerMs) * ms;
  if (ms > kLongWaitMs || loops > kLoopCeiling) {
    CalibrateDelay();
    const std::int64_t t0 = Ticks();
    while (static_cast<double>(Ticks() - t0) < ms) PumpOneMessage();
    return;
  }
  CountLoop(loops);
}

void CalibrateDelay() {
  std::int64_t t0 = Ticks();
  std::int64_t t1 = t0;
  double nominal = 0.0;
  // Ends once 150 ms have passed on the clock, however fast or slow the loop is.
  do {
    for (int i = 0; i < 3; ++i) CalibrationStep();
    nominal += 3 * kCalibrationStepMs;
    t1 = Ticks();
  } while (t1 - t0 < 150);
  SetLoopsPerMs(Round(static_cast<double>(g_loopsPerMs) * nominal / static_cast<double>(t1 - t0)));

  t0 = Ticks();
  for (int i = 0; i < 10; ++i) CalibrationStep();
  t1 = Ticks();
  if (t1 > t0) {
    SetLoopsPerMs(Round(static_cast<double>(g_loopsPerMs) * 500.0 / static_cast<double>(t1 - t0)));
  }
}

}  // namespace vermatik
