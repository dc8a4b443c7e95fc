/*
 * Stands in for the current MessageUi while it lives and logs calls in order; nested recorders
 * must end in reverse order, since each restores the one it found.
 */
#include "tests/support/recording_message_ui.h"

namespace vermatik {

RecordingMessageUi::RecordingMessageUi() : previous_(&CurrentMessageUi()) { SetMessageUi(this); }

RecordingMessageUi::~RecordingMessageUi() { SetMessageUi(previous_); }

void RecordingMessageUi::Beep() {
  ++beeps;
  events.emplace_back("beep");
}

MessageAnswer RecordingMessageUi::Box(QWidget* owner, std::string_view text,
                                      std::string_view caption, MessageIcon icon,
                                      MessageButtons buttons) {
  boxes.push_back(RecordedBox{owner, std::string(text), std::string(caption), icon, buttons});
  events.emplace_back("box");
  // Runs before the answer is picked, so with an empty queue the callback can still call Answer()
  // for this very box.
  if (onBox) onBox(boxes.back());
  if (!answers_.empty()) {
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  return buttons == MessageButtons::kYesNo ? MessageAnswer::kYes : MessageAnswer::kOk;
}

}  // namespace vermatik
