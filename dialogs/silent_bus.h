#pragma once

// A D-Bus server that accepts connections but never answers would hold the program for as
// long as libdbus waits for each reply (25 s, and Qt's accessibility bridge asks several
// times while the main dialog is built): batch mode would not end, dialog mode would not show
// its window. Before the application object is made, the session bus and the accessibility
// bus named in the environment are asked the first question of every D-Bus connection; one
// that accepts and gives no answer within a short wait is replaced, for this process and what
// it starts, by an address that fails at once, and standard error says so. A bus that answers
// is left as it is, so screen readers work as before.

#include <chrono>
#include <string>

namespace vermatik {

// How long a bus may take to answer the first question; a working one answers in
// milliseconds.
inline constexpr std::chrono::milliseconds kBusAnswerWait{1500};

// True when the unix socket at the first reachable address of a D-Bus address list accepts
// a connection and answers nothing within wait. Addresses without a unix socket (tcp:,
// autolaunch:) are not asked: false.
bool BusIsSilent(const std::string& addresses, std::chrono::milliseconds wait);

// For DBUS_SESSION_BUS_ADDRESS and AT_SPI_BUS_ADDRESS: a silent bus is set aside as above.
void SetSilentBusesAside();

// Asked before this process's first use of the session bus that it may wait on (the
// hand-off's signal): the bus may have gone silent since start-up, and a first connection to a
// silent bus waits for minutes. On the first call the bus is asked again and, where silent,
// set aside as above; false once it is set aside. Later calls ask nothing: a connection made
// has its own bounded waits.
bool SessionBusUsable();

}  // namespace vermatik
