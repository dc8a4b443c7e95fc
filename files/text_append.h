#pragma once

// Appending one line to an existing text file, as the location file is added to: all or
// nothing, so that a full disk or a failing device never leaves half a record for the next
// line to be glued to.

#include <string_view>

namespace vermatik {

// Appends line and CR LF to the existing regular file ShortFileName(name); never creates it,
// never opens anything else (a device, a FIFO: EINVAL; a directory: EISDIR), and follows a
// symbolic link only where the profiles' rule lets it (files/link_rule.h; ELOOP). A Ctrl-Z
// within the last 128 bytes of the file is replaced, together with what follows it, so
// the new line takes the end-of-file mark's place. The line is written and synced before the
// call returns; when any of that fails, the file is given back its old length and bytes
// (the mark included) and false is returned. 0 or the errno of the failure goes to *error.
bool AppendTextLine(std::string_view name, std::string_view line, int* error = nullptr);

}  // namespace vermatik
