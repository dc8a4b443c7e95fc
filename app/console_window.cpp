#include "app/console_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include "widgets/qt_text.h"

namespace vermatik {
namespace {

// The window opens with room for this many characters, like a text screen.
constexpr int kColumns = 80;
constexpr int kRows = 25;

// Qt's platforms that draw nowhere anyone can look.
bool HasRealDisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

void PaintWindows() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                  QEventLoop::ExcludeSocketNotifiers);
}

ConsoleWindow::ConsoleWindow(Console& out, Window window) : out_(out), window_(window) {}

ConsoleWindow::~ConsoleWindow() {
  if (QCoreApplication::instance() == nullptr) {
    (void)view_.release();  // a widget cannot be deleted once the application object is gone
  }
  DestroyWindow();
  out_.Flush();
}

void ConsoleWindow::Write(std::string_view text) {
  out_.Write(text);
  Take(text);
}

void ConsoleWindow::EndLine() {
  out_.EndLine();
  Take("\n");
}

void ConsoleWindow::Flush() {
  out_.Flush();
  if (view_ != nullptr) {
    Push();
    lastPush_ = std::chrono::steady_clock::now();
  }
}

void ConsoleWindow::DestroyWindow() {
  view_.reset();
  pending_.clear();
  pendingLineEnds_ = 0;
  replace_ = false;
  closed_ = true;
}

void ConsoleWindow::Take(std::string_view text) {
  if (closed_ || text.empty()) return;
  if (view_ == nullptr && !OpenWindow()) return;

  pending_.append(text);
  const int lineEnds = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  if (lineEnds == 0) return;  // the clock is read once a line; an unfinished line waits
  pendingLineEnds_ += lineEnds;
  // Whole lines beyond the scroll-back would only scroll out again: drop them here, in
  // batches of a scroll-back's worth so the cost per character stays constant.
  if (pendingLineEnds_ >= 2 * kScrollBackLines) {
    const int drop = pendingLineEnds_ - (kScrollBackLines - 1);
    std::size_t cut = 0;
    for (int i = 0; i < drop; ++i) cut = pending_.find('\n', cut) + 1;
    pending_.erase(0, cut);
    pendingLineEnds_ -= drop;
    replace_ = true;
  }
  PushIfDue();
}

void ConsoleWindow::PushIfDue() {
  const auto now = std::chrono::steady_clock::now();
  if (now - lastPush_ < kPushInterval) return;
  Push();
  lastPush_ = now;
}

void ConsoleWindow::Push() {
  if (pending_.empty() && !replace_) return;
  const QString text = ToQt(pending_);
  if (replace_) {
    view_->setPlainText(text);
  } else {
    // Appends at the end without starting a new line, so an unfinished line goes on.
    view_->moveCursor(QTextCursor::End);
    view_->insertPlainText(text);
  }
  view_->moveCursor(QTextCursor::End);
  pending_.clear();
  pendingLineEnds_ = 0;
  replace_ = false;
  if (view_->isHidden()) view_->show();  // closed by the user: new text brings it back
  PaintWindows();
}

bool ConsoleWindow::OpenWindow() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
  if (window_ == Window::kWhenDisplayed && !HasRealDisplay()) {
    closed_ = true;
    return false;
  }
  view_ = std::make_unique<QPlainTextEdit>();
  view_->setWindowTitle(QCoreApplication::applicationName());
  view_->setReadOnly(true);
  view_->setUndoRedoEnabled(false);
  view_->setLineWrapMode(QPlainTextEdit::NoWrap);
  view_->setMaximumBlockCount(kScrollBackLines);
  view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  const QFontMetrics metrics(view_->font());
  const int margins =
      2 * (view_->frameWidth() + static_cast<int>(view_->document()->documentMargin()));
  view_->resize(metrics.horizontalAdvance(QLatin1Char('M')) * kColumns + margins +
                    view_->verticalScrollBar()->sizeHint().width(),
                metrics.lineSpacing() * kRows + margins);
  view_->show();
  lastPush_ = {};  // the first text shows at once
  return true;
}

}  // namespace vermatik
