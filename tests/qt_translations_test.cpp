// Qt's own texts speak German: the edit fields' context menu is what a user right-clicks to
// paste, and it must not fall back to English beside German boxes.

#include "app/qt_translations.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/offscreen_app.h"
#include "widgets/single_line_edit.h"

namespace vermatik {
namespace {

TEST(QtTranslations, EditFieldContextMenuIsGerman) {
  QApplication& application = OffscreenApplication();
  ASSERT_TRUE(InstallGermanQtTexts(application));
  SingleLineEdit field(QStringLiteral("3477.276"));
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
  }
  EXPECT_EQ(texts.join(QLatin1Char('|')),
            QStringLiteral("&Rückgängig|Wieder&herstellen|&Ausschneiden|&Kopieren|"
                           "Einf&ügen|Löschen|Alles auswählen"));
}

}  // namespace
}  // namespace vermatik
