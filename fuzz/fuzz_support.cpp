/*
 * Supplies the fuzz targets with typed values, a failure stop and files. The readers take their
 * bytes off the front of one shared view, so the order of a target's calls decides which byte
 * means what, and an input that runs short still yields values. The file helpers take full paths,
 * and the scratch directory is made on first use and kept for the life of the process.
 */
#include "fuzz/fuzz_support.h"

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vermatik::fuzz {

void CheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

std::uint8_t FuzzInput::Byte() {
  if (rest_.empty()) return 0;
  const auto byte = static_cast<std::uint8_t>(rest_.front());
  rest_.remove_prefix(1);
  return byte;
}

std::int32_t FuzzInput::Int32() {
  std::uint32_t bits = 0;
  // The first byte ends up highest: bytes 1 and 2 with nothing behind them give 0x01020000.
  for (int i = 0; i < 4; ++i) bits = bits << 8 | Byte();
  return static_cast<std::int32_t>(bits);
}

double FuzzInput::Double() {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = bits << 8 | Byte();
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double FuzzInput::Number(double range) {
  const std::uint8_t kind = Byte();
  const double raw = Double();
  // Both reads come before this choice, so either kind uses nine bytes. fmod keeps the sign: -100
  // with range 90 gives -10.
  if (kind >= 192 || !std::isfinite(raw)) return raw;
  return std::fmod(raw, range);
}

std::string FuzzInput::Text(std::size_t maxLength) {
  // A braced list is evaluated left to right, so the length byte is already gone when rest_.size()
  // is read, and remove_prefix stays within the view.
  const std::size_t length = std::min<std::size_t>({Byte(), maxLength, rest_.size()});
  std::string text(rest_.substr(0, length));
  rest_.remove_prefix(length);
  return text;
}

namespace {

std::string ParentOfScratch() {
  if (const char* dir = std::getenv("VERMATIK_FUZZ_TMP"); dir != nullptr && *dir != '\0') {
    return dir;
  }
  if (::access("/dev/shm", W_OK) == 0) return "/dev/shm";
  if (const char* dir = std::getenv("TMPDIR"); dir != nullptr && *dir != '\0') return dir;
  return "/tmp";
}

struct Scratch {
  std::string dir;
  Scratch() {
    std::string pattern = ParentOfScratch() + "/vermatik-fuzz-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place.
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    dir = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

}  // namespace

const std::string& ScratchDir() {
  static const Scratch scratch;
  return scratch.dir;
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails late still shows in the check.
  out.close();
  FUZZ_CHECK(out.good());
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t CountEntries(const std::string& dir) {
  DIR* handle = ::opendir(dir.c_str());
  FUZZ_CHECK(handle != nullptr);
  std::size_t count = 0;
  while (const dirent* entry = ::readdir(handle)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) ++count;
  }
  ::closedir(handle);
  return count;
}

}  // namespace vermatik::fuzz
