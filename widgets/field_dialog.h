#pragma once

// FieldDialog: the base of both dialogs. It builds a form (widgets/dialog_form.h), gives
// access to the controls by id (validated numbers, texts, marks), refreshes them with Display
// on every show and hide, and routes every close request through MayClose.
//
// Commands: every click of a push button, mark button or check box calls Command(id). Enter
// on a focused push button presses that button; Enter anywhere else gives Command of the
// default push button, else Command(kIdOk); Esc, the window's close button (Alt+F4) and
// accept()/reject() give Command(kIdOk) or Command(kIdCancel). The default Command answers
// only those two ids: TryClose(id), that is done(id) when MayClose agrees. A derived dialog
// overrides Command for its own ids and for 1 and 2 where they mean something else (a cancel
// that ends at once: done(kIdCancel)). done(result) always ends without asking; exec()
// returns that result.
//
// Texts cross as code page 1252 bytes; the conversion to Unicode happens here.

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>

#include "widgets/dialog_form.h"

class QCloseEvent;
class QHideEvent;
class QKeyEvent;
class QShowEvent;

namespace vermatik {

class FieldDialog : public QDialog {
  Q_OBJECT

 public:
  // Builds the form's controls on this dialog.
  explicit FieldDialog(const FormSpec& form, QWidget* parent = nullptr);

  // The control's text up to its first line break (a single-line edit keeps one line of pasted
  // text), cut at maxChars characters; empty for an unknown id.
  static constexpr std::size_t kItemTextChars = 253;
  std::string GetItemText(int id, std::size_t maxChars = kItemTextChars) const;
  // The validated number of an edit field (the rule of ConvertFieldText). On bad input: a beep
  // when failed is still false, the box "Bitte Ziffern eingeben!" / "FEHLER" (OK, stop icon,
  // this dialog as owner), failed := true, the focus into the field with the offending
  // character selected; the result is then 0. failed is never reset.
  double GetItemNumber(int id, bool& failed);
  // As GetItemNumber, with none in place of the 0 of bad input.
  std::optional<double> ItemNumberIfAny(int id, bool& failed);
  // Sets the control's text (cut at 255 characters).
  void SetItemText(int id, std::string_view text);
  // Sets the control's text to RealToText(value, width, decimals).
  void SetItemNumber(int id, double value, int width, int decimals);
  // Sets or clears the mark of a mark button or check box.
  void SetMark(int id, bool on);
  bool IsMarked(int id) const;

  // The widget of a control; nullptr for an unknown id.
  QWidget* Item(int id) const { return controls_.Find(id); }
  const FormControls& Controls() const { return controls_; }

  // Refreshes every field; runs on every show and hide of the window. Nothing by default.
  virtual void Display() {}
  // The close check; true lets the dialog close. True by default.
  virtual bool MayClose() { return true; }

  // Both go through Command, so the close chain holds for every close request.
  void accept() override;
  void reject() override;

 protected:
  // The refusal of what a field holds: a beep unless failed is already true (one per command),
  // the error box with text, the focus into the field with the characters start..start+length
  // (UTF-16 indices) selected, all of it when length is negative; failed := true.
  void RefuseField(int id, std::string_view text, bool& failed, int start = 0, int length = -1);

  // A command by control id; see the top of this file.
  virtual void Command(int id);
  // done(result) when MayClose agrees; tells whether the dialog ended.
  bool TryClose(int result);
  // For the main window: the end of the desktop session asks MayClose, and a false answer
  // vetoes it (where the desktop lets programs veto).
  void WatchSessionEnd();

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  FormControls controls_;
};

// The question box (Yes and No, question icon, the active window as owner); true for Yes.
bool AskYesNo(std::string_view text, std::string_view caption);
// The error box: caption "FEHLER", OK, stop icon, the active window as owner.
void ShowError(std::string_view text);
// Probes the file by opening it for reading and writing. Present (false, nothing shown) when
// that succeeds or is refused for lack of rights (permission denied, read-only file system, a
// running program); otherwise (missing file or directory, a directory, a bad name) the box
// "Datei  " + name + "  nicht gefunden!" / "FEHLER" and true. The name is 1252 bytes and
// reaches the file system through FileSystemName; the box shows it unchanged.
bool FileMissing(std::string_view name);

}  // namespace vermatik
