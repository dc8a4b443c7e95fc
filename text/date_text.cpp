#include "text/date_text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace vermatik {
namespace {

// Fields outside -99..999 are clamped so that "ddd.mmm.yy" bounds the text at 10 characters.
constexpr int kFieldMin = -99;
constexpr int kFieldMax = 999;

// Right-aligned in two characters, a leading blank written as "0"; wider values keep all
// their characters, as a width of 2 never cuts.
void AppendField(std::string& out, int value) {
  value = std::clamp(value, kFieldMin, kFieldMax);
  if (value >= 0 && value < 10) out += '0';
  out += std::to_string(value);
}

}  // namespace

std::string FormatDate(int year, int month, float day) {
  // A day held as 4.999999 counts as 5.
  const double shifted = static_cast<double>(day) + 0.00001;
  int dd = 0;  // NaN gives 0
  if (shifted >= kFieldMax) {
    dd = kFieldMax;
  } else if (shifted <= kFieldMin) {
    dd = kFieldMin;
  } else if (!std::isnan(shifted)) {
    dd = static_cast<int>(std::trunc(shifted));
  }
  const int yy = ((year % 100) + 100) % 100;  // years before 0 still give two digits

  std::string text;
  text.reserve(10);
  AppendField(text, dd);
  text += '.';
  AppendField(text, month);
  text += '.';
  AppendField(text, yy);
  return text;
}

std::string TodayText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return FormatDate(local.tm_year + 1900, local.tm_mon + 1, static_cast<float>(local.tm_mday));
}

}  // namespace vermatik
