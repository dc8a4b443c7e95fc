/*
 * Selects another settings profile for as long as a scope object lives, so that an early return
 * also leads back to kVermatikProfile.
 */
#include "dialogs/sternrad_profile.h"

#include <string>

#include "state/coordinate_state.h"
#include "support/file_names.h"
#include "support/profile.h"

namespace vermatik {

SternradProfileScope::SternradProfileScope() {
  const std::string name = ReadProfileString(kVermatikSection, "Sternrad.Ini", "Sternrad.Ini");
  SelectProfile(ShortFileName(name));
}

// Goes back to this fixed profile, not to the one selected before, so an inner scope would end an
// outer one's selection too.
SternradProfileScope::~SternradProfileScope() { SelectProfile(kVermatikProfile); }

}  // namespace vermatik
