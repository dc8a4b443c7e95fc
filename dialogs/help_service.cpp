#include "dialogs/help_service.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <utility>

#include "textio/cp1252.h"
#include "widgets/field_dialog.h"

namespace vermatik {
namespace {

HelpService* installed = nullptr;

// "Vermatik.hlp" -> "vermatik.html": both help file names mean the same document.
QString DocumentName(std::string_view helpFile) {
  const QString name = QString::fromStdString(Cp1252ToUtf8(helpFile)).toLower();
  const qsizetype dot = name.lastIndexOf(u'.');
  return (dot < 0 ? name : name.left(dot)) + QStringLiteral(".html");
}

}  // namespace

std::string HelpDocumentPath(std::string_view helpFile) {
  const QString dir = QCoreApplication::applicationDirPath();
  const QString name = DocumentName(helpFile);
  const QString beside = dir + u'/' + name;
  const QString installedPath = dir + QStringLiteral("/../share/vermatik/") + name;
  const QString found =
      QFileInfo::exists(beside) || !QFileInfo::exists(installedPath) ? beside : installedPath;
  return QDir::cleanPath(QFileInfo(found).absoluteFilePath()).toStdString();
}

DesktopHelpService::DesktopHelpService(Opener open)
    : open_(open ? std::move(open) : Opener(&QDesktopServices::openUrl)) {}

void DesktopHelpService::ShowIndex(QWidget*, std::string_view helpFile) {
  const std::string path = HelpDocumentPath(helpFile);
  const QString file = QString::fromStdString(path);
  if (!QFileInfo(file).isFile()) {
    ShowError("Hilfedatei\r\n" + Utf8ToCp1252(path) + "\r\nnicht gefunden!");
  } else if (!open_(QUrl::fromLocalFile(file))) {
    ShowError("Die Hilfe kann nicht angezeigt werden: Es ist kein Programm zum Anzeigen von "
              "HTML-Dateien eingerichtet.\r\n\r\nDie Hilfe steht in der Datei\r\n" +
              Utf8ToCp1252(path));
  }
}

bool DesktopHelpService::Quit(QWidget*, std::string_view) { return true; }

HelpService& CurrentHelpService() {
  static DesktopHelpService desktop;
  return installed != nullptr ? *installed : desktop;
}

void SetHelpService(HelpService* service) { installed = service; }

}  // namespace vermatik
