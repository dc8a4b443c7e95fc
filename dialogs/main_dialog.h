#pragma once

// The main window "Koordinatenumwandlung". The user types a position in one of five forms
// (degrees/minutes/seconds, decimal degrees, Gauss-Krueger km, cartesian km, ETRS89 UTM m) and
// presses that form's arrow button; the command reads the fields, has the engine
// (engine/main_conversions.h) convert the position into every form on the Bessel datum, stores all
// of it in the one CoordinateState and calls Display, which writes every field back from the state.
// A value the engine refuses gets its box and the focus, and nothing changes. The window keeps
// nothing of its own: switch marks live in the controls, the rest in the state.

#include <functional>
#include <string_view>

#include "engine/main_conversions.h"
#include "widgets/field_dialog.h"

namespace vermatik {

// The end value of the extended dialog that ends the program, as "En&de" does.
inline constexpr int kEndProgramResult = 100;

class MainDialog : public FieldDialog {
  Q_OBJECT

 public:
  // Loads the settings and reads the command line (InitCoordinateState) before any widget
  // exists, then builds the form VERMATIK.
  explicit MainDialog(std::string_view commandLine);

  // The conversion commands of the five arrow buttons.
  void ConvertFromDms();
  void ConvertFromDecimal();
  void ConvertFromGaussKrueger();
  void ConvertFromCartesian();
  void ConvertFromUtm();

  // Shows the state in every field; before the first conversion only "&Ost" and "&Nord".
  void Display() override;
  // Releases the help file; the help system's answer decides.
  bool MayClose() override;

  // Ends the window, and so the program, at once: no MayClose, the help window stays.
  void End();

  // Runs the extended dialog modally and returns its end value; a result of
  // kEndProgramResult ends the program. Empty: "Er&weitert" does nothing.
  std::function<int(MainDialog&)> openExtended;

 protected:
  void Command(int id) override;

 private:
  // The fields a refusal of a conversion puts the focus in: those of the typed longitude and
  // latitude, and the first field of the conversion for what belongs to no field.
  struct ConversionFields {
    int laenge;
    int breite;
    int first;
  };

  void OpenExtended();
  // The switch "&BeTA2007": GpsShift for the run and in Vermatik.ini.
  void ToggleBeta2007();
  GeographicSwitches GeographicSwitchesMarked() const;
  // Stores and shows a completed conversion, or refuses the value the engine names.
  void Show(const Conversion& conversion, ConversionFields fields);
  static int FieldOf(ConversionError error, ConversionFields fields);
};

}  // namespace vermatik
