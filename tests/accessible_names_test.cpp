// What a screen reader hears: every field and switch of both windows has a name of its own,
// the switches are radio buttons with their marks, and the frames and the hemisphere choices
// are groups holding their controls; read through Qt's accessibility interface as an assistive
// technology reads it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QString>

#include <map>
#include <set>
#include <string>
#include <vector>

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
                       {kIdErweitert, QStringLiteral("Erweitert")},
                       {kIdUtmZoneFeld, QStringLiteral("UTM-Zone")},
                       {kIdOstwert, QStringLiteral("Ostwert in m")},
                       {kIdNordwert, QStringLiteral("Nordwert in m")},
                       {kIdUtmGruppe, QStringLiteral("ETRS89 / UTM")}});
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

// The marks drawn after the angle fields are heard as what they mark, not as "o" or a quote.
TEST(AccessibleNames, AngleMarksSayWhatTheyMark) {
  OffscreenApplication();
  FieldDialog dialog(VermatikForm());
  std::map<QString, std::vector<QString>> heard;  // mark drawn: names heard
  for (QWidget* control : dialog.Controls().InOrder()) {
    const QString text = ControlText(control);
    if (text == u"o" || text == u"'" || text == u"\"")
      heard[text].push_back(AccessibleName(control));
  }
  EXPECT_EQ(heard[QStringLiteral("o")], std::vector<QString>(4, QStringLiteral("Grad")));
  EXPECT_EQ(heard[QStringLiteral("'")], std::vector<QString>(2, QStringLiteral("Minuten")));
  EXPECT_EQ(heard[QStringLiteral("\"")], std::vector<QString>(2, QStringLiteral("Sekunden")));
}

// The tree below node as a reader walks it, one line a node, indented by depth, without the
// static texts: "role: name". Each child names node as its parent, as a reader going up sees.
std::string Outline(QAccessibleInterface* node, int depth = 0) {
  const std::map<QAccessible::Role, std::string> kRoles = {
      {QAccessible::Dialog, "dialog"},     {QAccessible::Grouping, "group"},
      {QAccessible::RadioButton, "radio"}, {QAccessible::EditableText, "edit"},
      {QAccessible::PushButton, "button"},
  };
  const auto role = kRoles.find(node->role());
  std::string outline = std::string(2 * depth, ' ') +
                        (role != kRoles.end() ? role->second : std::to_string(node->role())) +
                        ": " + node->text(QAccessible::Name).toStdString() + "\n";
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    EXPECT_EQ(child->parent(), node) << child->text(QAccessible::Name).toStdString();
    if (child->role() != QAccessible::StaticText) outline += Outline(child, depth + 1);
  }
  return outline;
}

// Both windows' trees: frames and switch groups in the window's order, each holding the
// controls drawn inside it, in their tab order.
const struct {
  const FormSpec& (*form)();
  const char* outline;
} kTrees[] = {
    {&VermatikForm,
     "dialog: Koordinatenumwandlung\n"
     "  group: Geografische Besselsche Koordinaten\n"
     "    group: Länge\n"
     "      radio: Ost\n"
     "      radio: West\n"
     "    group: Breite\n"
     "      radio: Nord\n"
     "      radio: Süd\n"
     "    edit: Länge Grad\n"
     "    edit: Länge Minuten\n"
     "    edit: Länge Sekunden\n"
     "    edit: Breite Grad\n"
     "    edit: Breite Minuten\n"
     "    edit: Breite Sekunden\n"
     "    button: Gauss-Krüger aus Grad, Minuten, Sekunden\n"
     "    edit: Länge in Grad dezimal\n"
     "    edit: Breite in Grad dezimal\n"
     "    button: Gauss-Krüger aus Grad dezimal\n"
     "    radio: GPS-Koordinaten\n"
     "  group: ETRS89 / UTM\n"
     "    edit: UTM-Zone\n"
     "    edit: Ostwert in m\n"
     "    edit: Nordwert in m\n"
     "    button: Alle Koordinaten aus UTM\n"
     "    radio: BeTA2007-Gitter statt sieben Parameter\n"
     "    edit: UTMREF / MGRS (1 m)\n"
     "  group: Gauss-Krüger Koordinaten\n"
     "    edit: Rechtswert in km\n"
     "    edit: Hochwert in km\n"
     "    button: Geografische Koordinaten aus Gauss-Krüger\n"
     "    radio: Nachbarstreifen\n"
     "  group: Rechtwinklige Koordinaten\n"
     "    edit: Y in km\n"
     "    edit: Z in km\n"
     "    edit: Höhe in m\n"
     "    button: Geografische Koordinaten aus rechtwinkligen\n"
     "    edit: X in km\n"
     "    radio: GPS (rechtwinklige Koordinaten)\n"
     "  button: Erweitert\n"
     "  button: Hilfe!\n"
     "  button: Ende\n"},
    {&ErweitertForm,
     "dialog: Erweiterte Einstellungen\n"
     "  group: Übergabe des Orts\n"
     "    edit: Ortsname\n"
     "    edit: Land (optional)\n"
     "    button: Ort in Sternrad übertragen\n"
     "    button: Zu Ortsdatei hinzufügen\n"
     "    edit: Zeitzone in Stunden (UT +)\n"
     "    button: Zwischenablage\n"
     "  group: FileConversion\n"
     "    edit: Datei Geograf.\n"
     "    edit: Datei Gauss-Kr.\n"
     "    button: Go!\n"
     "  group: Größe des Besselschen Ellipsoids in km\n"
     "    edit: Halbachse a in km\n"
     "    edit: Halbachse b in km\n"
     "    button: OK\n"
     "  button: Abbruch\n"},
};

TEST(AccessibleTree, GroupsHoldTheirFields) {
  OffscreenApplication();
  for (const auto& tree : kTrees) {
    FieldDialog dialog(tree.form());
    EXPECT_EQ(Outline(QAccessible::queryAccessibleInterface(&dialog)), tree.outline);
  }
}

// The switches look like radio buttons and are heard as such, with the mark the program set.
TEST(AccessibleTree, SwitchesAreRadioButtonsWithTheirMark) {
  OffscreenApplication();
  FieldDialog dialog(VermatikForm());
  for (const int id : {kIdOst, kIdWest, kIdNord, kIdSued, kIdGpsGeografisch, kIdNachbarstreifen,
                       kIdGpsKartesisch, kIdBeta2007}) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(dialog.Item(id));
    ASSERT_NE(face, nullptr) << id;
    EXPECT_EQ(face->role(), QAccessible::RadioButton) << id;
    EXPECT_TRUE(face->state().checkable) << id;
    for (const bool on : {true, false}) {
      dialog.SetMark(id, on);
      EXPECT_EQ(face->state().checked, on) << id;
      // A reader's toggle is a click: the command decides, the mark stays as it was set.
      face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      EXPECT_EQ(dialog.IsMarked(id), on) << id;
    }
  }
}

}  // namespace
}  // namespace vermatik
