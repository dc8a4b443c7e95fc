#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <limits>
#include <vector>

#include "tests/support/offscreen_app.h"
#include "tests/support/recording_message_ui.h"
#include "widgets/timing.h"

namespace vermatik {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class TimingTest : public ::testing::Test {
 protected:
  void SetUp() override { OffscreenApplication(); }
  // No timer of one test may fire in the next.
  void TearDown() override { QCoreApplication::processEvents(); }
};

// Counts its paint events.
class PaintCounter : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST_F(TimingTest, NoWaitForNanZeroOrNegativeTimes) {
  // Taking any of these for a long or endless wait would hang here or hand on the event.
  for (const float ms : {std::numeric_limits<float>::quiet_NaN(), 0.0f, -0.0f, -5.0f, -1e30f,
                         -std::numeric_limits<float>::infinity()}) {
    bool handedOn = false;
    QTimer::singleShot(0, [&handedOn] { handedOn = true; });
    Delay(ms);
    EXPECT_FALSE(handedOn) << ms;
    QCoreApplication::processEvents();
  }
}

TEST_F(TimingTest, ShortWaitsLastAndHandOnNothing) {
  for (const float ms : {0.5f, 20.0f, 100.0f}) {  // 100 is still short
    bool handedOn = false;
    QTimer::singleShot(0, [&handedOn] { handedOn = true; });
    const Clock::time_point start = Clock::now();
    Delay(ms);
    EXPECT_GE(Clock::now() - start, (std::chrono::duration<float, std::milli>(ms))) << ms;
    EXPECT_FALSE(handedOn) << ms;
    QCoreApplication::processEvents();
  }
}

TEST_F(TimingTest, LongWaitLastsAndHandsOnEventsAsTheyCome) {
  // Timers due during the wait run during the wait, each when it is due, and a window asked
  // to repaint is painted before the wait ends.
  PaintCounter window;
  window.resize(40, 20);
  window.show();
  QCoreApplication::processEvents();
  const int paintsBefore = window.paints;

  const Clock::time_point start = Clock::now();
  std::vector<Clock::duration> ranAt;
  for (const int due : {0, 40, 80}) {
    QTimer::singleShot(milliseconds(due), Qt::PreciseTimer,
                       [&ranAt, start] { ranAt.push_back(Clock::now() - start); });
  }
  QTimer::singleShot(milliseconds(10), &window, [&window] { window.update(); });
  Delay(150.0f);
  const Clock::duration waited = Clock::now() - start;

  EXPECT_GE(waited, milliseconds(150));
  ASSERT_EQ(ranAt.size(), 3u);
  EXPECT_GE(ranAt[1], milliseconds(40));
  EXPECT_GE(ranAt[2], milliseconds(80));
  EXPECT_GT(window.paints, paintsBefore);
}

TEST_F(TimingTest, BeepGoesThroughTheMessageInterface) {
  RecordingMessageUi ui;
  Beep();
  EXPECT_EQ(ui.beeps, 1);
}

}  // namespace
}  // namespace vermatik
