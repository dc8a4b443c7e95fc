#pragma once

// The astronomy program Sternrad's profile file: the extended dialog's commands switch the one
// current profile to it for the length of one command and always back to "Vermatik.ini".

#include <string>
#include <string_view>

namespace vermatik {

struct CoordinateState;

// The section of Sternrad's profile that the hand-off writes and the location file is named in.
inline constexpr std::string_view kSternradSection = "Astronomieprogramm Einstellungen";

// Selects the file named by key "Sternrad.Ini" of [Vermatik] in this program's profile
// (default "Sternrad.Ini") for the scope's lifetime; its end selects "Vermatik.ini" again,
// on every path.
class SternradProfileScope {
 public:
  SternradProfileScope();
  ~SternradProfileScope();
  SternradProfileScope(const SternradProfileScope&) = delete;
  SternradProfileScope& operator=(const SternradProfileScope&) = delete;
};

// The name that stands for "no name" in Sternrad's profile.
inline constexpr std::string_view kStandort = "Standort";

// The box text for a Sternrad profile that is not where this program's profile says (path is
// the one looked at), cut to 255 characters.
std::string SternradMissingText(std::string_view path);

// The hand-off's four keys Ort.Name, Ort.Laenge, Ort.Breite and BasisZeitzone into the selected
// (Sternrad's) profile, with one write, so Sternrad finds either its old location or the new
// one, never a mix; the numbers with at most three decimals. False when it was not written.
bool WriteSternradLocation(const CoordinateState& state);

}  // namespace vermatik
