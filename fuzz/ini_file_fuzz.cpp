// The profile service over any file bytes: read, write one key, read back. The write either
// leaves the file byte for byte as it was (and says so) or changes exactly the one key line
// (or adds it, with its section when missing); every other line stays byte for byte, every
// other key reads as before, no temporary file is left, and the typed real survives the trip.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "files/ini_file.h"
#include "files/profile.h"
#include "fuzz/fuzz_support.h"
#include "text/text.h"

namespace {

using namespace vermatik;

// CR ends a line, so it is no blank.
constexpr std::string_view kBlanks = " \t";

std::string Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return "";
  return std::string(s.substr(first, s.find_last_not_of(kBlanks) - first + 1));
}

// The value as a reader gets it back: blanks around it and one pair of matching quotes gone.
std::string AsRead(std::string_view value) {
  std::string v = Trimmed(value);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return v;
}

// Lines with their ends, as the profile service reads them: CR LF, LF and a lone CR each end one.
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find_first_of("\r\n", at);
    std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end != std::string::npos && bytes[end] == '\r' && next < bytes.size() &&
        bytes[next] == '\n') {
      ++next;
    }
    lines.push_back(bytes.substr(at, next - at));
    at = next;
  }
  return lines;
}

bool HasLineEnd(const std::string& line) {
  return !line.empty() && (line.back() == '\n' || line.back() == '\r');
}

// Section and key names that look like entries of the file, for reads and writes that hit.
std::vector<std::pair<std::string, std::string>> EntriesOf(const std::string& bytes) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::string section;
  for (const std::string& raw : SplitLines(bytes)) {
    const std::string line = Trimmed(raw.substr(0, raw.find_first_of("\r\n")));
    if (line.empty()) continue;
    if (line[0] == '[') {
      const std::size_t close = line.rfind(']');
      if (close != std::string::npos && close > 0) section = Trimmed(line.substr(1, close - 1));
    } else if (const std::size_t equals = line.find('='); equals != std::string::npos) {
      entries.emplace_back(section, Trimmed(line.substr(0, equals)));
    }
    if (entries.size() == 32) break;
  }
  return entries;
}

bool SameName(std::string_view a, std::string_view b) {
  const std::string upperA = UpperCaseAnsi(a);
  const std::string upperB = UpperCaseAnsi(b);
  return a.size() == b.size() && upperA == upperB;
}

bool Writable(const std::string& section, const std::string& key, const std::string& value) {
  const std::string s = Trimmed(section);
  const std::string k = Trimmed(key);
  const auto hasBreak = [](const std::string& t) { return t.find_first_of("\r\n") != t.npos; };
  return !s.empty() && !hasBreak(s) && !k.empty() && !hasBreak(k) && k.find('=') == k.npos &&
         k[0] != ';' && k[0] != '[' && !hasBreak(value);
}

// Old and new lines differ in one place only: the key line (same bytes up to its "="), a
// line end added to a last line that had none, and at most the new key and section lines.
void CheckOneChange(std::string before, std::string after) {
  // A byte-order mark is kept where it stands and belongs to no line.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (before.starts_with(kByteOrderMark)) {
    FUZZ_CHECK(after.starts_with(kByteOrderMark));
    before.erase(0, kByteOrderMark.size());
    after.erase(0, kByteOrderMark.size());
  }
  const std::vector<std::string> old = SplitLines(before);
  const std::vector<std::string> now = SplitLines(after);
  std::size_t prefix = 0;
  while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
         old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
    ++suffix;
  }
  const std::size_t removed = old.size() - prefix - suffix;
  const std::size_t added = now.size() - prefix - suffix;
  FUZZ_CHECK(removed <= 1);
  FUZZ_CHECK(added >= removed && added <= removed + 2);
  if (removed == 1) {
    const std::string& was = old[prefix];
    const std::string& is = now[prefix];
    const bool endAdded = !HasLineEnd(was) &&
                          (is == was + "\r\n" || is == was + "\n" || is == was + "\r");
    const std::size_t equals = was.find('=');
    const bool keyLine = equals != std::string::npos &&
                         is.compare(0, equals + 1, was, 0, equals + 1) == 0;
    FUZZ_CHECK(endAdded || keyLine);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::uint8_t mode = input.Byte();
  std::string section = input.Text(24);
  std::string key = input.Text(24);
  const std::string value = input.Text(64);
  const double real = input.Double();
  const auto decimals = static_cast<std::int16_t>(input.Int32());
  const std::string before(input.Rest());

  const auto entries = EntriesOf(before);
  if ((mode & 1) != 0 && !entries.empty()) {
    std::tie(section, key) = entries[(mode >> 1) % entries.size()];
  }

  const std::string dir = fuzz::ScratchDir();
  const std::string path = dir + "/Vermatik.ini";
  fuzz::WriteFileBytes(path, before);
  std::vector<std::optional<std::string>> oldValues;
  for (const auto& [s, k] : entries) oldValues.push_back(IniRead(path, s, k));

  const bool written = IniWrite(path, section, key, value);
  const std::string after = fuzz::ReadFileBytes(path);
  FUZZ_CHECK(fuzz::CountEntries(dir) == 1);
  FUZZ_CHECK(written == Writable(section, key, value));
  if (!written) {
    FUZZ_CHECK(after == before);
    return 0;
  }
  const std::optional<std::string> back = IniRead(path, section, key);
  FUZZ_CHECK(back.has_value() && *back == AsRead(value));
  CheckOneChange(before, after);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& [s, k] = entries[i];
    if (SameName(Trimmed(s), Trimmed(section)) && SameName(Trimmed(k), Trimmed(key))) continue;
    FUZZ_CHECK(IniRead(path, s, k) == oldValues[i]);
  }

  // The typed layer on the same file: a real comes back to its shown decimals.
  SetProfilePath(path);
  const double fallback = -12345.0;
  const bool realWritten = WriteProfileReal(section, key, real, decimals);
  FUZZ_CHECK(realWritten);
  FUZZ_CHECK(fuzz::CountEntries(dir) == 1);
  const double readBack = ReadProfileReal(section, key, fallback);
  if (std::isfinite(real) && std::fabs(real) < 1e200) {
    const int d = std::min(std::abs(static_cast<int>(decimals)), 18);
    FUZZ_CHECK(std::fabs(readBack - real) <=
               0.5 * std::pow(10.0, -d) * (1 + 1e-9) + std::fabs(real) * 1e-15);
  } else {
    FUZZ_CHECK(readBack == fallback || std::isfinite(readBack));
  }
  FUZZ_CHECK(ReadProfileString(section, key, "").size() <= 253);
  ReadProfileBool(section, key, true);
  return 0;
}
