#pragma once

// The beep and the millisecond wait. A short wait counts a calibrated busy loop and handles
// no events; a long one calibrates first and then hands on pending events until the time is
// up, so the windows stay alive.

#include <cstdint>

namespace vermatik {

// Iterations of the counting loop per millisecond; 770 at start, replaced by CalibrateDelay.
inline constexpr std::int32_t kStartLoopsPerMs = 770;
std::int32_t LoopsPerMs();
void SetLoopsPerMs(std::int32_t loops);  // kept at least 1
// Sets LoopsPerMs to its start value; start-up calls it before the main window exists.
void InitTiming();

// The default system sound, through CurrentMessageUi().
void Beep();
// One non-blocking pass of Qt's event processing (nothing without an event loop).
void PumpOneMessage();

// Returns after about ms milliseconds. Above 100 ms, or when LoopsPerMs * ms exceeds
// 2147483632, CalibrateDelay runs first and then PumpOneMessage is called again and again
// until ms have passed on the steady clock (an infinite ms waits for ever). Otherwise the
// counting loop runs LoopsPerMs * ms (rounded, ties to even) times with no events handled.
// NaN, zero and negative ms return at once.
void Delay(float ms);
// Measures LoopsPerMs: 50 ms counts until at least 150 ms have passed, then ten more as the
// fine measure (ignored if no time passed). It takes about 0.7 s and handles no events.
void CalibrateDelay();

}  // namespace vermatik
