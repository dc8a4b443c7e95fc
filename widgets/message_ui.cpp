/*
 * Carries the program's messages to the user through Qt, or to standard error when no box could be
 * seen. QtMessageUi::Box makes that choice first; only then does it build the box with
 * MakeMessageBox, run it modally and translate Qt's button into a MessageAnswer. Callers reach it
 * through CurrentMessageUi, which prefers an installed replacement. That choice is one unlocked
 * pointer shared by the whole program.
 */
#include "widgets/message_ui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <cstdio>
#include <string>

#include "text/cp1252.h"
#include "widgets/qt_text.h"
#include "widgets/unseen_platform.h"

namespace vermatik {
namespace {

// Null selects the Qt interface. An installed object must stay alive until another one or nullptr
// is set, since CurrentMessageUi dereferences this pointer.
MessageUi* installedUi = nullptr;

// Texts of the program end lines with CR LF and sometimes LF CR; either pair is one break.
std::string LineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    out += '\n';
    // The second character is swallowed only when it differs from the first: CR LF gives one
    // break, LF LF gives two, and CR LF CR LF also gives two.
    if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) {
      ++i;
    }
  }
  return out;
}

bool CanShowBoxes() {
  // Widgets need a full QApplication; a core or GUI application alone fails this cast, as does
  // having none.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
  return !WindowsAreUnseen();
}

// Without a display a yes/no question therefore counts as agreed to, and AskYesNo returns true.
MessageAnswer FirstButton(MessageButtons buttons) {
  return buttons == MessageButtons::kYesNo ? MessageAnswer::kYes : MessageAnswer::kOk;
}

QMessageBox::Icon QtIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kStop:
      return QMessageBox::Critical;
    case MessageIcon::kQuestion:
      return QMessageBox::Question;
    case MessageIcon::kWarning:
      return QMessageBox::Warning;
    case MessageIcon::kInformation:
      return QMessageBox::Information;
    case MessageIcon::kNone:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtButtons(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::kYesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::kOk:
      break;
  }
  return QMessageBox::Ok;
}

// A German program's buttons speak German; Qt's own texts follow no translation here.
void GermanButtonTexts(QMessageBox& box) {
  const struct {
    QMessageBox::StandardButton button;
    const char* text;
  } kTexts[] = {{QMessageBox::Yes, "&Ja"},
                {QMessageBox::No, "&Nein"},
                {QMessageBox::Ok, "OK"},
                {QMessageBox::Cancel, "Abbrechen"}};
  for (const auto& [button, text] : kTexts) {
    // button() returns null for a button the box lacks, so one table serves every button set.
    if (QAbstractButton* shown = box.button(button)) shown->setText(QString::fromUtf8(text));
  }
}

// Qt hands an empty window title to the window system as the application's name; a blank is
// the nearest to no caption that the window system keeps.
QString WindowCaption(std::string_view caption) {
  return caption.empty() ? QStringLiteral(" ") : ToQt(caption);
}

}  // namespace

// The owner becomes the box's Qt parent although the caller holds the unique_ptr, so the box must
// be destroyed before its owner or it would be deleted twice.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, std::string_view text,
                                            std::string_view caption, MessageIcon icon,
                                            MessageButtons buttons) {
  auto box = std::make_unique<QMessageBox>(QtIcon(icon), WindowCaption(caption),
                                           ToQt(LineBreaks(text)), QtButtons(buttons), owner);
  // The default format guesses, and could take a text containing tags for rich text.
  box->setTextFormat(Qt::PlainText);
  GermanButtonTexts(*box);
  return box;
}

void QtMessageUi::Beep() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    QApplication::beep();
  }
}

MessageAnswer QtMessageUi::Box(QWidget* owner, std::string_view text, std::string_view caption,
                               MessageIcon icon, MessageButtons buttons) {
  if (!CanShowBoxes()) {
    std::fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(caption).c_str(),
                 Cp1252ToUtf8(LineBreaks(text)).c_str());
    return FirstButton(buttons);
  }
  const std::unique_ptr<QMessageBox> box = MakeMessageBox(owner, text, caption, icon, buttons);
  switch (box->exec()) {
    case QMessageBox::Ok:
      return MessageAnswer::kOk;
    case QMessageBox::Yes:
      return MessageAnswer::kYes;
    case QMessageBox::No:
      return MessageAnswer::kNo;
    default:
      break;  // closed by other means
  }
  // A Cancel click also arrives here, having no case above. A box closed without a button gets the
  // cautious answer, No or Cancel, unless OK was the only choice.
  return buttons == MessageButtons::kYesNo ? MessageAnswer::kNo
         : buttons == MessageButtons::kOk  ? MessageAnswer::kOk
                                           : MessageAnswer::kCancel;
}

MessageUi& CurrentMessageUi() {
  // Built on the first call. The choice is made anew each time, so a reference kept across
  // SetMessageUi still names the former interface.
  static QtMessageUi qt;
  return installedUi != nullptr ? *installedUi : qt;
}

void SetMessageUi(MessageUi* ui) { installedUi = ui; }

}  // namespace vermatik
