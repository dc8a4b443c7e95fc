#pragma once

// Which symbolic links a write may follow: the rule of the kernel's fs.protected_symlinks,
// whatever the setting. A link in a sticky world-writable directory (such as /tmp) is followed
// only by its owner, or where it is the directory owner's; otherwise another user's link could
// make this user's write land in a file of this user's choosing.

#include <string>

namespace vermatik {

// Follows the symbolic links of path's last component, so that a write lands in the file they
// name: path becomes that name. False where a link may not be followed by the rule, is
// unreadable, or the chain is longer than the kernel's own limit. The result may be replaced by
// a link after this returns: open it with O_NOFOLLOW and check again on ELOOP.
bool ResolveLinks(std::string& path);

}  // namespace vermatik
