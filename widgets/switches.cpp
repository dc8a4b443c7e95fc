/*
 * Gives mark buttons and switch groups their own accessible interfaces through a factory
 * registered with QAccessible. Both widget constructors see to the registration, so the factory is
 * in place before either widget can be asked for its interface. State, name and shortcut are read
 * from the live button at each query, and nothing is cached.
 */
#include "widgets/switches.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QStringList>

namespace vermatik {
namespace {

// Qt hears a radio button that is not auto-exclusive as a check box; a mark button is heard
// as what it shows.
class MarkButtonAccessible final : public QAccessibleWidget {
 public:
  explicit MarkButtonAccessible(MarkButton* button)
      : QAccessibleWidget(button, QAccessible::RadioButton) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = Button().isChecked();
    return state;
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      const QString name = widget()->accessibleName();
      return name.isEmpty() ? WithoutMnemonic(Button().text()) : name;
    }
    if (kind == QAccessible::Accelerator) {
      return QKeySequence::mnemonic(Button().text()).toString(QKeySequence::NativeText);
    }
    return QAccessibleWidget::text(kind);
  }

  QStringList actionNames() const override {
    return QStringList(toggleAction()) + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == toggleAction() || action == pressAction()) {
      Button().click();  // the command decides the mark, as for a mouse click
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  MarkButton& Button() const { return *static_cast<MarkButton*>(widget()); }

  // "&Ost" as "Ost", "A&&B" as "A&B".
  static QString WithoutMnemonic(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
      // Skips the ampersand and copies the character after it unexamined, so the second one in
      // "A&&B" survives. An ampersand at the very end has nothing after it and is kept.
      if (text[i] == u'&' && i + 1 < text.size()) ++i;
      plain += text[i];
    }
    return plain;
  }
};

QAccessibleInterface* SwitchInterface(const QString& className, QObject* object) {
  // The match on the exact class name is what makes the static_cast valid. Null for other classes
  // leaves them to the remaining factories and Qt's own.
  if (className == QLatin1String(MarkButton::staticMetaObject.className())) {
    return new MarkButtonAccessible(static_cast<MarkButton*>(object));
  }
  if (className == QLatin1String(SwitchGroup::staticMetaObject.className())) {
    return new QAccessibleWidget(static_cast<SwitchGroup*>(object), QAccessible::Grouping);
  }
  return nullptr;
}

void InstallSwitchInterfaces() {
  // The static's initialiser runs once, however many switches are built, so the factory is not
  // registered again for each.
  static const bool installed = [] {
    QAccessible::installFactory(&SwitchInterface);
    return true;
  }();
  (void)installed;
}

}  // namespace

MarkButton::MarkButton(const QString& text, QWidget* parent) : QRadioButton(text, parent) {
  InstallSwitchInterfaces();
  setAutoExclusive(false);
}

SwitchGroup::SwitchGroup(const QString& name, QWidget* parent) : QWidget(parent) {
  InstallSwitchInterfaces();
  setAccessibleName(name);
}

}  // namespace vermatik
