#include "dialogs/help_service.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "textio/cp1252.h"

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

void DesktopHelpService::ShowIndex(QWidget*, std::string_view helpFile) {
  QDesktopServices::openUrl(
      QUrl::fromLocalFile(QString::fromStdString(HelpDocumentPath(helpFile))));
}

bool DesktopHelpService::Quit(QWidget*, std::string_view) { return true; }

HelpService& CurrentHelpService() {
  static DesktopHelpService desktop;
  return installed != nullptr ? *installed : desktop;
}

void SetHelpService(HelpService* service) { installed = service; }

}  // namespace vermatik
