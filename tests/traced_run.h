#pragma once

// What a run under strace needs beside the trace itself.

#include <cstdlib>
#include <string>

namespace vermatik {

// LeakSanitizer ends a traced process with a fatal error of its own at exit, so a sanitized
// build run under strace goes without the leak check; its other options stay as they are.
// For strace's -E, which sets it in the traced program's environment alone.
inline std::string AsanOptionsForTracedRun() {
  const char* now = std::getenv("ASAN_OPTIONS");
  const std::string others = now != nullptr && *now != '\0' ? std::string(now) + ":" : "";
  return "ASAN_OPTIONS=" + others + "detect_leaks=0";
}

}  // namespace vermatik
