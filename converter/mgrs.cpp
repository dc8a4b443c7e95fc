/*
 * Turns the outcome of ReadMgrs into either a centre position or an error whose text tells the
 * user what is wrong with the reference. The reference is read once; a switch on the fault then
 * picks the message and fills in zone, band and permitted letters from that reading. The output
 * position is written only on success, so on a fault the caller's value stays as it was.
 */
#include "converter/mgrs.h"

#include <string>

#include "geodesy/zones.h"

namespace vermatik {

ConversionFault MgrsToLatLon(std::string_view reference, GeoDegrees& centre) {
  const MgrsReading r = ReadMgrs(reference);
  // Caps the quoted input at 40 bytes so that a long field cannot swell the message; substr takes
  // a shorter reference whole.
  const std::string text(reference.substr(0, 40));
  const std::string named = "MGRS reference \"" + text + "\"";
  const std::string zone = std::to_string(r.zone);
  switch (r.fault) {
    case MgrsFault::kNone:
      centre = r.centre;
      return {};
    case MgrsFault::kZone:
      return {ConversionError::kMgrs,
              named + " does not start with a UTM zone from 1 to " + std::to_string(kUtmZones)};
    case MgrsFault::kBand:
    case MgrsFault::kPolarBand:
      return {ConversionError::kMgrs,
              named + " has no latitude band C to X (without I and O) after its zone" +
                  (r.fault == MgrsFault::kPolarBand
                       ? "; polar references (A, B, Y, Z) are written without a zone"
                       : "")};
    case MgrsFault::kNoSuchXZone:
      return {ConversionError::kMgrs,
              "MGRS zone " + zone + "X does not exist (Svalbard has 31X, 33X, 35X, 37X)"};
    case MgrsFault::kSquare: {
      // Zone 0 stands for a polar reference, which has a band letter but no zone number, so the
      // permitted letters are looked up by band and the message leaves the number out.
      if (r.zone == 0) {
        const std::string_view columns = MgrsPolarColumnLetters(r.band);
        const std::string_view rows = MgrsPolarRowLetters(r.band);
        return {ConversionError::kMgrs, named + " names no 100 km square of polar zone " +
                                            std::string(1, r.band) + " (columns " +
                                            std::string(columns) + ", rows " +
                                            std::string(rows.substr(0, 1)) + " to " +
                                            std::string(rows.substr(rows.size() - 1)) + ")"};
      }
      const std::string_view columns = MgrsColumnLetters(r.zone);
      return {ConversionError::kMgrs, named + " names no 100 km square of zone " + zone +
                                          " (columns " + std::string(columns.substr(0, 1)) +
                                          " to " + std::string(columns.substr(columns.size() - 1)) +
                                          ", rows A to V)"};
    }
    case MgrsFault::kLetterAmongDigits:
      return {ConversionError::kMgrs, named + " has a letter among its digits"};
    case MgrsFault::kDigitCount:
      return {ConversionError::kMgrs,
              named + " needs as many digits of easting as of northing (up to " +
                  std::to_string(kMgrsMaxDigits) + " each)"};
    case MgrsFault::kOutsideBand:
      if (r.zone == 0) {
        // Y and Z are the northern letters, A and Y the western ones: B gives "south of 80 S, east
        // of the zero meridian".
        const bool north = r.band == 'Y' || r.band == 'Z';
        return {ConversionError::kMgrs,
                named + " names a square outside polar zone " + std::string(1, r.band) + " (" +
                    (north ? "north of 84 N, " : "south of 80 S, ") +
                    (r.band == 'A' || r.band == 'Y' ? "west" : "east") + " of the zero meridian)"};
      }
      return {ConversionError::kMgrs, named + " names a square outside band " +
                                          std::string(1, r.band) + " of zone " + zone};
  }
  // Each case above returns, so only a fault value without a case of its own gets here.
  return {ConversionError::kMgrs, named + " names no square"};
}

}  // namespace vermatik
