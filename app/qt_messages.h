#pragma once

// Qt's own diagnostics ("QStandardPaths: XDG_RUNTIME_DIR not set", a platform plugin that
// cannot reach its display) say nothing a user of this program can act on, and a batch run's
// standard error must carry only the program's own lines. They are dropped, except a fatal
// one, which explains the abort that follows. Setting QT_LOGGING_RULES (a developer asking for
// Qt's categories) lets all of them through as Qt prints them.

namespace vermatik {

// Installs the filter; call before the application object is built.
void FilterQtMessages();

}  // namespace vermatik
