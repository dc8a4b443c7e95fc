// The screenshot tool makes the README's two pictures: it runs without a display, shows no
// box, and each picture has the size of the one in doc/ (a window laid out anew would not).
// tools/screenshots.sh makes them byte for byte as committed.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "program_run.h"
#include "scratch_dir.h"

namespace vermatik {
namespace {

struct PngSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const PngSize&) const = default;
};

// The size in a PNG's IHDR chunk; zero for anything that is no PNG.
PngSize SizeOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return {};
  }
  const auto word = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  return {word(16), word(20)};
}

class ScreenshotsTest : public ScratchDirTest {};

TEST_F(ScreenshotsTest, BothPicturesOfTheReadme) {
  const Finished run = RunWithoutDisplay(
      VERMATIK_SCREENSHOTS_EXE, {dir_}, dir_, false,
      {"QT_QPA_PLATFORM=offscreen", "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir_ + "/no-bus"});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* name : {"main_window.png", "extended_dialog.png"}) {
    SCOPED_TRACE(name);
    const PngSize made = SizeOf(dir_ + "/" + name);
    EXPECT_GT(made.width, 0u);
    EXPECT_EQ(made, SizeOf(std::string(VERMATIK_DOC_DIR) + "/" + name));
  }
}

}  // namespace
}  // namespace vermatik
