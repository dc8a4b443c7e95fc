#pragma once

// Names that go with the process when a signal ends it. A batch run stopped by Ctrl-C, SIGTERM
// or SIGHUP would otherwise leave its lock file, and in a shared directory every other user's
// run would be refused until the first user ran again. While a name is registered, each
// terminating signal whose action is still the default gets a handler that removes every
// registered name and then ends the process by the same signal, so that its parent sees how
// it ended; a signal that is ignored (nohup) or caught by someone else is left alone. The
// handler does only async-signal-safe work: the names are kept in fixed buffers.

#include <string>

namespace vermatik {

// Registers the file-system path to be removed should a signal end the process: the slot to
// give to ForgetOnSignal, or -1 where no slot is free or the path is too long (it is then left
// behind, as after SIGKILL).
int RemoveOnSignal(const std::string& path);

// Takes the registration back (a slot of -1 is none). False when a signal's handler has
// already claimed the name: the process is ending, and the caller leaves the name and what it
// guards alone.
bool ForgetOnSignal(int slot);

// While an object lives, a terminating signal waits: its handler only notes it, and the
// object's end removes what is still registered and ends the process. For steps that are to
// be done whole (putting a new output in place).
class SignalsDeferred {
 public:
  SignalsDeferred();
  ~SignalsDeferred();
  SignalsDeferred(const SignalsDeferred&) = delete;
  SignalsDeferred& operator=(const SignalsDeferred&) = delete;
};

}  // namespace vermatik
