#pragma once

// The beep and the millisecond wait. A wait is measured on the steady clock and sleeps while
// it lasts, so it burns no CPU; a long one sleeps in Qt's event loop, so the windows stay
// painted and answer until the time is up.

namespace vermatik {

// The default system sound, through CurrentMessageUi().
void Beep();
// One non-blocking pass of Qt's event processing (nothing without an event loop).
void PumpOneMessage();

// Returns after at least ms milliseconds on the steady clock, asleep meanwhile. Above 100 ms
// it sleeps in Qt's event loop and hands on every event as it comes, windows' paint and input
// included (without an application object it only sleeps); up to 100 ms it sleeps without
// handling any event. An infinite ms, or one too large for the clock, waits for ever. NaN,
// zero and negative ms return at once.
void Delay(float ms);

}  // namespace vermatik
