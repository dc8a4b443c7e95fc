/*
 * Redirects profile access to another file while an object lives.
 */
#include "convert/sternrad_profile.h"

#include <string>

#include "state/coordinate_state.h"
#include "textio/file_names.h"
#include "textio/profile.h"

namespace vermatik {

SternradProfileScope::SternradProfileScope() {
  // The name must be read before SelectProfile changes the file being read.
  const std::string name = ReadProfileString(kVermatikSection, "Sternrad.Ini", "Sternrad.Ini");
  SelectProfile(ShortFileName(name));
}

SternradProfileScope::~SternradProfileScope() { SelectProfile(kVermatikProfile); }

}  // namespace vermatik
