/*
 * Text collects in one buffer as UTF-8 and goes to descriptor 1 once 64 KiB are reached, on Flush,
 * or at destruction. CurrentConsole chooses between the installed console and a built-in one.
 */
#include "files/console.h"

#include <unistd.h>
#include <algorithm>
#include <cerrno>

#include "text/cp1252.h"

namespace vermatik {
namespace {

constexpr std::size_t kFlushThreshold = 64 * 1024;

Console* installed = nullptr;

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // a closed or full standard output must not stop the run
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

StdoutConsole::~StdoutConsole() { Flush(); }

void StdoutConsole::Write(std::string_view text) {
  // ASCII bytes are the same in both encodings, so such text is appended without a converted copy.
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    buffer_.append(text);
  } else {
    buffer_ += Cp1252ToUtf8(text);
  }
  if (buffer_.size() >= kFlushThreshold) Flush();
}

void StdoutConsole::EndLine() {
  buffer_ += '\n';
  if (buffer_.size() >= kFlushThreshold) Flush();
}

void StdoutConsole::Flush() {
  WriteAll(STDOUT_FILENO, buffer_);
  // Cleared even after a failed write, so undeliverable text is dropped instead of piling up.
  buffer_.clear();
}

Console& CurrentConsole() {
  // Built at the first call; its destructor flushes the rest at normal exit.
  static StdoutConsole standardOutput;
  return installed != nullptr ? *installed : standardOutput;
}

void SetConsole(Console* console) { installed = console; }

}  // namespace vermatik
