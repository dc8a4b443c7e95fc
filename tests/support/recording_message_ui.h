#pragma once

// A MessageUi for tests: it installs itself for its lifetime, records every beep and box, and
// answers boxes as scripted, so no test ever waits on a modal box.

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "widgets/message_ui.h"

namespace vermatik {

struct RecordedBox {
  QWidget* owner = nullptr;
  std::string text;     // 1252 bytes, as passed
  std::string caption;  // 1252 bytes, as passed
  MessageIcon icon = MessageIcon::kNone;
  MessageButtons buttons = MessageButtons::kOk;
};

class RecordingMessageUi final : public MessageUi {
 public:
  RecordingMessageUi();            // installs itself, remembering the interface it replaces
  ~RecordingMessageUi() override;  // puts that one back
  RecordingMessageUi(const RecordingMessageUi&) = delete;
  RecordingMessageUi& operator=(const RecordingMessageUi&) = delete;

  void Beep() override;
  MessageAnswer Box(QWidget* owner, std::string_view text, std::string_view caption,
                    MessageIcon icon, MessageButtons buttons) override;

  // The answers of the next boxes, in order; once they are used up a box gets its first
  // button (OK or Yes).
  void Answer(MessageAnswer answer) { answers_.push_back(answer); }
  // Called while a box is "open", to look at the program's state at that moment.
  std::function<void(const RecordedBox&)> onBox;

  int beeps = 0;
  std::vector<RecordedBox> boxes;
  // "beep" and "box" in the order they happened.
  std::vector<std::string> events;

 private:
  MessageUi* previous_;
  std::deque<MessageAnswer> answers_;
};

}  // namespace vermatik
