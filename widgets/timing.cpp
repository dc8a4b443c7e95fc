#include "widgets/timing.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <thread>

#include "widgets/message_ui.h"

namespace vermatik {
namespace {

using Clock = std::chrono::steady_clock;

// Longer waits hand on events; shorter ones never did, so no handler runs inside them.
constexpr float kLongWaitMs = 100.0f;
// Beyond this (about 3000 years) a wait cannot end within the clock's range: it is endless.
constexpr float kEndlessMs = 1e14f;
// A single timer's interval is an int of milliseconds; an endless wait re-arms it in steps.
constexpr std::chrono::milliseconds kLongestTimer{1 << 30};

Clock::time_point DeadlineAfter(float ms) {
  if (!(ms < kEndlessMs)) return Clock::time_point::max();  // also +inf
  return Clock::now() +
         std::chrono::ceil<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

// Whole milliseconds left, at least 1 so that a timer never fires before the deadline.
int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<int>(std::clamp(left, std::chrono::milliseconds(1), kLongestTimer).count());
}

// Blocks in the event dispatcher: it wakes for each event (a repaint, a key, a timer of the
// program) and for its own timer at the deadline, and sleeps in between.
void SleepInEventLoop(Clock::time_point deadline) {
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  while (Clock::now() < deadline) {
    if (!wake.isActive()) wake.start(MillisecondsLeft(deadline));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

void SleepUntil(Clock::time_point deadline) {
  // sleep_until may come back early (a signal); only the clock decides.
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(MillisecondsLeft(deadline)));
  }
}

}  // namespace

void Beep() { CurrentMessageUi().Beep(); }

void PumpOneMessage() { QCoreApplication::processEvents(); }

void Delay(float ms) {
  if (!(ms > 0.0f)) return;  // NaN and negative too
  const Clock::time_point deadline = DeadlineAfter(ms);
  if (ms > kLongWaitMs && QCoreApplication::instance() != nullptr) {
    SleepInEventLoop(deadline);
  } else {
    SleepUntil(deadline);
  }
}

}  // namespace vermatik
