#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vermatik {

bool InstallGermanQtTexts(QCoreApplication& application) {
  // The program speaks German whatever the user's locale says.
  static QTranslator qtTexts;
  if (!qtTexts.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  return application.installTranslator(&qtTexts);
}

}  // namespace vermatik
