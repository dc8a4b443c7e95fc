/*
 * Switches the one current profile to Sternrad's for a scope and writes the location there.
 * WriteSternradLocation writes to whichever profile is selected, so a SternradProfileScope must be
 * alive around the call.
 */
#include "engine/sternrad_profile.h"

#include <cstdint>
#include <string>

#include "files/file_names.h"
#include "files/profile.h"
#include "state/coordinate_state.h"
#include "text/text.h"

namespace vermatik {
namespace {

// The profile values Sternrad reads: at most three decimals, trailing zeros removed.
constexpr std::int16_t kProfileDecimals = -3;

}  // namespace

SternradProfileScope::SternradProfileScope() {
  // Read before the switch, while this program's own profile is still selected.
  const std::string name = ReadProfileString(kVermatikSection, "Sternrad.Ini", "Sternrad.Ini");
  SelectProfile(ShortFileName(name));
}

// Goes back to a fixed profile, not to the one selected before, so scopes must not be nested: the
// inner end would leave the outer without Sternrad's.
SternradProfileScope::~SternradProfileScope() { SelectProfile(kVermatikProfile); }

std::string SternradMissingText(std::string_view path) {
  return CutText("Datei \r\n" + std::string(path) +
                 "\r\nnicht gefunden!\r\n\r\n"
                 "Bitte in Vermatik.Ini unter [Vermatik] korrekten Eintrag\r\n"
                 "Sternrad.Ini=\r\n"
                 "setzen!");
}

bool WriteSternradLocation(const CoordinateState& state) {
  return WriteProfileEntries(
      kSternradSection, {{"Ort.Name", state.OrtsName},
                         {"Ort.Laenge", ProfileRealText(state.Laenge, kProfileDecimals)},
                         {"Ort.Breite", ProfileRealText(state.Breite, kProfileDecimals)},
                         {"BasisZeitzone", ProfileRealText(state.Zeitzone, kProfileDecimals)}});
}

}  // namespace vermatik
