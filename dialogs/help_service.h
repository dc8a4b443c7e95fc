#pragma once

// What stands for WinHelp: the program's help is a German HTML document shipped next to the
// program, shown in the desktop's viewer. Tests install a recorder instead.

#include <functional>
#include <string>
#include <string_view>

class QUrl;
class QWidget;

namespace vermatik {

class HelpService {
 public:
  virtual ~HelpService() = default;
  // The help file's index (HELP_INDEX); the caller ignores whether it could be shown.
  virtual void ShowIndex(QWidget* owner, std::string_view helpFile) = 0;
  // Tells the help system the program no longer needs the file (HELP_QUIT); true on success.
  virtual bool Quit(QWidget* owner, std::string_view helpFile) = 0;
};

// Opens the HTML document with the help file's base name, in lower case ("vermatik.hlp" ->
// "vermatik.html"), with xdg-open where the desktop has it, else with QDesktopServices. Where
// the document is missing, or the desktop has no viewer for it, a "FEHLER" box says so and
// names the document's path, so the user can open it by hand. Nothing stays open that the
// program could close, so Quit always succeeds.
class DesktopHelpService final : public HelpService {
 public:
  // Shows a local file in the desktop's viewer; false when it cannot at once. An opener that
  // learns of its failure only later (xdg-open finding no viewer) calls failedLater then, from
  // the event loop.
  using Opener = std::function<bool(const QUrl& url, const std::function<void()>& failedLater)>;
  // The opener is OpenInDesktopViewer unless another is given.
  explicit DesktopHelpService(Opener open = {});

  void ShowIndex(QWidget* owner, std::string_view helpFile) override;
  bool Quit(QWidget* owner, std::string_view helpFile) override;

 private:
  Opener open_;
};

// xdg-open on the file, where it is on the PATH: started in a session of its own (the viewer
// it starts outlives the program), its exit status read from a pipe by the event loop, and
// failedLater called when it is not 0 (xdg-open found no viewer). Without xdg-open,
// QDesktopServices::openUrl. False when nothing could be started.
bool OpenInDesktopViewer(const QUrl& url, const std::function<void()>& failedLater);

// Where the help document of helpFile is: next to the program, else in the installed layout
// (<prefix>/bin/vermatik -> <prefix>/share/vermatik/); the first when neither exists. A UTF-8 path.
std::string HelpDocumentPath(std::string_view helpFile);

// The service every part uses: the desktop one unless another was installed.
HelpService& CurrentHelpService();
// Installs service (not owned) as the current one; nullptr goes back to the desktop one.
void SetHelpService(HelpService* service);

}  // namespace vermatik
