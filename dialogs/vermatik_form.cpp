/*
 * Holds the main window's layout as constant data: a table of controls, a short table that pairs
 * the hemisphere switches, and one function that joins both with caption, position and font.
 * Nothing is created or drawn here, and all callers of VermatikForm share the same unchanging
 * form. The order of the rows carries meaning, since it is the tab order, and the ids tie the rows
 * to the rest of the program. Texts are single-byte code page 1252, so umlauts stand as escapes;
 * "S\374d" is octal because a hexadecimal escape would take the following d as another digit.
 */
#include "dialogs/vermatik_form.h"

#include <array>

#include "dialogs/form_font.h"

namespace vermatik {
namespace {

using K = ControlKind;

// The resource's order, which is the tab order; labels and group boxes take no focus.
constexpr std::array kControls{
    ControlSpec{kIdLaengeGrad, K::kEdit, "", 14, 20, 21, 12, kNoFlags, "L\xE4nge Grad"},
    ControlSpec{kIdLaengeMinuten, K::kEdit, "", 45, 20, 21, 12, kNoFlags, "L\xE4nge Minuten"},
    ControlSpec{kIdLaengeSekunden, K::kEdit, "", 75, 20, 27, 12, kNoFlags, "L\xE4nge Sekunden"},
    ControlSpec{kIdOst, K::kMarkButton, "&Ost", 111, 17, 28, 9},
    ControlSpec{kIdWest, K::kMarkButton, "&West", 111, 26, 28, 9},
    ControlSpec{kIdBreiteGrad, K::kEdit, "", 14, 48, 21, 12, kNoFlags, "Breite Grad"},
    ControlSpec{kIdBreiteMinuten, K::kEdit, "", 45, 48, 21, 12, kNoFlags, "Breite Minuten"},
    ControlSpec{kIdBreiteSekunden, K::kEdit, "", 75, 48, 27, 12, kNoFlags, "Breite Sekunden"},
    ControlSpec{kIdNord, K::kMarkButton, "&Nord", 111, 46, 28, 9},
    ControlSpec{kIdSued, K::kMarkButton, "&S\374d", 111, 55, 28, 9},
    ControlSpec{kIdVonGradMinSek, K::kPushButton, "v  Gauss-&Kr\xFCger  v", 15, 64, 65, 14,
                kNoFlags, "Gauss-Kr\xFCger aus Grad, Minuten, Sekunden"},
    ControlSpec{kIdLaengeDezimal, K::kEdit, "", 145, 20, 80, 12, kRightAligned,
                "L\xE4nge in Grad dezimal"},
    ControlSpec{kIdBreiteDezimal, K::kEdit, "", 144, 47, 81, 12, kNoFlags,
                "Breite in Grad dezimal"},
    ControlSpec{kIdVonDezimal, K::kPushButton, "v  Gauss-K&r\xFCger  v", 156, 64, 68, 14, kNoFlags,
                "Gauss-Kr\xFCger aus Grad dezimal"},
    ControlSpec{kIdRechtswert, K::kEdit, "", 59, 108, 85, 12, kNoFlags, "Rechtswert in km"},
    ControlSpec{kIdHochwert, K::kEdit, "", 59, 126, 85, 12, kNoFlags, "Hochwert in km"},
    ControlSpec{kIdVonGaussKrueger, K::kPushButton, "^ &Geogr. Koord ^", 163, 124, 54, 14, kNoFlags,
                "Geografische Koordinaten aus Gauss-Kr\xFCger"},
    ControlSpec{kIdErweitert, K::kPushButton, "Er&weitert", 101, 205, 37, 14},
    ControlSpec{kIdHilfe, K::kPushButton, "&Hilfe!", 42, 205, 24, 14},
    ControlSpec{kIdEnde, K::kPushButton, "En&de", 174, 205, 24, 14},
    ControlSpec{103, K::kGroupBox, "Gauss-Kr\xFCger Koordinaten", 7, 92, 226, 53},
    ControlSpec{104, K::kGroupBox, "Geografische Besselsche Koordinaten", 7, 4, 226, 79},
    ControlSpec{kNoId, K::kLabel, "L\xE4nge", 105, 9, 37, 7, kCentred},
    ControlSpec{kNoId, K::kLabel, "Breite", 112, 38, 25, 8},
    ControlSpec{kNoId, K::kLabel, "Rechtswert", 17, 111, 38, 8},
    ControlSpec{kNoId, K::kLabel, "Hochwert", 17, 127, 34, 8},
    ControlSpec{kNoId, K::kLabel, "km", 148, 111, 11, 8},
    ControlSpec{kNoId, K::kLabel, "km", 148, 128, 16, 8},
    ControlSpec{kNoId, K::kLabel, "o", 37, 19, 5, 8, kNoFlags, "Grad"},
    ControlSpec{kNoId, K::kLabel, "o", 37, 46, 5, 8, kNoFlags, "Grad"},
    ControlSpec{kNoId, K::kLabel, "o", 226, 18, 5, 8, kNoFlags, "Grad"},
    ControlSpec{kNoId, K::kLabel, "o", 227, 45, 5, 8, kNoFlags, "Grad"},
    ControlSpec{kNoId, K::kLabel, "'", 67, 21, 5, 8, kNoFlags, "Minuten"},
    ControlSpec{kNoId, K::kLabel, "'", 67, 48, 5, 8, kNoFlags, "Minuten"},
    ControlSpec{kNoId, K::kLabel, "\"", 103, 20, 6, 8, kNoFlags, "Sekunden"},
    ControlSpec{kNoId, K::kLabel, "\"", 104, 48, 6, 8, kNoFlags, "Sekunden"},
    ControlSpec{kIdNachbarstreifen, K::kMarkButton, "N&achbarstreifen", 161, 109, 61, 12},
    ControlSpec{kNoId, K::kLabel, "X", 13, 183, 7, 8},
    ControlSpec{kNoId, K::kLabel, "Y", 81, 183, 7, 8},
    ControlSpec{kIdY, K::kEdit, "", 89, 182, 55, 12, kNoFlags, "Y in km"},
    ControlSpec{kNoId, K::kLabel, "Z", 153, 183, 7, 8},
    ControlSpec{kIdZ, K::kEdit, "", 161, 182, 55, 12, kNoFlags, "Z in km"},
    ControlSpec{kNoId, K::kLabel, "H\xF6he", 68, 168, 18, 8},
    ControlSpec{kIdHoehe, K::kEdit, "0", 89, 166, 55, 12, kNoFlags, "H\xF6he in m"},
    ControlSpec{kNoId, K::kLabel, "km", 218, 183, 13, 8},
    ControlSpec{kNoId, K::kLabel, "m", 147, 168, 11, 8},
    ControlSpec{kIdVonKartesisch, K::kPushButton, "^ G&eogr. Koord ^", 161, 165, 55, 14, kNoFlags,
                "Geografische Koordinaten aus rechtwinkligen"},
    ControlSpec{kIdGpsGeografisch, K::kMarkButton, "GPS-Koordina&ten", 88, 66, 64, 11},
    ControlSpec{124, K::kGroupBox, "Rechtwinklige Koordinaten", 7, 152, 226, 47},
    ControlSpec{kIdX, K::kEdit, "", 21, 182, 55, 12, kNoFlags, "X in km"},
    ControlSpec{kIdGpsKartesisch, K::kMarkButton, "G&PS", 13, 166, 28, 12, kNoFlags,
                "GPS (rechtwinklige Koordinaten)"},
    // The widest label the window shows: zone 60, band W.
    ControlSpec{kIdUtmZone, K::kLabel, "", 168, 99, 60, 8, kNoFlags, {}, "UTM-Zone 60 W"},
    // The frame "ETRS89 / UTM", right of the original form; the switch "BeTA2007" in the row of
    // "GPS-Koordina&ten", as both choose how a position goes between the datums.
    ControlSpec{kIdUtmZoneFeld, K::kEdit, "", 286, 18, 26, 12, kNoFlags, "UTM-Zone"},
    ControlSpec{kIdOstwert, K::kEdit, "", 286, 34, 58, 12, kNoFlags, "Ostwert in m"},
    ControlSpec{kIdNordwert, K::kEdit, "", 286, 50, 58, 12, kNoFlags, "Nordwert in m"},
    ControlSpec{kIdVonUtm, K::kPushButton, "<  Aus &UTM  <", 286, 84, 58, 14, kNoFlags,
                "Alle Koordinaten aus UTM"},
    ControlSpec{kIdBeta2007, K::kMarkButton, "&BeTA2007", 247, 66, 50, 11, kNoFlags,
                "BeTA2007-Gitter statt sieben Parameter"},
    ControlSpec{kIdMgrs, K::kEdit, "", 247, 118, 97, 12, kReadOnly, "UTMREF / MGRS (1 m)"},
    ControlSpec{kIdUtmGruppe, K::kGroupBox, "ETRS89 / UTM", 240, 4, 120, 141},
    ControlSpec{kNoId, K::kLabel, "Zone", 247, 20, 36, 8},
    ControlSpec{kNoId, K::kLabel, "Ostwert", 247, 36, 36, 8},
    ControlSpec{kNoId, K::kLabel, "m", 347, 36, 8, 8},
    ControlSpec{kNoId, K::kLabel, "Nordwert", 247, 52, 36, 8},
    ControlSpec{kNoId, K::kLabel, "m", 347, 52, 8, 8},
    ControlSpec{kNoId, K::kLabel, "UTMREF / MGRS", 247, 106, 80, 8},
};
// The array takes its length from the rows above, so adding or dropping a row stops the build here
// until the number is changed on purpose. The sum is 52 rows up to and including the label
// kIdUtmZone, plus 13 for the frame "ETRS89 / UTM", which makes 65. Only the count is checked, not
// the order: moving a row compiles and silently changes the tab order. That order is not the
// reading order on screen; kIdY, kIdZ and kIdHoehe, for example, come before kIdX. New rows are
// least disturbing at the end.
static_assert(kControls.size() == 65);

// The hemisphere switches, under the labels that stand above them.
constexpr std::array kSwitchGroups{
    SwitchPair{"L\xE4nge", {kIdOst, kIdWest}},
    SwitchPair{"Breite", {kIdNord, kIdSued}},
};

}  // namespace

// The size has to be kept in step with the table by hand, as nothing computes it from the rows.
// Across, the frame "ETRS89 / UTM" starts at 240 and is 120 wide, so it ends at 360, and the width
// of 367 leaves a margin of 7. Down, the bottom row of buttons starts at 205 and is 14 high, so it
// ends at 219 within the height of 225. The frame ends at 4 + 141 = 145, level with the
// Gauss-Krüger box at 92 + 53.
const FormSpec& VermatikForm() {
  static const FormSpec form{
      .caption = "Koordinatenumwandlung",
      .x = 14,
      .y = 22,
      .width = 367,
      .height = 225,
      .minimizeBox = true,
      .font = kFormFont,
      .controls = kControls,
      .switchGroups = kSwitchGroups,
  };
  // The reference stays valid until the program ends, because the form is built once, on the first
  // call, and both tables have static storage too.
  return form;
}

}  // namespace vermatik
