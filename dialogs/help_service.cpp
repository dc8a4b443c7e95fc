/*
 * Turns a help file name into the path of an HTML document and shows that document, or names its
 * path in an error box. ShowIndex looks for the document and hands its URL to the opener; the
 * default opener starts xdg-open through a small shell and returns without waiting for it. The
 * shell's exit line comes back over a pipe watched by the event loop, so a failure found late
 * reaches the same box through a callback.
 */
#include "dialogs/help_service.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QUrl>

#include <cstdlib>
#include <utility>
#include <vector>

#include "text/cp1252.h"
#include "widgets/field_dialog.h"

namespace vermatik {
namespace {

// Not owned, so an installed service has to outlive its use here or be replaced with nullptr
// first.
HelpService* installed = nullptr;

// "Vermatik.hlp" -> "vermatik.html": both help file names mean the same document.
QString DocumentName(std::string_view helpFile) {
  const QString name = QString::fromStdString(Cp1252ToUtf8(helpFile)).toLower();
  const qsizetype dot = name.lastIndexOf(u'.');
  // Only the last dot counts: "a.b.hlp" gives "a.b.html", and a name without a dot just gets the
  // suffix.
  return (dot < 0 ? name : name.left(dot)) + QStringLiteral(".html");
}

// The shell between the program and xdg-open: xdg-open gets no descriptor of the program's
// (its viewer may run for hours), and its exit status goes into descriptor 3, the pipe.
constexpr const char* kStatusShell = "\"$1\" \"$2\" </dev/null >/dev/null 2>&1 3>&-; echo $? >&3";

// Reads the shell's one line and reaps it; failedLater when xdg-open did not succeed.
void WatchExitStatus(pid_t shell, int pipeEnd, std::function<void()> failedLater) {
  auto* notifier =
      new QSocketNotifier(pipeEnd, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                   [notifier, shell, pipeEnd, failedLater = std::move(failedLater)] {
                     // Zero-filled and read one byte short, so the text is terminated for atoi
                     // whatever arrives.
                     char line[16] = {};
                     const ssize_t n = ::read(pipeEnd, line, sizeof line - 1);
                     // Disabled before the descriptor is closed, so the event loop does not go on
                     // watching a dead number. The notifier is still emitting its signal here,
                     // hence deleteLater instead of delete.
                     notifier->setEnabled(false);
                     notifier->deleteLater();
                     ::close(pipeEnd);
                     // The shell ends right after its line (or has ended without one).
                     ::waitpid(shell, nullptr, 0);
                     // "3\n" calls failedLater, "0\n" does not; a shell that ended without a line
                     // (n is 0) is not reported either.
                     if (n > 0 && std::atoi(line) != 0) failedLater();
                   });
}

}  // namespace

bool OpenInDesktopViewer(const QUrl& url, const std::function<void()>& failedLater) {
  const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (xdgOpen.isEmpty() || QCoreApplication::instance() == nullptr || !url.isLocalFile()) {
    return QDesktopServices::openUrl(url);
  }
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) return QDesktopServices::openUrl(url);
  if (ends[1] == 3) {  // a dup2 onto itself would keep the close-on-exec flag
    const int moved = ::fcntl(ends[1], F_DUPFD_CLOEXEC, 4);
    ::close(ends[1]);
    ends[1] = moved;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Done in the child only: when the program's own read end is number 3, it stays intact there.
  posix_spawn_file_actions_adddup2(&actions, ends[1], 3);  // dup2 leaves 3 open in the shell
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::string script = kStatusShell;
  std::string name = "sh";
  std::string program = xdgOpen.toStdString();
  std::string file = url.toLocalFile().toStdString();
  std::string dashC = "-c";
  // After the script the shell takes "sh" as $0, the program as $1 and the file as $2. As an
  // argument the path is never parsed as shell text, so blanks and quotes in it do no harm. The
  // array only points into the strings above, which must live until the spawn returns.
  std::vector<char*> argv = {name.data(),    dashC.data(), script.data(), name.data(),
                             program.data(), file.data(),  nullptr};
  pid_t shell = -1;
  const int failed = ::posix_spawn(&shell, "/bin/sh", &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[1]);
  // The write end is closed by now; kept open here, it would hide the end of file from the read
  // end when the shell dies without a line.
  if (failed != 0) {
    ::close(ends[0]);
    return QDesktopServices::openUrl(url);
  }
  WatchExitStatus(shell, ends[0], failedLater);
  return true;
}

std::string HelpDocumentPath(std::string_view helpFile) {
  const QString dir = QCoreApplication::applicationDirPath();
  const QString name = DocumentName(helpFile);
  const QString beside = dir + u'/' + name;
  const QString installedPath = dir + QStringLiteral("/../share/vermatik/") + name;
  const QString found =
      QFileInfo::exists(beside) || !QFileInfo::exists(installedPath) ? beside : installedPath;
  // Folds the "..", as the user may get to read this path: "/usr/bin/../share/vermatik" becomes
  // "/usr/share/vermatik".
  return QDir::cleanPath(QFileInfo(found).absoluteFilePath()).toStdString();
}

DesktopHelpService::DesktopHelpService(Opener open)
    : open_(open ? std::move(open) : Opener(&OpenInDesktopViewer)) {}

void DesktopHelpService::ShowIndex(QWidget*, std::string_view helpFile) {
  const std::string path = HelpDocumentPath(helpFile);
  const QString file = QString::fromStdString(path);
  if (!QFileInfo(file).isFile()) {
    ShowError("Hilfedatei\r\n" + Utf8ToCp1252(path) + "\r\nnicht gefunden!");
    return;
  }
  // Holds its own copy of the path, because it may run from the event loop long after ShowIndex
  // has returned.
  const auto noViewer = [path] {
    ShowError(
        "Die Hilfe kann nicht angezeigt werden: Es ist kein Programm zum Anzeigen von "
        "HTML-Dateien eingerichtet.\r\n\r\nDie Hilfe steht in der Datei\r\n" +
        Utf8ToCp1252(path));
  };
  if (!open_(QUrl::fromLocalFile(file), noViewer)) noViewer();
}

bool DesktopHelpService::Quit(QWidget*, std::string_view) { return true; }

HelpService& CurrentHelpService() {
  static DesktopHelpService desktop;
  return installed != nullptr ? *installed : desktop;
}

void SetHelpService(HelpService* service) { installed = service; }

}  // namespace vermatik
