#pragma once

// Qt's own texts in German: the edit fields' context menu (Rückgängig, Einfügen, ...) and
// whatever else Qt draws itself, so that a German program does not answer a right click in
// English. The program's own texts are German already.

class QCoreApplication;

namespace vermatik {

// Installs Qt's German translation into the application object, for the life of the
// process. Without Debian's qt6-translations-l10n Qt's texts stay English: false.
bool InstallGermanQtTexts(QCoreApplication& application);

}  // namespace vermatik
