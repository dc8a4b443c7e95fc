#pragma once

// What a run under strace, or one that may start no thread, needs beside the run itself.

#include <cstdlib>
#include <string>

namespace vermatik {

// LeakSanitizer checks at exit from a thread of its own that traces the process: in a process
// that strace traces already, or that may start no thread, it ends with a fatal error of its
// own. Such runs of a sanitized build go without the leak check; the other options stay.
inline std::string AsanOptionsWithoutLeakCheck() {
  const char* now = std::getenv("ASAN_OPTIONS");
  const std::string others = now != nullptr && *now != '\0' ? std::string(now) + ":" : "";
  return others + "detect_leaks=0";
}

// For strace's -E, which sets it in the traced program's environment alone.
inline std::string AsanOptionsForTracedRun() {
  return "ASAN_OPTIONS=" + AsanOptionsWithoutLeakCheck();
}

}  // namespace vermatik
