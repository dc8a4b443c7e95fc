#pragma once

// The clipboard and the extended dialog's command that copies the report onto it: the first
// line replaces the clipboard's content, every further one is appended to what the clipboard
// then holds.

#include <QString>

#include <optional>
#include <string_view>

namespace vermatik {

class FieldDialog;

// The clipboard's plain text, behind an interface so tests put a fake in its place. Texts are
// Unicode here: what other programs left there passes through unchanged.
class ClipboardText {
 public:
  virtual ~ClipboardText() = default;
  // The text the clipboard holds; none when it holds no text.
  virtual std::optional<QString> Text() = 0;
  // Replaces the clipboard's content by text; false when that could not be done.
  virtual bool SetText(const QString& text) = 0;
};

// QClipboard of the running QGuiApplication (nothing without one).
class QtClipboardText final : public ClipboardText {
 public:
  std::optional<QString> Text() override;
  bool SetText(const QString& text) override;
};

// The clipboard every part uses: the Qt one unless another was installed.
ClipboardText& CurrentClipboard();
// Installs clipboard (not owned) as the current one; nullptr goes back to the Qt one.
void SetClipboard(ClipboardText* clipboard);

// Replaces the clipboard's content by text (code page 1252).
bool ClipboardPutText(std::string_view text);
// Appends text (code page 1252) to the clipboard's text, after a line end (kClipboardLineEnd)
// when newlineFirst; puts text alone, without the line end, when the clipboard holds no text.
bool ClipboardAppendText(std::string_view text, bool newlineFirst);

// The command of button "&Zwischenablage": name and country from the fields into the state,
// the report (ReportLines) onto the clipboard; the dialog then ends with result 0, as it does
// with the error box when there is no valid position.
void CopyResultsToClipboard(FieldDialog& dialog);

}  // namespace vermatik
