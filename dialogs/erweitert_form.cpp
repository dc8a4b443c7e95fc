#include "dialogs/erweitert_form.h"

#include <array>

#include "dialogs/form_font.h"

namespace vermatik {
namespace {

using K = ControlKind;

// The resource's order, which is the tab order (so the time zone field comes after
// "A&bbruch"); labels and group boxes take no focus and stand last.
constexpr std::array kControls{
    ControlSpec{kIdOrtsName, K::kEdit, "", 79, 13, 127, 12, kNoFlags, "Ortsname"},
    ControlSpec{kIdLand, K::kEdit, "", 79, 29, 127, 12, kNoFlags, "Land (optional)"},
    ControlSpec{kIdSternrad, K::kPushButton, "Ort in &Sternrad \374bertragen", 20, 81, 95, 14},
    ControlSpec{kIdOrtsdatei, K::kPushButton, "Zu Ortsdatei &hinzuf\xFCgen", 121, 81, 82, 14},
    ControlSpec{kIdBesselA, K::kEdit, "", 25, 163, 80, 12, kNoFlags, "Halbachse a in km"},
    ControlSpec{kIdBesselB, K::kEdit, "", 25, 178, 80, 12, kNoFlags, "Halbachse b in km"},
    ControlSpec{kIdOk, K::kPushButton, "&OK", 130, 168, 32, 14},
    ControlSpec{kIdCancel, K::kPushButton, "A&bbruch", 176, 167, 34, 14},
    ControlSpec{kIdZeitzone, K::kEdit, "", 79, 45, 20, 12, kNoFlags, "Zeitzone in Stunden (UT +)"},
    ControlSpec{kIdZwischenablage, K::kPushButton, "&Zwischenablage", 20, 61, 56, 14},
    ControlSpec{kIdGeoFile, K::kEdit, "", 78, 113, 107, 12, kNoAutoScroll, "Datei Geograf."},
    ControlSpec{kIdGaussFile, K::kEdit, "", 78, 127, 107, 12, kNoAutoScroll, "Datei Gauss-Kr."},
    ControlSpec{kIdGo, K::kPushButton, "Go!", 189, 120, 17, 14},
    // Untitled, as the form draws it; a screen reader hears what the frame holds.
    ControlSpec{kIdUebergabeGruppe, K::kGroupBox, "", 9, 4, 202, 98, kNoFlags,
                "\334bergabe des Orts"},
    ControlSpec{kNoId, K::kLabel, "Ortsname", 21, 15, 35, 8},
    ControlSpec{kNoId, K::kLabel, "Land (optional)", 21, 31, 51, 8},
    ControlSpec{kNoId, K::kLabel, "Zeitzone    (UT + ", 21, 47, 55, 8},
    ControlSpec{kNoId, K::kLabel, "Stunden)", 103, 47, 40, 8},
    // Room for the widest position line, far west and south.
    ControlSpec{kIdPosition,
                K::kLabel,
                "",
                103,
                101,
                100,
                8,
                kNoFlags,
                {},
                "Lg -179.999\xB0   Br -89.999\xB0"},
    ControlSpec{kIdFileConversionGruppe, K::kGroupBox, "FileConversion", 9, 106, 202, 39},
    ControlSpec{kNoId, K::kLabel, "Datei Geograf.", 21, 115, 52, 8},
    ControlSpec{kNoId, K::kLabel, "Datei Gauss-Kr.", 21, 130, 54, 8},
    ControlSpec{kIdEllipsoidGruppe, K::kGroupBox, "Gr\xF6\337e des Besselschen Ellipsoids in km", 9,
                150, 159, 47},
    ControlSpec{kNoId, K::kLabel, "a", 15, 164, 9, 8},
    ControlSpec{kNoId, K::kLabel, "km", 107, 164, 16, 8},
    ControlSpec{kNoId, K::kLabel, "b", 15, 179, 7, 8},
    ControlSpec{kNoId, K::kLabel, "km", 107, 179, 16, 8},
};
// The array takes its size from the rows, so this count catches a row dropped or added by
// accident: a 28th row does not compile until the number changes too. Order and ids are not
// checked.
static_assert(kControls.size() == 27);

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid and
// repeated calls return the same object.
const FormSpec& ErweitertForm() {
  static const FormSpec form{
      .caption = "Erweiterte Einstellungen",
      .x = 136,
      .y = 39,
      .width = 220,
      .height = 204,
      .font = kFormFont,
      .controls = kControls,
  };
  return form;
}

}  // namespace vermatik
