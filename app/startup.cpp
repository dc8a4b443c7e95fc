#include "app/startup.h"

#include <sys/stat.h>

#include <QApplication>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWindow>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "app/command_line.h"
#include "app/console_window.h"
#include "app/program_icon.h"
#include "app/qt_messages.h"
#include "app/qt_translations.h"
#include "batch/batch_convert.h"
#include "dialogs/extended_dialog.h"
#include "dialogs/main_dialog.h"
#include "dialogs/silent_bus.h"
#include "files/console.h"
#include "files/file_names.h"
#include "files/system_profile.h"
#include "state/coordinate_state.h"
#include "text/cp1252.h"
#include "widgets/timing.h"
#include "widgets/unseen_platform.h"

namespace vermatik {
namespace {

// The wait after a batch run started from the command line.
constexpr float kBatchEndDelayMs = 1000.0f;
// How long a batch run waits at most for its main dialog to appear.
constexpr std::chrono::milliseconds kShowWait{500};
// Exit status of dialog mode where no window can be shown.
constexpr int kNoDisplayStatus = 1;

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// The displays named in the environment, as the one line of dialog mode shows them.
std::string NamedDisplays() {
  std::string named;
  for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    if (!IsSet(variable)) continue;
    if (!named.empty()) named += ", ";
    named += std::string(variable) + "=" + std::getenv(variable);
  }
  return named;
}

// The compositor's socket that WAYLAND_DISPLAY names (a name relative to XDG_RUNTIME_DIR)
// exists. Without it the Wayland library would only complain on standard error. unsetName is
// taken where WAYLAND_DISPLAY is unset (the library's own default, "wayland-0"); empty: none.
bool WaylandSocketThere(std::string_view unsetName = {}) {
  if (!IsSet("WAYLAND_DISPLAY") && unsetName.empty()) return false;
  std::string path(IsSet("WAYLAND_DISPLAY") ? std::string_view(std::getenv("WAYLAND_DISPLAY"))
                                            : unsetName);
  if (path.front() != '/') {
    if (!IsSet("XDG_RUNTIME_DIR")) return false;
    path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + path;
  }
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// True when a QT_QPA_PLATFORM list ("xcb;offscreen", "xcb:option=1") names such a platform.
bool NamesAnUnseenPlatform(const QString& platforms) {
  for (const QString& entry : platforms.split(QLatin1Char(';'))) {
    if (IsUnseenPlatform(entry.section(QLatin1Char(':'), 0, 0))) return true;
  }
  return false;
}

enum class PlatformChoice {
  kProgram,          // the program chose the list
  kUserAndFallback,  // the user's list, with offscreen added as its last resort
  kUser,             // the user's list as it stands (it asks for unseen windows itself)
};

// The user's platforms with offscreen as the last resort. The Wayland ones go where their
// socket is missing: they cannot connect, and the Wayland library would say so on standard
// error itself. (The user asked for Wayland, so its default socket counts; the program's own
// choice never takes a session it was not pointed at.)
QByteArray WithFallback(const QString& platforms) {
  const bool waylandThere = WaylandSocketThere("wayland-0");
  QStringList kept;
  for (const QString& entry : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    if (entry.startsWith(QLatin1String("wayland")) && !waylandThere) continue;
    kept.append(entry);
  }
  kept.append(QStringLiteral("offscreen"));
  return kept.join(QLatin1Char(';')).toLocal8Bit();
}

// Qt aborts when its platform cannot reach the display (a stale DISPLAY over ssh), so the
// platforms are offered as a list ending in offscreen: an unreachable display and no display
// at all both end on the offscreen platform, which keeps batch mode running. A platform the
// user chose comes first, with the same last resort, unless it is an unseen one already.
PlatformChoice ChoosePlatform() {
  if (IsSet("QT_QPA_PLATFORM")) {
    const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (NamesAnUnseenPlatform(platforms)) return PlatformChoice::kUser;
    qputenv("QT_QPA_PLATFORM", WithFallback(platforms));
    return PlatformChoice::kUserAndFallback;
  }
  if (WaylandSocketThere()) {
    qputenv("QT_QPA_PLATFORM", "wayland;xcb;offscreen");
  } else if (IsSet("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb;offscreen");
  } else {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  return PlatformChoice::kProgram;
}

// userPlatforms: the QT_QPA_PLATFORM the user set, empty where the program chose.
void ReportNoDisplay(const std::string& namedDisplays, const std::string& userPlatforms) {
  const std::string line =
      "vermatik: no display (" +
      (namedDisplays.empty() ? std::string("DISPLAY/WAYLAND_DISPLAY unset")
                             : namedDisplays + " cannot be reached") +
      (userPlatforms.empty() ? std::string() : ", QT_QPA_PLATFORM=" + userPlatforms) +
      "); only batch mode (FILECON) runs without one\n";
  std::fputs(line.c_str(), stderr);
}

// The main dialog is on the screen during a batch run, which handles no events: give the
// window system a moment to show it, and paint it, where anyone can see it.
void ShowForBatchRun(QWidget& dialog) {
  dialog.show();
  if (WindowsAreUnseen()) return;
  const auto deadline = std::chrono::steady_clock::now() + kShowWait;
  while (dialog.windowHandle() != nullptr && !dialog.windowHandle()->isExposed() &&
         std::chrono::steady_clock::now() < deadline) {
    PaintWindows();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  PaintWindows();
}

// Batch mode: the conversion once, then a second's wait that hands on window events, so the
// main dialog stands on the screen a moment; without a display there is nothing to see and no
// wait. A read or write error stops at once, as the run time did.
int RunBatch(ConsoleWindow& console) {
  BatchHooks hooks;
  hooks.beep = &Beep;
  const BatchOutcome outcome = BatchConvert(hooks);
  console.Flush();
  if (outcome.status == BatchStatus::kRuntimeError) return ExitStatusOf(outcome);
  if (!WindowsAreUnseen()) Delay(kBatchEndDelayMs);
  return ExitStatusOf(outcome);
}

// Dialog mode: the event loop until the main dialog is closed or destroyed.
int RunDialog(QApplication& application, MainDialog& dialog) {
  // The console window may still be open; it must not keep the program alive.
  application.setQuitOnLastWindowClosed(false);
  QObject::connect(&dialog, &QDialog::finished, &application, &QCoreApplication::quit);
  QObject::connect(&dialog, &QObject::destroyed, &application, &QCoreApplication::quit);
  return application.exec();
}

}  // namespace

std::string CommandLineText(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return Utf8ToCp1252(text);
}

int RunProgram(int argc, char** argv) {
  if (const InfoRequest request = FindInfoRequest(argc, argv); request != InfoRequest::kNone) {
    return AnswerInfoRequest(request, argc, argv);
  }
  InitFileNames();
  // A closed pipe on standard output must not kill a batch run halfway through its file.
  std::signal(SIGPIPE, SIG_IGN);
  StdoutConsole standardOutput;
  ConsoleWindow console(standardOutput);
  SetConsole(&console);

  // Taken before Qt removes the options it knows from argv.
  const std::string commandLine = CommandLineText(argc, argv);
  FilterQtMessages();
  SetSilentBusesAside();
  const std::string namedDisplays = NamedDisplays();
  const QByteArray userPlatforms = qgetenv("QT_QPA_PLATFORM");
  const PlatformChoice platformChoice = ChoosePlatform();

  int status = 0;
  {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VERMATIK"));
    // The desktop entry and the icon that the installation puts into the desktop's places.
    QApplication::setDesktopFileName(QStringLiteral("vermatik"));
    QApplication::setWindowIcon(ProgramIcon());
    InstallGermanQtTexts(application);
    const bool noDisplay = platformChoice != PlatformChoice::kUser &&
                           QGuiApplication::platformName() == QLatin1String("offscreen");
    // The help viewer and other programs started from here choose their own platform, or
    // get the user's as it was.
    if (platformChoice == PlatformChoice::kProgram) qunsetenv("QT_QPA_PLATFORM");
    if (platformChoice == PlatformChoice::kUserAndFallback) {
      qputenv("QT_QPA_PLATFORM", userPlatforms);
    }
    QPointer<MainDialog> dialog = new MainDialog(commandLine);
    dialog->openExtended = [commandLine](MainDialog& main) {
      return OpenExtendedDialog(&main, commandLine);
    };
    if (State().FileCon) {
      ShowForBatchRun(*dialog);
      status = RunBatch(console);
    } else if (noDisplay) {
      ReportNoDisplay(namedDisplays, userPlatforms.toStdString());
      status = kNoDisplayStatus;
    } else {
      dialog->show();
      status = RunDialog(application, *dialog);
    }
    delete dialog.data();
    console.DestroyWindow();
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
      // Qt 6.4's Wayland client can hang in the application object's destructor: it stops its
      // two reader threads one after the other, and the first may leave a read prepared that
      // the second then waits on for ever. Nothing of the program is left to do here, so the
      // process ends without that destructor.
      SetConsole(nullptr);
      console.Flush();
      std::fflush(nullptr);
      std::_Exit(status);
    }
  }
  SetConsole(nullptr);
  console.Flush();
  return status;
}

}  // namespace vermatik
