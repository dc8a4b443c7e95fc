#pragma once

#include "widgets/dialog_form.h"

namespace vermatik {

// The face both windows are laid out in, installed with the program (fonts-dejavu-extra): the
// forms' texts are long for their boxes in the wide sans-serif faces desktops default to.
// Where it is missing, the form builder widens its dialog units until the substituted face's
// texts fit as well. 9 pt is the size on desktops of the usual font sizes; on one set larger
// the forms grow with it (widgets/desktop_font.h).
inline constexpr FontSpec kFormFont{.family = "DejaVu Sans Condensed", .pointSize = 9};

}  // namespace vermatik
