#pragma once

// What the main window shows of the CoordinateState: the texts of its fields and the marks of
// its hemisphere switches.

#include <string>

namespace vermatik {

struct CoordinateState;

struct MainView {
  // The angles are shown without sign; the hemisphere switches carry it.
  bool west = false;
  bool sued = false;
  // Before the first conversion only the switches are shown; every field keeps its text.
  bool showsPosition = false;
  std::string laengeGrad, laengeMinuten, laengeSekunden, laengeDezimal;
  std::string breiteGrad, breiteMinuten, breiteSekunden, breiteDezimal;
  std::string rechtswert, hochwert;  // km
  std::string utmZone;               // "UTM-Zone 32 U", empty beyond the UTM bands
  std::string x, y, z;               // km
  std::string hoehe;                 // m
  // The frame "ETRS89 / UTM": the zone as the converter writes it ("32", "34s" south of the
  // equator), easting and northing in m, the MGRS reference to 1 m (empty beyond 80 S..84 N).
  std::string frameZone, ostwert, nordwert, mgrs;
};

MainView ViewOf(const CoordinateState& state);

}  // namespace vermatik
