#pragma once

#include <string>

namespace vermatik {

// The UTM bands end at 80 S and 80 N; beyond them a position has no label.
inline constexpr double kUtmLimitDegrees = 80.0;
// The zones are numbered 1 to kUtmZones, 6 degrees each from 180 W.
inline constexpr int kUtmZones = 60;

// The UTM zone number and latitude band letter of a position in degrees (east and north
// positive), such as "32 U": the zone as a decimal integer, one blank, the letter. Information
// only: nothing is converted into UTM coordinates, and the Norway/Svalbard zone exceptions are
// not applied.
// Zones are 6 degrees wide from 180 W; the longitude is first reduced into (-180, 180], so every
// finite longitude gives zones 1..60 (180 E and 180 W both 60, as a boundary goes to the even
// zone: 0 -> 30, 6 E -> 32). Bands are 8 degrees wide from 80 S, letters C..X without I and O;
// a latitude on a multiple of 8 degrees goes to the even band index, and exactly 80 N gives X.
// Empty when |lat| > kUtmLimitDegrees or either argument is not finite.
// The main window's label rule (ties to even), shown beside its Gauss-Krueger values.
std::string UtmZoneLabel(double lon, double lat);

// The latitudes of UTM band C..X (without I and O): 8 degrees each from 80 S, X 12 degrees to
// 84 N. False, with nothing set, for any other letter.
bool UtmBandLatitudes(char band, double& south, double& north);

// The zone the command-line converter projects into by default, by the floor rule: 6-degree
// zones from 180 W, a boundary belonging to the zone east of it (6 E is zone 32, 12 E zone
// 33, where the label rule says 32 for both), as EPSG's zones and PROJ's +zone are drawn.
// The Norway and Svalbard exceptions are not applied. 0 for a non-finite longitude.
int UtmZoneOf(double lon);

}  // namespace vermatik
