#pragma once

// What the extended dialog shows of the CoordinateState, and what its fields give the state.

#include <string>
#include <string_view>

namespace vermatik {

struct CoordinateState;

struct ExtendedView {
  // After a conversion: the position ("Lg 7.123°   Br 51.456°") and the time zone.
  bool showsPosition = false;
  std::string position;
  std::string zeitzone;
  // Name and country, unless the name is the one that stands for none.
  bool showsName = false;
  std::string ortsName;
  std::string land;
  // Always: the axes in km and the batch file names.
  std::string besselA;
  std::string besselB;
  std::string geoFile;
  std::string gaussFile;
};

// The view of the state. After a conversion the time zone is first derived from the longitude
// (DerivedTimeZone) and kept in the state at once, whatever closes the dialog later.
ExtendedView TakeExtendedView(CoordinateState& state);

// A name or country as typed, as the state keeps it: without surrounding blanks, cut to 32.
std::string LocationText(std::string_view typed);

// The batch file names and both flags into [Vermatik] of this program's profile (the flags
// unchanged, so that the keys are there for hand editing), with one write: all four old values
// or all four new ones. False when it was not written.
bool StoreBatchSettings(const CoordinateState& state);

}  // namespace vermatik
