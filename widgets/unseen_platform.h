#pragma once

// Qt's platforms that draw nowhere anyone can look ("offscreen", "minimal"): the windows exist
// there, but no one sees them, so nothing may wait for the user or for the screen.

class QString;

namespace vermatik {

// True when name is one of those platforms.
bool IsUnseenPlatform(const QString& name);
// True when the running application's platform is one (false before it has one).
bool WindowsAreUnseen();

}  // namespace vermatik
