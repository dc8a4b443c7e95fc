#pragma once

// The extended dialog "Erweiterte Einstellungen", run modally from the main window's
// "Er&weitert". It works on the current position of the CoordinateState and keeps everything it
// changes there: it hands the position to the astronomy program Sternrad (its profile and the
// wm_OrtChanged signal), appends it to Sternrad's location file, copies a report to the
// clipboard, runs the batch conversion ("Go!") and takes over the Bessel axes ("&OK").
//
// Results of the modal run: 1 after "&OK" (when the axes are sound), 2 after "A&bbruch", Esc or
// the window's close button, 0 after the commands that end the dialog themselves (the clipboard
// and every refusal for want of valid data), kEndProgramResult (100) when the user chose to
// end the program after a hand-off; the main window then ends as "En&de" does.

#include <string>
#include <string_view>

#include "widgets/field_dialog.h"

namespace vermatik {

class ExtendedDialog : public FieldDialog {
  Q_OBJECT

 public:
  // commandLine is the program's command-line text: exactly "Close" makes the hand-off offer
  // to end the program. Sets OrtChangedMsg.
  ExtendedDialog(QWidget* parent, std::string commandLine);

  // The position, the time zone (derived from the longitude where the stored one is more than
  // 2.5 hours off, and kept in the state at once), name and country (unless the name is
  // "Standort"), the axes in km and the batch file names.
  void Display() override;
  // Each axis field that holds a number sets its axis (TakeOverAxes), also when the dialog
  // stays open; a resulting pair that makes no ellipsoid is not taken over and gets its box.
  // Closes only when both fields held numbers and the pair was taken over.
  bool MayClose() override;

  // Button "Ort in &Sternrad übertragen". A profile that cannot be written is named in a box,
  // and then no signal is sent and nothing is asked.
  void HandOffLocation();
  // Button "Go!": stores the file names (cut to 32) and both flags in [Vermatik] (a profile that
  // cannot be written is named on the console, and the run goes on), runs the batch conversion
  // and beeps. A read or write error in the run ends the program with the error number as its
  // exit status, after the run-time error report.
  void RunBatchFromDialog();

 protected:
  void Command(int id) override;

 private:
  // Field 109 as the single-precision time zone; a number beyond that range is bad input.
  float ReadTimeZone(bool& failed);

  std::string commandLine_;
};

// Runs the extended dialog modally over parent and returns its result.
int OpenExtendedDialog(QWidget* parent, std::string_view commandLine);

}  // namespace vermatik
