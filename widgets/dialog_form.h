#pragma once

// Dialog forms as data: a table of controls in dialog units, turned into widgets by one
// builder. Dialog units become pixels by the Windows rule from the dialog font's metrics:
// 4 horizontal units are one average character width, 8 vertical units one character height.
//
// Texts are code page 1252 bytes with "&" before a mnemonic letter ("&&" for an ampersand).
// Write non-ASCII letters as escapes and end the escape with a string break, because a hex
// escape goes on while hex digits follow: "v  Gauss-&Kr\xFCger  v".

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

class QDialog;
class QFont;
class QWidget;

namespace vermatik {

inline constexpr int kNoId = -1;  // a control nobody addresses (most labels)
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

enum class ControlKind {
  kPushButton,
  kDefaultPushButton,  // the one Enter presses when the focus is on no other push button
  kEdit,               // single line, with a border
  kLabel,              // static text, top-aligned, shown as it is (no mnemonic)
  kGroupBox,           // a frame with a title, drawn beneath the other controls
  kMarkButton,         // radio-button look-alike: a click never changes its mark
  kCheckBox,           // a check box that marks itself on a click
};

// Flags of ControlSpec; combine with |.
enum ControlFlag : unsigned {
  kNoFlags = 0,
  kRightAligned = 1u << 0,  // edits and labels
  kCentred = 1u << 1,       // labels
  kReadOnly = 1u << 2,      // edits
  // Windows limits such an edit to its visible width. Kept as data only: a Qt line edit
  // always scrolls, which long file names need.
  kNoAutoScroll = 1u << 3,
};

struct ControlSpec {
  int id = kNoId;
  ControlKind kind = ControlKind::kLabel;
  std::string_view text;                    // initial text, 1252 bytes
  int x = 0, y = 0, width = 0, height = 0;  // dialog units
  unsigned flags = kNoFlags;
  // What a screen reader calls the control, 1252 bytes; empty: its text without the mnemonic
  // mark (what Qt takes by itself). Edit fields take theirs from the label beside them.
  std::string_view accessibleName = {};
  // For a label the program writes into: the longest text it gets, which the layout makes
  // room for (1252 bytes).
  std::string_view roomFor = {};
};

struct FontSpec {
  std::string_view family;  // empty: the application's font (the stand-in for the system font)
  // The size on a desktop of the usual font sizes; on one set larger it grows with the
  // desktop's (widgets/desktop_font.h). 0: the size the dialog inherits.
  int pointSize = 0;
  bool bold = false;
};

// The switches of one choice, which a screen reader hears as a group of that name (1252
// bytes).
struct SwitchPair {
  std::string_view name;
  std::array<int, 2> ids{kNoId, kNoId};
};

struct FormSpec {
  std::string_view caption;  // 1252 bytes
  // Top left of the window, relative to the parent's client area (to the primary screen
  // without a parent), and the client size; dialog units.
  int x = 0, y = 0, width = 0, height = 0;
  bool minimizeBox = false;  // a main window: Qt::Window with a minimise box; else a dialog
  FontSpec font;
  // Table order is the tab order of the controls that take the focus.
  std::span<const ControlSpec> controls;
  std::span<const SwitchPair> switchGroups = {};
};

// Pixels per average character and per character height of a font.
struct DialogBaseUnits {
  int charWidth = 1;
  int charHeight = 1;
};

// Average width as Windows computes it: the advance of "A..Za..z" divided by 52, rounded
// (half up); height = ascent + descent.
DialogBaseUnits BaseUnitsOf(const QFont& font);
// Dialog units to pixels, rounded to nearest (half away from zero), as MulDiv does.
int HorizontalPixels(int units, DialogBaseUnits base);
int VerticalPixels(int units, DialogBaseUnits base);
QRect ToPixels(int x, int y, int width, int height, DialogBaseUnits base);

// The widgets of a built form.
class FormControls {
 public:
  // The control with this id (the first one when several share it); nullptr when none.
  QWidget* Find(int id) const;
  // Every control, in table order.
  const std::vector<QWidget*>& InOrder() const { return inOrder_; }
  // What Enter means when no push button has the focus: the default push button's id, else 1.
  int DefaultId() const { return defaultId_; }
  DialogBaseUnits BaseUnits() const { return base_; }
  // The widgets of the switch groups, each with the two switches it holds.
  struct SwitchGroupWidgets {
    QWidget* group = nullptr;
    std::array<QWidget*, 2> switches{};
  };
  const std::vector<SwitchGroupWidgets>& SwitchGroups() const { return switchGroups_; }

 private:
  friend FormControls BuildForm(QDialog&, const FormSpec&, std::function<void(int)>);
  friend void Nest(QDialog&, const FormSpec&, FormControls&);
  std::unordered_map<int, QWidget*> byId_;
  std::vector<QWidget*> inOrder_;
  std::vector<SwitchGroupWidgets> switchGroups_;
  int defaultId_ = kIdOk;
  DialogBaseUnits base_;
};

// Builds the form's controls as children of dialog: font, caption, window flags (no maximise
// box), fixed size, position, controls with their geometry, texts and flags, the tab order.
// A control whose table rectangle lies inside a group box's is the group box's child, and the
// switches of a switch group are the children of a widget of their own that covers them, so a
// screen reader finds each control inside the frame or group that it is drawn in.
// The dialog units come from the font's metrics, enlarged where the font needs it so that
// every text fits its control and meets no other text and no frame line (widgets/
// form_drawing.h); a label is never lower than its font's line, so no text is cut at the
// bottom either.
// A click on a push button, mark button or check box calls onCommand with its id. Push buttons
// never take Enter by themselves (autoDefault off), so the dialog decides what Enter does.
FormControls BuildForm(QDialog& dialog, const FormSpec& form, std::function<void(int)> onCommand);

// The text of a control as UTF-16 (edit text, button text, label text, group box title), and
// setting it; other widgets have none.
QString ControlText(const QWidget* control);
void SetControlText(QWidget* control, const QString& text);

}  // namespace vermatik
