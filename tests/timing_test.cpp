#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <cmath>
#include <limits>

#include "widgets/timing.h"
#include "tests/support/offscreen_app.h"
#include "tests/support/recording_message_ui.h"

namespace vermatik {
namespace {

class TimingTest : public ::testing::Test {
 protected:
  void SetUp() override { OffscreenApplication(); }
  void TearDown() override { InitTiming(); }
};

// A marker value that any calibration would replace.
constexpr std::int32_t kMarker = 12345;

TEST_F(TimingTest, NoWaitForNanZeroOrNegativeTimes) {
  for (const float ms : {std::numeric_limits<float>::quiet_NaN(), 0.0f, -5.0f, -1e30f,
                         -std::numeric_limits<float>::infinity()}) {
    SetLoopsPerMs(kMarker);
    Delay(ms);
    EXPECT_EQ(LoopsPerMs(), kMarker) << ms;  // the long wait would have calibrated
  }
}

TEST_F(TimingTest, ShortWaitsCountWithoutCalibrating) {
  SetLoopsPerMs(1);
  Delay(100.0f);  // exactly at the threshold: still the counting loop
  EXPECT_EQ(LoopsPerMs(), 1);
}

TEST_F(TimingTest, LongWaitCalibratesFirstThenHandsOnEvents) {
  SetLoopsPerMs(1);
  bool handedOn = false;
  QTimer::singleShot(0, [&handedOn] { handedOn = true; });
  Delay(101.0f);
  EXPECT_TRUE(handedOn);
  EXPECT_GT(LoopsPerMs(), 1);  // calibrated: far more than one loop fits in a millisecond
}

TEST_F(TimingTest, LoopsPerMsStaysPositive) {
  SetLoopsPerMs(0);
  EXPECT_EQ(LoopsPerMs(), 1);
  SetLoopsPerMs(-7);
  EXPECT_EQ(LoopsPerMs(), 1);
  InitTiming();
  EXPECT_EQ(LoopsPerMs(), kStartLoopsPerMs);
}

TEST_F(TimingTest, BeepGoesThroughTheMessageInterface) {
  RecordingMessageUi ui;
  Beep();
  EXPECT_EQ(ui.beeps, 1);
}

}  // namespace
}  // namespace vermatik
