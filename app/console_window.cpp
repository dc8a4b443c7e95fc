#include "app/console_window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScreen>
#include <QString>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

#include "widgets/desktop_font.h"
#include "widgets/qt_text.h"
#include "widgets/unseen_platform.h"

namespace vermatik {
namespace {

// The window opens with room for this many rows, like a text screen.
constexpr int kRows = 25;

// Room left between the console and the windows it keeps in sight.
constexpr int kGap = 8;
// The smallest console worth having, in characters.
constexpr int kMinColumns = 40;
constexpr int kMinRows = 8;

// The frames of the program's other visible windows, as one rectangle.
QRect OtherWindowsFrame(const QWidget* console) {
  QRect frame;
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (window == console || !window->isVisible()) continue;
    frame |= window->frameGeometry();
  }
  return frame;
}

// The width the view's document takes for a line of this many characters, its margins
// included: the width from which the view's horizontal scroll bar begins to scroll.
int LineWidth(QPlainTextEdit& view, int columns) {
  view.setPlainText(QString(columns, u'M'));
  const double width = view.document()->documentLayout()->documentSize().width();
  view.clear();
  return static_cast<int>(std::ceil(width));
}

}  // namespace

QRect ConsolePlacement(const QRect& screen, const QRect& inSight, QSize wanted, QSize minimum) {
  if (inSight.isEmpty()) return QRect(screen.topLeft(), wanted);
  // The free sides, each from the windows' edge (plus the gap) to the screen's edge.
  const QRect sides[] = {
      QRect(QPoint(inSight.right() + 1 + kGap, screen.top()), screen.bottomRight()),
      QRect(QPoint(screen.left(), inSight.bottom() + 1 + kGap), screen.bottomRight()),
      QRect(screen.topLeft(), QPoint(inSight.left() - 1 - kGap, screen.bottom())),
      QRect(screen.topLeft(), QPoint(screen.right(), inSight.top() - 1 - kGap)),
  };
  // The console at the side's edge next to the windows, level with them where it can be.
  const auto placeIn = [&](const QRect& side, QSize size) {
    const auto level = [](int with, int low, int high) {
      return std::clamp(with, low, std::max(low, high));
    };
    int x = level(inSight.left(), side.left(), side.right() + 1 - size.width());
    int y = level(inSight.top(), side.top(), side.bottom() + 1 - size.height());
    if (side.left() > inSight.right()) x = side.left();
    if (side.right() < inSight.left()) x = side.right() + 1 - size.width();
    if (side.top() > inSight.bottom()) y = side.top();
    if (side.bottom() < inSight.top()) y = side.bottom() + 1 - size.height();
    // A console held at its minimum may reach over the windows, never off the screen.
    x = level(x, screen.left(), screen.right() + 1 - size.width());
    y = level(y, screen.top(), screen.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
  };
  for (const QRect& side : sides) {
    if (side.width() >= wanted.width() && side.height() >= wanted.height()) {
      return placeIn(side, wanted);
    }
  }
  // Fewer rows before fewer columns: a line cut at the side scrolls sideways, rows only scroll
  // back.
  for (const QRect& side : sides) {
    if (side.width() >= wanted.width() && side.height() >= minimum.height()) {
      return placeIn(side, QSize(wanted.width(), side.height()));
    }
  }
  // Never fewer columns: the side with the most rows at the full width (the top and bottom
  // sides span the screen), with the fewest rows even where that reaches over the windows. Only
  // a screen narrower than the columns cuts them.
  const QRect* best = &sides[1];
  for (const QRect& side : sides) {
    if (side.width() >= wanted.width() && side.height() > best->height()) best = &side;
  }
  const int width = std::min(wanted.width(), screen.width());
  const int rowsHigh = std::max(minimum.height(), std::min(wanted.height(), screen.height()));
  return placeIn(*best, QSize(width, std::clamp(best->height(), minimum.height(), rowsHigh)));
}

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
  if (window_ == Window::kWhenDisplayed && WindowsAreUnseen()) {
    closed_ = true;
    return false;
  }
  view_ = std::make_unique<QPlainTextEdit>();
  view_->setWindowTitle(QCoreApplication::applicationName());
  view_->setReadOnly(true);
  view_->setUndoRedoEnabled(false);
  view_->setLineWrapMode(QPlainTextEdit::NoWrap);
  view_->setMaximumBlockCount(kScrollBackLines);
  // The fixed face at the size of the desktop's general font, which the forms and the message
  // boxes follow too.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSizeF(DesktopPointSize());
  view_->setFont(font);
  const QFontMetrics metrics(view_->font());
  const int border = 2 * view_->frameWidth();
  const int margins = border + 2 * static_cast<int>(view_->document()->documentMargin());
  const int scrollBar =
      view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_.get());
  const QSize wanted(LineWidth(*view_, kColumns) + border + scrollBar,
                     metrics.lineSpacing() * kRows + margins);
  const QSize minimum(LineWidth(*view_, kMinColumns) + border + scrollBar,
                      metrics.lineSpacing() * kMinRows + margins);
  // Beside the main window (and the extended dialog after "Go!"), never over them. The
  // console's frame is taken to be as thick as theirs.
  const QRect inSight = OtherWindowsFrame(view_.get());
  QSize frame(0, 0);
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (window != view_.get() && window->isVisible()) {
      frame = window->frameGeometry().size() - window->geometry().size();
      break;
    }
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr && !inSight.isEmpty()) {
    if (const QScreen* at = QGuiApplication::screenAt(inSight.center())) screen = at;
  }
  const QRect place = screen != nullptr ? ConsolePlacement(screen->availableGeometry(), inSight,
                                                           wanted + frame, minimum + frame)
                                        : QRect(QPoint(0, 0), wanted + frame);
  view_->resize(place.size() - frame);
  view_->move(place.topLeft());
  view_->show();
  lastPush_ = {};  // the first text shows at once
  return true;
}

}  // namespace vermatik
