#pragma once

// The form ERWEITERT of the extended dialog: its control ids and its table of controls.

#include "widgets/dialog_form.h"

namespace vermatik {

// Control ids of the extended dialog.
enum ExtendedControl : int {
  kIdBesselA = 101,
  kIdBesselB = 102,
  kIdEllipsoidGruppe = 103,
  kIdOrtsName = 104,
  kIdLand = 105,
  kIdSternrad = 106,
  kIdOrtsdatei = 107,
  kIdUebergabeGruppe = 108,
  kIdZeitzone = 109,
  kIdZwischenablage = 110,
  kIdGeoFile = 111,
  kIdGaussFile = 112,
  kIdGo = 113,
  kIdFileConversionGruppe = 114,
  kIdPosition = 301,
};

// Caption "Erweiterte Einstellungen", 220 x 204 dialog units at 136, 39 of the main window, in
// the main window's DejaVu Sans Condensed 9 pt; no default button; the controls in their tab
// order.
const FormSpec& ErweitertForm();

}  // namespace vermatik
