#pragma once

// The form VERMATIK of the main window: its control ids and its table of controls.

#include "widgets/dialog_form.h"

namespace vermatik {

// Control ids of the main window.
enum MainControl : int {
  kIdHilfe = 101,
  kIdEnde = 102,
  kIdLaengeGrad = 105,
  kIdLaengeMinuten = 106,
  kIdLaengeSekunden = 107,
  kIdLaengeDezimal = 108,
  kIdRechtswert = 109,
  kIdBreiteDezimal = 110,
  kIdHochwert = 111,
  kIdVonGradMinSek = 112,
  kIdVonDezimal = 113,
  kIdVonGaussKrueger = 114,
  kIdBreiteGrad = 115,
  kIdBreiteMinuten = 116,
  kIdBreiteSekunden = 117,
  kIdOst = 118,
  kIdWest = 119,
  kIdNord = 120,
  kIdSued = 121,
  kIdErweitert = 122,
  kIdNachbarstreifen = 123,
  kIdGpsKartesisch = 125,
  kIdVonKartesisch = 126,
  kIdGpsGeografisch = 127,
  kIdHoehe = 224,
  kIdX = 225,
  kIdY = 226,
  kIdZ = 227,
  kIdUtmZone = 330,
  // The frame "ETRS89 / UTM" beside the original form's controls, after them in the tab order.
  kIdUtmGruppe = 340,
  kIdUtmZoneFeld = 341,
  kIdOstwert = 342,
  kIdNordwert = 343,
  kIdVonUtm = 344,
  kIdBeta2007 = 345,
  kIdMgrs = 346,
};

// Caption "Koordinatenumwandlung", 367 x 225 dialog units at 14, 22 (the form's 241 units and
// the frame "ETRS89 / UTM" to their right), a main window with a minimise box, in DejaVu Sans
// Condensed 9 pt (larger on a desktop set larger); the controls in their tab order; the hemisphere
// switches in the groups "Länge" and "Breite".
const FormSpec& VermatikForm();

}  // namespace vermatik
