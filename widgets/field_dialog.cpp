#include "widgets/field_dialog.h"

#include <fcntl.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <algorithm>
#include <cerrno>
#include <string>

#include "files/file_names.h"
#include "text/field_number.h"
#include "text/messages.h"
#include "text/real_to_text.h"
#include "text/text.h"
#include "widgets/message_ui.h"
#include "widgets/qt_text.h"

namespace vermatik {
namespace {

// The UTF-16 index of a character counted in 1252 bytes, where each byte stands for one code
// point of the field (a character outside 1252 read as one "?").
int Utf16Index(const QString& text, int characters) {
  int index = 0;
  for (int n = 0; n < characters && index < text.size(); ++n) {
    index += text.at(index).isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
  }
  return index;
}

bool IsEnter(const QKeyEvent& event) {
  const int key = event.key();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  return (key == Qt::Key_Return && modifiers == Qt::NoModifier) ||
         (key == Qt::Key_Enter && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier);
}

}  // namespace

FieldDialog::FieldDialog(const FormSpec& form, QWidget* parent)
    : QDialog(parent), controls_(BuildForm(*this, form, [this](int id) { Command(id); })) {}

std::string FieldDialog::GetItemText(int id, std::size_t maxChars) const {
  const QWidget* control = Item(id);
  if (control == nullptr) return std::string();
  // A single-line edit holds one line: no line break may reach a profile or the location file.
  std::string text = FromQt(ControlText(control));
  text.resize(std::min(text.find_first_of("\r\n"), text.size()));
  return CutText(text, maxChars);
}

double FieldDialog::GetItemNumber(int id, bool& failed) {
  return ItemNumberIfAny(id, failed).value_or(0.0);
}

std::optional<double> FieldDialog::ItemNumberIfAny(int id, bool& failed) {
  const NumberConversion number = ConvertFieldText(GetItemText(id));
  if (number.errorPos == 0) return number.value;

  // Characters P-1 to P, counted from 0: the offending one, or the caret past the end.
  int start = 0;
  int length = 0;
  if (const auto* edit = qobject_cast<const QLineEdit*>(Item(id))) {
    const QString text = edit->text();
    start = Utf16Index(text, number.errorPos - 1);
    length = Utf16Index(text, number.errorPos) - start;
  }
  RefuseField(id, kBadNumber, failed, start, length);
  return std::nullopt;
}

void FieldDialog::RefuseField(int id, std::string_view text, bool& failed, int start, int length) {
  MessageUi& ui = CurrentMessageUi();
  if (!failed) ui.Beep();
  ui.Box(this, text, kErrorCaption, MessageIcon::kStop, MessageButtons::kOk);
  failed = true;
  if (QWidget* control = Item(id)) {
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      if (length < 0) {
        edit->selectAll();
      } else {
        edit->setSelection(start, length);
      }
    }
  }
}

void FieldDialog::SetItemText(int id, std::string_view text) {
  if (QWidget* control = Item(id)) {
    SetControlText(control, ToQt(CutText(text)));
  }
}

void FieldDialog::SetItemNumber(int id, double value, int width, int decimals) {
  SetItemText(id, RealToText(value, width, decimals));
}

void FieldDialog::SetMark(int id, bool on) {
  if (auto* button = qobject_cast<QAbstractButton*>(Item(id)); button != nullptr) {
    button->setChecked(on);
  }
}

bool FieldDialog::IsMarked(int id) const {
  const auto* button = qobject_cast<const QAbstractButton*>(Item(id));
  return button != nullptr && button->isChecked();
}

void FieldDialog::accept() { Command(kIdOk); }

void FieldDialog::reject() { Command(kIdCancel); }

void FieldDialog::Command(int id) {
  if (id == kIdOk || id == kIdCancel) TryClose(id);
}

bool FieldDialog::TryClose(int result) {
  if (!MayClose()) return false;
  done(result);
  return true;
}

void FieldDialog::WatchSessionEnd() {
#if QT_CONFIG(sessionmanager)
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    if (!MayClose()) manager.cancel();
  });
#endif
}

// Only the program's own show and hide count: the window system's minimise and restore leave
// the window "shown", and refreshing then would overwrite what the user typed.
void FieldDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) Display();
}

void FieldDialog::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (!event->spontaneous()) Display();
}

void FieldDialog::keyPressEvent(QKeyEvent* event) {
  if (IsEnter(*event)) {
    // A focused push button that did not take Enter itself is pressed, as dialog keyboards do.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget());
        button != nullptr && button->isEnabled()) {
      button->click();
    } else {
      Command(controls_.DefaultId());
    }
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    Command(kIdCancel);
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool AskYesNo(std::string_view text, std::string_view caption) {
  return CurrentMessageUi().Box(QApplication::activeWindow(), text, caption, MessageIcon::kQuestion,
                                MessageButtons::kYesNo) == MessageAnswer::kYes;
}

void ShowError(std::string_view text) {
  CurrentMessageUi().Box(QApplication::activeWindow(), text, kErrorCaption, MessageIcon::kStop,
                         MessageButtons::kOk);
}

bool FileMissing(std::string_view name) {
  const std::string path = FileSystemName(name);
  bool present = false;
  if (path.find('\0') == std::string::npos) {  // a NUL would probe a different, shorter name
    // Non-blocking, so that probing a FIFO or a device never waits.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::close(fd);
      present = true;
    } else {
      present = errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY;
    }
  }
  if (present) return false;
  ShowError(CutText("Datei  " + std::string(name) + "  nicht gefunden!"));
  return true;
}

}  // namespace vermatik
