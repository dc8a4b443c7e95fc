#pragma once

#include <string>

namespace vermatik {

// The UTM zone number and latitude band letter of a position in degrees, such as "32 U";
// empty when |lat| > 80. Information only: nothing is converted into UTM coordinates.
std::string UtmZoneLabel(double lon, double lat);

}  // namespace vermatik
