#pragma once

// The batch input file's lines by the plain rule, on bytes in memory: the oracle for the line
// reader and the batch run. A line ends at CR, at LF or at CR LF (one line end), a Ctrl-Z ends
// the file, at most 255 bytes of a line count, and after each line every byte of
// code 32 or lower is passed over; the first line is always there, even when empty.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "text/text.h"

namespace vermatik::fuzz {

struct BatchLine {
  std::string text;
  std::size_t number = 0;  // 1 + the line ends in front of it
};

inline std::vector<BatchLine> BatchLines(const std::string& bytes) {
  std::vector<BatchLine> lines;
  const std::size_t end = std::min(bytes.find('\x1A'), bytes.size());
  std::size_t at = 0;
  std::size_t returns = 0;
  for (;;) {
    const std::size_t stop = std::min(bytes.find_first_of("\r\n", at), end);
    lines.push_back({bytes.substr(at, std::min(stop - at, kMaxText)), returns + 1});
    at = stop;
    if (at < end) {
      ++returns;
      ++at;
      if (bytes[at - 1] == '\r' && at < end && bytes[at] == '\n') ++at;
    }
    while (at < end && static_cast<unsigned char>(bytes[at]) <= 32) {
      const bool lf = bytes[at] == '\n';
      if (bytes[at] == '\r' || (lf && !(at > 0 && bytes[at - 1] == '\r'))) ++returns;
      ++at;
    }
    if (at >= end) return lines;
  }
}

}  // namespace vermatik::fuzz
