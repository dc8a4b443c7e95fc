#pragma once

// What the fuzz targets share: a check that aborts (libFuzzer then keeps the input as a crash),
// typed values taken from the fuzzed bytes, and a scratch directory in memory for the targets
// that need real files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#define FUZZ_CHECK(condition)         \
  ((condition) ? static_cast<void>(0) \
               : ::vermatik::fuzz::CheckFailed(#condition, __FILE__, __LINE__))

namespace vermatik::fuzz {

[[noreturn]] void CheckFailed(const char* condition, const char* file, int line);

// Takes values off the front of the fuzzed bytes; past the end every value is 0 or empty.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t Byte();
  bool Bool() { return (Byte() & 1) != 0; }
  std::int32_t Int32();
  // Any bit pattern: NaN, infinities, subnormals and -0 included.
  double Double();
  // Mostly a finite value within +-range (what a user could type), one time in four any bit
  // pattern.
  double Number(double range);
  // A text of at most maxLength bytes, its length given by the byte in front of it.
  std::string Text(std::size_t maxLength);
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// A directory of this process, made once in $VERMATIK_FUZZ_TMP (tools/fuzz.sh sets it), else in
// /dev/shm or $TMPDIR or /tmp, and removed at a normal exit. Names end without "/".
const std::string& ScratchDir();

void WriteFileBytes(const std::string& path, std::string_view bytes);
std::string ReadFileBytes(const std::string& path);
// The names in dir other than "." and "..".
std::size_t CountEntries(const std::string& dir);

}  // namespace vermatik::fuzz
