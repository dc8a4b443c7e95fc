#pragma once

// A console for tests: keeps every text, a line end showing as "\n", and counts flushes.

#include <string>
#include <string_view>

#include "files/console.h"

namespace vermatik {

class RecordingConsole final : public Console {
 public:
  void Write(std::string_view text) override { text_.append(text); }
  void EndLine() override { text_ += '\n'; }
  void Flush() override { ++flushes_; }
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }
  int Flushes() const { return flushes_; }

 private:
  std::string text_;
  int flushes_ = 0;
};

}  // namespace vermatik
