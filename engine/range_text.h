#pragma once

// The refusal texts that quote the limits a check takes, so that the text and the check cannot
// drift apart.

#include <string>
#include <string_view>

#include "text/messages.h"

namespace vermatik {

// "<start><low><between><high><end>", each limit with the given decimals.
std::string RangeText(std::string_view start, double low, double high, std::string_view end,
                      int decimals = 0, std::string_view between = kRangeAnd);

}  // namespace vermatik
