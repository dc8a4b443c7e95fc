#pragma once

// The astronomy program Sternrad's profile file: the extended dialog's commands switch the one
// current profile to it for the length of one command and always back to "Vermatik.ini".

#include <string_view>

namespace vermatik {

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

}  // namespace vermatik
