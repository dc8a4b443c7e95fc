#pragma once

// The units the program's fields and files convert between.

namespace vermatik {

// The windows, the clipboard report and the batch files give lengths in km, the computation
// takes metres.
inline constexpr double kMetresPerKm = 1000.0;

}  // namespace vermatik
