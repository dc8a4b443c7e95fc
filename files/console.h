#pragma once

// The text console: where the batch run writes its progress and errors. Texts are 1252
// bytes; a line end is written only where asked, because the echoed input part of a batch
// line stays without one.

#include <string>
#include <string_view>

namespace vermatik {

class Console {
 public:
  virtual ~Console() = default;
  virtual void Write(std::string_view text) = 0;
  virtual void EndLine() = 0;
  // Hands on what is buffered; called at the end of a run and before the program stops.
  virtual void Flush() {}

  void WriteLine(std::string_view text) {
    Write(text);
    EndLine();
  }
};

// Standard output as UTF-8, buffered so that echoing millions of lines stays cheap.
class StdoutConsole final : public Console {
 public:
  ~StdoutConsole() override;
  void Write(std::string_view text) override;
  void EndLine() override;
  void Flush() override;

 private:
  std::string buffer_;
};

// The console every part writes to: standard output unless one was installed.
Console& CurrentConsole();
// Installs console (not owned) as the current one; nullptr goes back to standard output.
void SetConsole(Console* console);

}  // namespace vermatik
