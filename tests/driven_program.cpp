// The whole program as a user meets it, with a driver in the user's place. Once the program's
// event loop runs, the driver waits until the window system shows the main window, types a
// position into it key by key, presses the arrow button, reads every field, opens the extended
// dialog and closes it with Esc, and presses "En&de". What it saw goes to the file named by
// VERMATIK_DRIVER_REPORT, one "name=value" line each; the program's exit status stays the
// process's. Message boxes are recorded, never shown; their number is noted before the end.

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "app/startup.h"
#include "dialogs/main_dialog.h"
#include "dialogs/vermatik_form.h"
#include "tests/support/recording_message_ui.h"
#include "widgets/dialog_form.h"

namespace vermatik {
namespace {

// How long the window system may take to show a window, and how often to look.
constexpr int kShowWaitMs = 20000;
constexpr int kLookEveryMs = 10;

RecordingMessageUi* messages = nullptr;

std::ofstream& Report() {
  static std::ofstream report = [] {
    const char* path = std::getenv("VERMATIK_DRIVER_REPORT");
    return std::ofstream(path != nullptr ? path : "/dev/null", std::ios::trunc);
  }();
  return report;
}

void Note(const std::string& name, const QString& value) {
  Report() << name << '=' << value.toStdString() << '\n' << std::flush;
}

void Note(const std::string& name, bool value) { Note(name, QString(value ? "yes" : "no")); }

// What find gives once it gives something, looking until the show wait is up.
QWidget* WaitFor(const std::function<QWidget*()>& find) {
  for (int waited = 0; waited < kShowWaitMs; waited += kLookEveryMs) {
    if (QWidget* found = find()) return found;
    QTest::qWait(kLookEveryMs);
  }
  return nullptr;
}

MainDialog* FindMainDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<MainDialog*>(widget)) return dialog;
  }
  return nullptr;
}

// Frankfurt am Main in degrees, minutes and seconds, with its height.
const std::pair<int, const char*> kTyped[] = {
    {kIdLaengeGrad, "8"},  {kIdLaengeMinuten, "40"}, {kIdLaengeSekunden, "56.2"},
    {kIdBreiteGrad, "50"}, {kIdBreiteMinuten, "6"},  {kIdBreiteSekunden, "40.5"},
    {kIdHoehe, "112"},
};

constexpr int kShown[] = {
    kIdLaengeGrad,
    kIdLaengeMinuten,
    kIdLaengeSekunden,
    kIdBreiteGrad,
    kIdBreiteMinuten,
    kIdBreiteSekunden,
    kIdLaengeDezimal,
    kIdBreiteDezimal,
    kIdRechtswert,
    kIdHochwert,
    kIdUtmZone,
    kIdX,
    kIdY,
    kIdZ,
    kIdHoehe,
};

void CloseExtendedDialog() {
  QWidget* modal = WaitFor([] { return QApplication::activeModalWidget(); });
  Note("extended.opened", modal != nullptr);
  if (modal == nullptr) return;
  Note("extended.title", modal->windowTitle());
  Note("extended.shown", QTest::qWaitForWindowExposed(modal, kShowWaitMs));
  QTest::keyClick(modal, Qt::Key_Escape);
}

void Drive() {
  Note("platform", QGuiApplication::platformName());
  MainDialog* dialog = FindMainDialog();
  if (dialog == nullptr) {
    Note("main.found", false);
    QCoreApplication::exit(1);
    return;
  }
  Note("main.shown", QTest::qWaitForWindowExposed(dialog, kShowWaitMs));
  Note("main.title", dialog->windowTitle());

  for (const auto& [id, text] : kTyped) {
    auto* edit = qobject_cast<QLineEdit*>(dialog->Item(id));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QString::fromLatin1(text));
  }
  QTest::mouseClick(qobject_cast<QWidget*>(dialog->Item(kIdVonGradMinSek)), Qt::LeftButton);
  for (int id : kShown) Note("field." + std::to_string(id), ControlText(dialog->Item(id)));

  // The extended dialog runs modally inside the click; the close waits for it to appear.
  QTimer::singleShot(0, &CloseExtendedDialog);
  QTest::mouseClick(dialog->Item(kIdErweitert), Qt::LeftButton);
  Note("extended.closed", QApplication::activeModalWidget() == nullptr);
  Note("boxes", QString::number(messages->boxes.size()));

  QTest::mouseClick(dialog->Item(kIdEnde), Qt::LeftButton);
}

// Runs inside the construction of every application object: the driver starts with the
// event loop of the graphical one.
void StartDriver() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    QTimer::singleShot(0, &Drive);
  }
}

Q_COREAPP_STARTUP_FUNCTION(StartDriver)

}  // namespace
}  // namespace vermatik

int main(int argc, char** argv) {
  vermatik::RecordingMessageUi messages;
  vermatik::messages = &messages;
  return vermatik::RunProgram(argc, argv);
}
