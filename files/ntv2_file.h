#pragma once

// NTv2 grid shift files (.gsb) read whole into a HorizontalGrid: the format of BeTA2007 and of the
// German states' grids. Either byte order; the shifts in seconds of arc (GS_TYPE SECONDS, the
// only kind PROJ reads either); subgrids nested by their PARENT names.

#include <optional>
#include <string>
#include <string_view>

#include "geodesy/grid_shift.h"

namespace vermatik {

// The grid in the file at `path`; nothing, with a one-line reason in `error` (without the
// file's name), when it cannot be read or is not an NTv2 file that holds together.
std::optional<HorizontalGrid> ReadNtv2File(const std::string& path, std::string& error);
// The same from the file's bytes.
std::optional<HorizontalGrid> ParseNtv2(std::string_view bytes, std::string& error);

// Where PROJ finds a grid file of this name: its user-writable directory
// ($XDG_DATA_HOME/proj, ~/.local/share/proj), then the directories in PROJ_DATA (or PROJ_LIB),
// or where neither is set, the directory Debian's proj-data installs into. Nothing when none
// holds it.
std::optional<std::string> FindGridFile(std::string_view name);

}  // namespace vermatik
