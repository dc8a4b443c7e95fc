#pragma once

// The program's console: every text goes on to a text console (standard output), and, on a
// real display, also into a plain scrolling text window that opens at the first text written.
// The window keeps a bounded scroll-back and takes new text at a bounded rate, so a batch run
// echoing millions of lines costs the window a few thousand lines every tenth of a second at
// most. The batch run writes with no event loop running, so each push also lets the windows
// paint.

#include <QRect>
#include <QSize>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "files/console.h"

class QPlainTextEdit;

namespace vermatik {

// Where the console window goes so that the program's other windows stay in sight: beside
// inSight (the frame of those windows) on the screen's free side where wanted (the console's
// frame size) fits, tried right, below, left and above; where it fits nowhere, on the first
// side that has its width and its minimum height, as high as the side; else the console takes
// the largest free side, shrunk to it but never below minimum. Rectangles in global
// coordinates, frames included.
QRect ConsolePlacement(const QRect& screen, const QRect& inSight, QSize wanted, QSize minimum);

// Lets Qt expose and paint the program's windows while no event loop runs. Input and close
// requests stay queued for the next event loop or Delay, so no command runs in between.
void PaintWindows();

class ConsoleWindow final : public Console {
 public:
  enum class Window {
    kWhenDisplayed,  // only on a real display (not Qt's offscreen or minimal platform)
    kAlways,         // also offscreen (for tests)
  };

  // Lines kept in the window; older ones scroll out.
  static constexpr int kScrollBackLines = 2000;
  // Characters a line has room for in the window as it opens, like a text screen: more than
  // the batch run's widest line (73).
  static constexpr int kColumns = 80;
  // The window takes pending text at most this often, and at each Flush.
  static constexpr std::chrono::milliseconds kPushInterval{80};

  // out receives every text at once (not owned; it must outlive this console).
  explicit ConsoleWindow(Console& out, Window window = Window::kWhenDisplayed);
  ~ConsoleWindow() override;
  ConsoleWindow(const ConsoleWindow&) = delete;
  ConsoleWindow& operator=(const ConsoleWindow&) = delete;

  void Write(std::string_view text) override;
  void EndLine() override;
  // Hands on what out buffers and pushes pending text into the window.
  void Flush() override;

  // Destroys the window, if it was opened; it must go before the application object. Later
  // texts go to out only.
  void DestroyWindow();

  // The window, once opened (for tests); nullptr before the first text and after
  // DestroyWindow.
  QPlainTextEdit* View() const { return view_.get(); }

 private:
  void Take(std::string_view text);
  void PushIfDue();
  void Push();
  bool OpenWindow();

  Console& out_;
  Window window_;
  bool closed_ = false;  // DestroyWindow ran, or there is no display to open a window on
  std::unique_ptr<QPlainTextEdit> view_;
  // 1252 text written since the last push; never more than the scroll-back in whole lines.
  std::string pending_;
  int pendingLineEnds_ = 0;
  // The pending text alone fills the scroll-back: it replaces what the window shows.
  bool replace_ = false;
  std::chrono::steady_clock::time_point lastPush_{};
};

}  // namespace vermatik
