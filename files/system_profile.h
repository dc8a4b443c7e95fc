#pragma once

// The system profile's one setting for this program: whether names are long names. It stands
// above the file names and the profile files, both of which it uses.

namespace vermatik {

// Reads UseLFN from [ZelvinorPrograms] of win.ini once (default 1, nonzero is true) into
// SetUseLongNames. Start-up calls it before the main window exists; later changes to win.ini
// take effect next start.
void InitFileNames();

}  // namespace vermatik
