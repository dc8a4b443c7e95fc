#pragma once

// The news that the location changed, for every running program (the astronomy program Sternrad
// reads the new location from its profile then). It stands for a registered window message
// posted to every top-level window: a D-Bus signal without arguments on the session bus,
//   object path "/de/zelvinor/Vermatik", interface "de.zelvinor.Vermatik",
//   member "wm_OrtChanged".
// Where there is no session bus nothing is sent and nothing is reported, as a failed post was
// ignored; a session bus that has gone silent is set aside first (dialogs/silent_bus.h), so
// the signal never holds the window longer than that question and the second below.

#include <cstdint>
#include <string_view>

namespace vermatik {

inline constexpr std::string_view kOrtChangedName = "wm_OrtChanged";
inline constexpr std::string_view kBroadcastPath = "/de/zelvinor/Vermatik";
inline constexpr std::string_view kBroadcastInterface = "de.zelvinor.Vermatik";

// The number a registered message of this name gets: in the range 0xC000 to 0xFFFF of
// registered window messages, 0xC000 plus a 14-bit hash of the name. The same name, in any
// letter case, gives the same number in every run.
std::uint16_t RegisteredMessageNumber(std::string_view name);

// Sends the signal "wm_OrtChanged" and waits (at most a second) until the bus has taken it, so
// that a program ending right afterwards does not lose it. False when there is no session bus
// or it did not take the signal in time.
bool BroadcastOrtChanged();

}  // namespace vermatik
