// What a screen reader hears: every field and switch of both windows has a name of its own,
// read through Qt's accessibility interface as an assistive technology reads it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QString>

#include <map>
#include <set>
#include <string>

#include "dialogs/erweitert_form.h"
#include "dialogs/vermatik_form.h"
#include "tests/support/offscreen_app.h"
#include "widgets/field_dialog.h"

namespace vermatik {
namespace {

QString AccessibleName(QWidget* control) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
  return face != nullptr ? face->text(QAccessible::Name) : QString();
}

// Every edit field, mark button and push button is named, and no two alike.
void ExpectNamedControls(const FormSpec& form, const std::map<int, QString>& expected) {
  FieldDialog dialog(form);
  std::set<QString> names;
  int fields = 0;
  for (QWidget* control : dialog.Controls().InOrder()) {
    const bool field = qobject_cast<QLineEdit*>(control) != nullptr;
    if (!field && qobject_cast<QAbstractButton*>(control) == nullptr) continue;
    fields += field ? 1 : 0;
    const QString name = AccessibleName(control);
    EXPECT_FALSE(name.isEmpty()) << ControlText(control).toStdString();
    EXPECT_FALSE(name.contains(u'&')) << name.toStdString();
    EXPECT_TRUE(names.insert(name).second) << "twice: " << name.toStdString();
  }
  EXPECT_GT(fields, 0);
  for (const auto& [id, name] : expected) {
    EXPECT_EQ(AccessibleName(dialog.Item(id)), name) << id;
  }
}

TEST(AccessibleNames, MainWindowFieldsAndSwitches) {
  OffscreenApplication();
  ExpectNamedControls(VermatikForm(),
                      {{kIdLaengeGrad, QStringLiteral("Länge Grad")},
                       {kIdBreiteSekunden, QStringLiteral("Breite Sekunden")},
                       {kIdLaengeDezimal, QStringLiteral("Länge in Grad dezimal")},
                       {kIdRechtswert, QStringLiteral("Rechtswert in km")},
                       {kIdHochwert, QStringLiteral("Hochwert in km")},
                       {kIdX, QStringLiteral("X in km")},
                       {kIdHoehe, QStringLiteral("Höhe in m")},
                       {kIdOst, QStringLiteral("Ost")},
                       {kIdSued, QStringLiteral("Süd")},
                       {kIdGpsGeografisch, QStringLiteral("GPS-Koordinaten")},
                       {kIdGpsKartesisch, QStringLiteral("GPS (rechtwinklige Koordinaten)")},
                       {kIdNachbarstreifen, QStringLiteral("Nachbarstreifen")},
                       {kIdErweitert, QStringLiteral("Erweitert")}});
}

TEST(AccessibleNames, ExtendedDialogFields) {
  OffscreenApplication();
  ExpectNamedControls(ErweitertForm(), {{kIdOrtsName, QStringLiteral("Ortsname")},
                                        {kIdLand, QStringLiteral("Land (optional)")},
                                        {kIdZeitzone, QStringLiteral("Zeitzone in Stunden (UT +)")},
                                        {kIdGeoFile, QStringLiteral("Datei Geograf.")},
                                        {kIdBesselA, QStringLiteral("Halbachse a in km")},
                                        {kIdBesselB, QStringLiteral("Halbachse b in km")},
                                        {kIdGo, QStringLiteral("Go!")}});
}

}  // namespace
}  // namespace vermatik
