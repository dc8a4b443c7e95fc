// The program as `cmake --install` (and so the Debian package) lays it out: installed into a
// fresh prefix, it runs a batch conversion and finds its help document there.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_run.h"
#include "scratch_dir.h"

namespace vermatik {
namespace {

class InstallTest : public ScratchDirTest {};

// One test, as each install also rewrites the build directory's install manifest.
TEST_F(InstallTest, InstalledProgramConvertsAndFindsItsHelp) {
  const std::string prefix = std::filesystem::canonical(dir_).string() + "/prefix";
  const Finished install = RunWithoutDisplay(
      VERMATIK_CMAKE, {"--install", VERMATIK_BUILD_DIR, "--prefix", prefix}, dir_);
  ASSERT_EQ(install.status, 0) << install.out << install.err;

  for (const char* file :
       {"bin/vermatik", "share/vermatik/vermatik.html", "share/man/man1/vermatik.1",
        "bin/vermatik-convert", "share/man/man1/vermatik-convert.1",
        "share/applications/vermatik.desktop", "share/icons/hicolor/scalable/apps/vermatik.svg",
        "share/metainfo/de.zelvinor.vermatik.metainfo.xml", "share/doc/vermatik/copyright",
        "share/doc/vermatik/changelog"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix + "/" + file)) << file;
  }
  // The icon drawn for each panel size, a PNG of that size in the theme folder of its size.
  for (const int size : {16, 24, 32, 48}) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    const std::string png =
        ReadBytes(prefix + "/share/icons/hicolor/" + name + "/apps/vermatik.png");
    ASSERT_GE(png.size(), 24u) << name;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n") << name;
    EXPECT_EQ(png.substr(12, 4), "IHDR") << name;
    // Width and height follow the header's name, four bytes each, big-endian.
    const auto number = [&](std::size_t at) {
      unsigned value = 0;
      for (std::size_t i = at; i < at + 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(png[i]);
      }
      return value;
    };
    EXPECT_EQ(number(16), static_cast<unsigned>(size)) << name;
    EXPECT_EQ(number(20), static_cast<unsigned>(size)) << name;
  }
  const std::string entry = ReadBytes(prefix + "/share/applications/vermatik.desktop");
  EXPECT_NE(entry.find("\nExec=vermatik\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=vermatik\n"), std::string::npos) << entry;

  const std::string program = prefix + "/bin/vermatik";
  const std::string help = prefix + "/share/vermatik/vermatik.html";
  EXPECT_EQ(ReadBytes(help), ReadBytes(VERMATIK_SOURCE_DIR "/help/vermatik.html"));
  // The usage text names the document that "&Hilfe" opens.
  const Finished usage = RunWithoutDisplay(program, {"--help"}, dir_);
  EXPECT_EQ(usage.status, 0);
  EXPECT_NE(usage.out.find("Help (German): " + help + "\n"), std::string::npos) << usage.out;

  WriteBytes("Geo.dat", "50 7\r\n48 9\r\n");
  const Finished run = RunWithoutDisplay(program, {"FILECON"}, dir_);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string expectedData =
      "     Rechts        Hoch     \r\n"
      "     2571.6864     5540.7588\r\n"
      "     3500.0000     5317.8852\r\n";
  const std::string gauss = ReadBytes("Gauss.dat");
  ASSERT_GE(gauss.size(), expectedData.size());
  EXPECT_EQ(gauss.substr(gauss.size() - expectedData.size()), expectedData);
  EXPECT_NE(run.out.find("       48.0000        9.0000 >      3500.0000     5317.8852\n"),
            std::string::npos)
      << run.out;

  // The converter, installed beside it, finds PROJ's grid from there.
  const Finished converted =
      RunWithoutDisplay(prefix + "/bin/vermatik-convert",
                        {"-f", "geo", "-t", "gps", "--shift", "beta2007", "Geo.dat"}, dir_);
  EXPECT_EQ(converted.status, 0) << converted.err;
  EXPECT_EQ(converted.out, "49.99884306 6.99923869\n47.99907542 8.99898966\n");
}

}  // namespace
}  // namespace vermatik
