#pragma once

// Every message box and beep of the program goes through MessageUi, so tests install a
// recorder instead and no test ever waits on a modal box. Texts are code page 1252 bytes;
// they become Unicode only here, at the edge.

#include <memory>
#include <string_view>

class QMessageBox;
class QWidget;

namespace vermatik {

enum class MessageIcon { kNone, kStop, kQuestion, kWarning, kInformation };
enum class MessageButtons { kOk, kOkCancel, kYesNo };
// The answer values of the Windows message box, so they read the same as there.
enum class MessageAnswer { kOk = 1, kCancel = 2, kYes = 6, kNo = 7 };

class MessageUi {
 public:
  virtual ~MessageUi() = default;
  // The default system sound.
  virtual void Beep() = 0;
  // Shows a modal box over owner (nullptr: no owner) and returns the button the user chose.
  virtual MessageAnswer Box(QWidget* owner, std::string_view text, std::string_view caption,
                            MessageIcon icon, MessageButtons buttons) = 0;
};

// QApplication::beep() and QMessageBox. Line ends in the text (CR LF, LF CR, CR, LF) each
// give one line break; the text is plain, never rich text. Where nothing can be shown (no
// QApplication, or Qt's offscreen or minimal platform) the box is not shown but written to
// standard error, and the answer is the first button's (OK or Yes): a run without a display
// never waits for a click that cannot come.
class QtMessageUi final : public MessageUi {
 public:
  void Beep() override;
  MessageAnswer Box(QWidget* owner, std::string_view text, std::string_view caption,
                    MessageIcon icon, MessageButtons buttons) override;
};

// The box QtMessageUi shows, not yet shown: German buttons ("&Ja", "&Nein", "OK",
// "Abbrechen"), the text as plain text. An empty caption stays empty on the screen (the window
// system would otherwise put the program's name there).
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, std::string_view text,
                                            std::string_view caption, MessageIcon icon,
                                            MessageButtons buttons);

// The interface every part uses: the Qt one unless another was installed.
MessageUi& CurrentMessageUi();
// Installs ui (not owned) as the current one; nullptr goes back to the Qt one.
void SetMessageUi(MessageUi* ui);

}  // namespace vermatik
