#include "dialogs/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <string>
#include <vector>

#include "dialogs/erweitert_form.h"
#include "dialogs/no_valid_data.h"
#include "engine/clipboard_report.h"
#include "engine/extended_view.h"
#include "state/coordinate_state.h"
#include "text/text.h"
#include "widgets/field_dialog.h"
#include "widgets/qt_text.h"

namespace vermatik {
namespace {

ClipboardText* installedClipboard = nullptr;

}  // namespace

std::optional<QString> QtClipboardText::Text() {
  // The cast gives null both without an application and with a plain QCoreApplication, and
  // QGuiApplication::clipboard() needs the GUI kind.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return std::nullopt;
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text();
}

bool QtClipboardText::SetText(const QString& text) {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
  QGuiApplication::clipboard()->setText(text);
  return true;
}

ClipboardText& CurrentClipboard() {
  static QtClipboardText qt;
  return installedClipboard != nullptr ? *installedClipboard : qt;
}

void SetClipboard(ClipboardText* clipboard) { installedClipboard = clipboard; }

bool ClipboardPutText(std::string_view text) { return CurrentClipboard().SetText(ToQt(text)); }

bool ClipboardAppendText(std::string_view text, bool newlineFirst) {
  ClipboardText& clipboard = CurrentClipboard();
  const std::optional<QString> old = clipboard.Text();
  if (!old) return clipboard.SetText(ToQt(text));
  return clipboard.SetText(*old + ToQt(newlineFirst
                                           ? std::string(kClipboardLineEnd) + std::string(text)
                                           : std::string(text)));
}

void CopyResultsToClipboard(FieldDialog& dialog) {
  if (EndWithoutValidData(dialog)) return;
  CoordinateState& state = State();
  // Stored before ReportLines runs, because the report is built from the state and not from the
  // fields.
  state.OrtsName = LocationText(dialog.GetItemText(kIdOrtsName));
  state.Land = LocationText(dialog.GetItemText(kIdLand));
  // A line the clipboard did not take is lost without a message; the others go on.
  const std::vector<std::string> lines = ReportLines(state);
  // front() needs at least one line from ReportLines.
  ClipboardPutText(lines.front());
  for (std::size_t i = 1; i < lines.size(); ++i) ClipboardAppendText(lines[i], true);
  dialog.done(0);
}

}  // namespace vermatik
