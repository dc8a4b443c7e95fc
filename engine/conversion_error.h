#pragma once

// The one shape of a refused conversion, for the main window and the command-line converter
// alike: the kind names what to correct; the converter carries its one-line reason beside it,
// the window shows the box text of the kind (ConversionErrorText).

#include <string>

namespace vermatik {

// What a conversion refuses; each names the field (or column) the user has to correct.
enum class ConversionError {
  kNone,
  kLaenge,
  kBreite,
  kHoehe,
  kRechtswert,
  kHochwert,
  kX,
  kY,
  kZ,
  kPointHeight,  // a cartesian point too near the centre or too far out
  kEllipsoid,    // the Bessel axes of the settings make no ellipsoid
  kUtmBand,      // the window's UTM position lies outside the latitude band typed with its zone
  kNoGrid,       // the window's grid (BeTA2007, or GpsGrid's file) cannot be found or read
  // UTM's, for the window's frame and the converter alike.
  kEasting,
  kNorthing,
  kZone,  // a UTM zone, its latitude band or hemisphere
  // The command-line converter's own; kOutsideGrid the window's too.
  kMgrs,         // an MGRS reference, or a position MGRS does not cover
  kLine,         // a line whose text holds no position
  kOutsideGrid,  // the grid does not cover the position, or cannot be read
  kNotFinite,    // no finite result
};

struct ConversionFault {
  ConversionError kind = ConversionError::kNone;
  std::string reason;  // the converter's one line; empty for the window
  explicit operator bool() const { return kind != ConversionError::kNone; }
};

}  // namespace vermatik
