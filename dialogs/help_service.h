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
// "vermatik.html"), with QDesktopServices. Where the document is missing, or the desktop has
// no viewer for it, a "FEHLER" box says so and names the document's path, so the user can open
// it by hand. Nothing stays open that the program could close, so Quit always succeeds.
class DesktopHelpService final : public HelpService {
 public:
  // Shows a local file in the desktop's viewer; false when it cannot.
  using Opener = std::function<bool(const QUrl&)>;
  // The opener is QDesktopServices::openUrl unless another is given.
  explicit DesktopHelpService(Opener open = {});

  void ShowIndex(QWidget* owner, std::string_view helpFile) override;
  bool Quit(QWidget* owner, std::string_view helpFile) override;

 private:
  Opener open_;
};

// Where the help document of helpFile is: next to the program, else in the installed layout
// (<prefix>/bin/vermatik -> <prefix>/share/vermatik/); the first when neither exists. A UTF-8 path.
std::string HelpDocumentPath(std::string_view helpFile);

// The service every part uses: the desktop one unless another was installed.
HelpService& CurrentHelpService();
// Installs service (not owned) as the current one; nullptr goes back to the desktop one.
void SetHelpService(HelpService* service);

}  // namespace vermatik
