/*
 * Exercises IniRead and IniWrite on small profile files, comparing results byte for byte. A
 * typical write test lays down exact bytes with WriteBytes, calls IniWrite, and then checks three
 * things: the returned bool, the whole file through ReadBytes, and the number of directory
 * entries. The last check catches a temporary file left beside the profile. Relative names tie the
 * tests to the fixture, whose scratch directory has to be the working directory. The later tests
 * provoke failures through bad arguments, permissions and a file size limit, and expect the old
 * contents to survive.
 */
#include "files/ini_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/scratch_dir.h"
#include "tests/unprivileged.h"

namespace vermatik {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class IniFileTest : public ScratchDirTest {
 protected:
  // Names in the scratch directory other than the profile: temporary files left behind.
  static int Entries() {
    // The profile itself is counted, so a test with one file expects 1. Subdirectories count as
    // one entry each, because the iterator does not descend into them.
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(".")) ++count;
    return count;
  }
};

TEST_F(IniFileTest, ReadFollowsTheProfileServiceRules) {
  // Bytes above 127 are single-byte Windows-1252 letters, not UTF-8. The sharp s is written in
  // octal because a hex escape would swallow the hex digit "e" that follows it.
  const std::string profile =
      "Stray=before any section\r\n"
      "; a comment\r\n"
      "[Vermatik]\r\n"
      "  GeoFile  =  Geo.dat  \r\n"
      "geofile=second\r\n"
      "Quoted=\"  a b  \"\r\n"
      "Single='x'\r\n"
      "Unmatched=\"x\r\n"
      "Empty=\r\n"
      "Equals=a=b\r\n"
      "no equals sign here\r\n"
      ";Comment=hidden\r\n"
      "\r\n"
      "[ Other ]\r\n"
      "GeoFile=other\r\n"
      "[VERMATIK]\r\n"
      "GeoFile=duplicate section\r\n"
      "Later=from the second section\r\n"
      "[Umlaut\xE4]\r\n"
      "Stra\337e\xE9=1252\r\n"
      "[Broken\r\n"
      "Tail=no line end";
  WriteBytes("p.ini", profile);
  struct Case {
    const char* section;
    const char* key;
    // An empty optional means the key was not found, which differs from a key that is present with
    // nothing after its equals sign: "Empty" yields "".
    std::optional<std::string> value;
  };
  // Lookup takes the first match in file order across all sections of the same name. GeoFile
  // therefore gives "Geo.dat" and not "duplicate section", while Later, absent from the first
  // [Vermatik], is still found under [VERMATIK]. Only the first equals sign separates, so
  // "Equals=a=b" gives "a=b". A matched pair of quotes is removed after trimming, which is how "
  // a b  " keeps its inner blanks.
  const Case cases[] = {
      {"Vermatik", "GeoFile", "Geo.dat"},  // first of duplicates, blanks removed
      {"vermatik", "GEOFILE", "Geo.dat"},
      {" Vermatik ", " GeoFile ", "Geo.dat"},
      {"Vermatik", "Quoted", "  a b  "},
      {"Vermatik", "Single", "x"},
      {"Vermatik", "Unmatched", "\"x"},
      {"Vermatik", "Empty", ""},
      {"Vermatik", "Equals", "a=b"},
      {"Vermatik", "Later", "from the second section"},
      {"Vermatik", "Stray", std::nullopt},
      {"Vermatik", "no equals sign here", std::nullopt},
      {"Vermatik", ";Comment", std::nullopt},
      {"Other", "GeoFile", "other"},
      {"UMLAUT\xC4", "STRA\337E\xC9", "1252"},  // sharp s has no capital
      {"Umlaut\xE4", "Strasse\xE9", std::nullopt},
      {"Broken", "Tail", std::nullopt},  // "[Broken" is no header: Tail belongs to [Umlaut]
      {"Umlaut\xE4", "Tail", "no line end"},
      {"Missing", "GeoFile", std::nullopt},
      {"", "Stray", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IniRead("p.ini", c.section, c.key), c.value) << c.section << " / " << c.key;
  }
  EXPECT_EQ(IniRead("missing.ini", "Vermatik", "GeoFile"), std::nullopt);
}

// Every reader takes CR LF, LF and CR as a line end, and a UTF-8 byte-order mark does not hide
// the first section.
TEST_F(IniFileTest, ReadTakesEveryLineEndAndSkipsAByteOrderMark) {
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
      SCOPED_TRACE(testing::PrintToString(mark + end));
      // The doubled line end makes an empty line before the second header. In the CR variant these
      // are two adjacent CRs, which must count as two line ends.
      WriteBytes("p.ini", mark + "[Vermatik]" + end + "GeoFile=a.dat" + end + end + "[Ini]" + end +
                              "IniFile=x.ini" + end);
      EXPECT_EQ(IniRead("p.ini", "Vermatik", "GeoFile"), "a.dat");
      EXPECT_EQ(IniRead("p.ini", "Ini", "IniFile"), "x.ini");
      // IniFile must stay invisible from [Vermatik], which proves that the [Ini] header was
      // recognised as a line of its own.
      EXPECT_EQ(IniRead("p.ini", "Vermatik", "IniFile"), std::nullopt);
    }
  }
  // Only a mark at the very start is one; elsewhere its bytes are text.
  WriteBytes("p.ini", "[A]\r\n\xEF\xBB\xBFX=1\r\n");
  EXPECT_EQ(IniRead("p.ini", "A", "\xEF\xBB\xBFX"), "1");
}

// Several keys go in with one reading and one replacement: all of them or, when one cannot be
// written, none.
TEST_F(IniFileTest, SeveralKeysAreWrittenTogetherOrNotAtAll) {
  const std::string original =
      "[Astronomieprogramm Einstellungen]\r\nOrt.Name=Bonn\r\n"
      "Ort.Laenge=7.1\r\nOrt.Breite=50.7\r\nBasisZeitzone=1\r\n";
  WriteBytes("s.ini", original);
  // The first two entries are valid and come before the one with the line break, so a writer that
  // applied entries one at a time would leave "Berlin" in the file.
  const IniEntry refused[] = {{"Ort.Name", "Berlin"},
                              {"Ort.Laenge", "13.4"},
                              {"Ort.Breite", "two\r\nlines"},
                              {"BasisZeitzone", "2"}};
  EXPECT_FALSE(IniWrite("s.ini", "Astronomieprogramm Einstellungen", refused));
  EXPECT_EQ(ReadBytes("s.ini"), original);

  // Four keys exist and are replaced where they stand; "Neu" does not and goes after the last line
  // of the section.
  const IniEntry entries[] = {{"Ort.Name", "Berlin"},
                              {"Ort.Laenge", "13.4"},
                              {"Ort.Breite", "52.52"},
                              {"BasisZeitzone", "2"},
                              {"Neu", "x"}};
  EXPECT_TRUE(IniWrite("s.ini", "Astronomieprogramm Einstellungen", entries));
  EXPECT_EQ(ReadBytes("s.ini"),
            "[Astronomieprogramm Einstellungen]\r\nOrt.Name=Berlin\r\n"
            "Ort.Laenge=13.4\r\nOrt.Breite=52.52\r\nBasisZeitzone=2\r\n"
            "Neu=x\r\n");
  EXPECT_EQ(Entries(), 1);
}

TEST_F(IniFileTest, ReadCopesWithLfNulBytesAndLongLines) {
  const std::string longValue(200000, 'v');
  // The s suffix keeps the literal's full length; as a plain C string it would end at the first
  // NUL byte.
  WriteBytes("p.ini", "[A]\nKey=one\n\0junk\n\nNul=a\0b\nLong="s + longValue + "\n[B]\nKey=two");
  EXPECT_EQ(IniRead("p.ini", "A", "Key"), "one");
  EXPECT_EQ(IniRead("p.ini", "A", "Nul"), "a\0b"s);
  EXPECT_EQ(IniRead("p.ini", "A", "Long"), longValue);
  EXPECT_EQ(IniRead("p.ini", "B", "Key"), "two");
  fs::create_directory("dir.ini");
  EXPECT_EQ(IniRead("dir.ini", "A", "Key"), std::nullopt);
}

// Every byte of the file stays except the one changed or added line.
TEST_F(IniFileTest, WriteKeepsEveryOtherByte) {
  struct Case {
    const char* what;
    std::string before;
    const char* section;
    const char* key;
    std::string after;
  };
  // Contains a duplicate key, a line without an equals sign and two blank lines before the next
  // header, so a misplaced insertion or a tidied-up blank shows in the comparison.
  const std::string sternrad =
      "; Sternrad\r\n"
      "junk before sections\r\n"
      "[Astronomieprogramm Einstellungen]\r\n"
      "Ort.Name = Bonn  \r\n"
      "Ort.Name=Zweiter\r\n"
      "free text\r\n"
      "\r\n"
      "\r\n"
      "[Fenster]\r\n"
      "X=1\r\n";
  // An added line copies the line end of the file's first line, and CR LF is used when there is
  // none: in "mixed line ends" Z gets LF from "[A]\n" although its own section uses CR. If the
  // last line lacks an end, one is supplied before anything is appended, but a mere replacement
  // leaves it missing. A replacement keeps the text up to the value, so "Ort.Name = Bonn  "
  // becomes "Ort.Name = NEW" without the trailing blanks.
  const Case cases[] = {
      {"replace first of duplicates, keep its spelling", sternrad,
       "ASTRONOMIEPROGRAMM EINSTELLUNGEN", "ort.name",
       "; Sternrad\r\njunk before sections\r\n[Astronomieprogramm Einstellungen]\r\n"
       "Ort.Name = NEW\r\nOrt.Name=Zweiter\r\nfree text\r\n\r\n\r\n[Fenster]\r\nX=1\r\n"},
      {"new key after the last non-blank line", sternrad, "Astronomieprogramm Einstellungen",
       "Ort.Laenge",
       "; Sternrad\r\njunk before sections\r\n[Astronomieprogramm Einstellungen]\r\n"
       "Ort.Name = Bonn  \r\nOrt.Name=Zweiter\r\nfree text\r\nOrt.Laenge=NEW\r\n\r\n\r\n"
       "[Fenster]\r\nX=1\r\n"},
      {"new section at the end", sternrad, "Neu", "K", sternrad + "[Neu]\r\nK=NEW\r\n"},
      {"LF file", "[A]\nX=1\n\n[B]\nY=2\n", "A", "Z", "[A]\nX=1\nZ=NEW\n\n[B]\nY=2\n"},
      {"LF file, new section", "[A]\nX=1\n", "B", "Y", "[A]\nX=1\n[B]\nY=NEW\n"},
      {"no final line end, new section", "[A]\r\nX=1", "B", "Y", "[A]\r\nX=1\r\n[B]\r\nY=NEW\r\n"},
      {"no final line end, new key", "[A]\nX=1", "a", "Y", "[A]\nX=1\nY=NEW\n"},
      {"no final line end, replaced", "[A]\r\nX=1", "A", "X", "[A]\r\nX=NEW"},
      {"key of a duplicate section", "[A]\r\nX=1\r\n[a]\r\nY=2\r\n", "A", "Y",
       "[A]\r\nX=1\r\n[a]\r\nY=NEW\r\n"},
      {"new key in the first of duplicate sections", "[A]\r\nX=1\r\n[A]\r\nY=2\r\n", "A", "Z",
       "[A]\r\nX=1\r\nZ=NEW\r\n[A]\r\nY=2\r\n"},
      {"empty value replaced", "[A]\r\nX=\r\n", "A", "X", "[A]\r\nX=NEW\r\n"},
      {"NUL bytes and stray text kept", "\0x\r\n[A]\r\nX=\0\r\nno key\r\n"s, "A", "Y",
       "\0x\r\n[A]\r\nX=\0\r\nno key\r\nY=NEW\r\n"s},
      {"empty file", "", "A", "X", "[A]\r\nX=NEW\r\n"},
      {"CR file, new key", "[A]\rX=1\r\r[B]\rY=2\r", "A", "Z", "[A]\rX=1\rZ=NEW\r\r[B]\rY=2\r"},
      {"CR file, replaced", "[A]\rX=1\rY=2", "A", "X", "[A]\rX=NEW\rY=2"},
      {"mixed line ends", "[A]\nX=1\r\n[B]\rY=2\r", "B", "Z", "[A]\nX=1\r\n[B]\rY=2\rZ=NEW\n"},
      // A lone CR before an empty LF line would join the two into one CR LF.
      {"CR file, LF empty lines after", "[A]\rX=1\n\n\n", "A", "Z", "[A]\rX=1\nZ=NEW\r\n\n\n"},
      {"byte-order mark, existing key", "\xEF\xBB\xBF[A]\r\nX=1\r\n", "A", "X",
       "\xEF\xBB\xBF[A]\r\nX=NEW\r\n"},
      {"byte-order mark, new key", "\xEF\xBB\xBF[A]\r\nX=1\r\n", "a", "Y",
       "\xEF\xBB\xBF[A]\r\nX=1\r\nY=NEW\r\n"},
      {"byte-order mark alone", "\xEF\xBB\xBF", "A", "X", "\xEF\xBB\xBF[A]\r\nX=NEW\r\n"},
  };
  for (const Case& c : cases) {
    WriteBytes("p.ini", c.before);
    EXPECT_TRUE(IniWrite("p.ini", c.section, c.key, "NEW")) << c.what;
    EXPECT_EQ(ReadBytes("p.ini"), c.after) << c.what;
    // Reading back shows that reader and writer pick the same line where keys or sections are
    // duplicated.
    EXPECT_EQ(IniRead("p.ini", c.section, c.key), "NEW") << c.what;
    EXPECT_EQ(Entries(), 1) << c.what;
  }
}

TEST_F(IniFileTest, WriteCreatesANewFileWithCrLf) {
  EXPECT_TRUE(IniWrite("Neu.ini", "Vermatik", "GeoFile", "Geo.dat"));
  // The second write must find the section made by the first and add to it without repeating the
  // header.
  EXPECT_TRUE(IniWrite("Neu.ini", "Vermatik", "EchoOutput", "True"));
  EXPECT_EQ(ReadBytes("Neu.ini"), "[Vermatik]\r\nGeoFile=Geo.dat\r\nEchoOutput=True\r\n");
  // Paths are the file system's bytes, whatever they are: UTF-8 Cyrillic, or no UTF-8 at all.
  for (const std::string name : {"\xD0\x9F\xD1\x80\xD0\xBE.ini", "Pr\374f.ini"}) {
    EXPECT_TRUE(IniWrite(name, "A", "B", "C"));
    EXPECT_EQ(ReadBytes(name), "[A]\r\nB=C\r\n");
    EXPECT_EQ(IniRead(name, "A", "B"), "C");
  }
}

TEST_F(IniFileTest, WriteKeepsPermissions) {
  WriteBytes("p.ini", "[A]\r\nX=1\r\n");
  ASSERT_EQ(::chmod("p.ini", 0640), 0);
  EXPECT_TRUE(IniWrite("p.ini", "A", "X", "2"));
  struct stat info;
  ASSERT_EQ(::stat("p.ini", &info), 0);
  // The mask drops the file type bits and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_uid, ::getuid());
}

TEST_F(IniFileTest, WriteThroughSymbolicLinkKeepsTheLink) {
  fs::create_directory("real");
  WriteBytes("real/p.ini", "[A]\r\nX=1\r\n");
  fs::create_symlink("real/p.ini", "link.ini");
  // A chain of two links: replacing either name instead of the final target would turn that link
  // into a regular file and leave real/p.ini unchanged.
  fs::create_symlink("link.ini", "link2.ini");
  EXPECT_TRUE(IniWrite("link2.ini", "A", "X", "2"));
  EXPECT_TRUE(fs::is_symlink("link.ini"));
  EXPECT_TRUE(fs::is_symlink("link2.ini"));
  EXPECT_EQ(ReadBytes("real/p.ini"), "[A]\r\nX=2\r\n");

  // The link's target does not exist yet, so the write has to create it in real/ and not in place
  // of the link.
  fs::create_symlink("real/new.ini", "dangling.ini");
  EXPECT_TRUE(IniWrite("dangling.ini", "A", "X", "3"));
  EXPECT_TRUE(fs::is_symlink("dangling.ini"));
  EXPECT_EQ(ReadBytes("real/new.ini"), "[A]\r\nX=3\r\n");

  // A link to itself never resolves to a file, so there is nothing to write to.
  fs::create_symlink("loop.ini", "loop.ini");
  EXPECT_FALSE(IniWrite("loop.ini", "A", "X", "4"));
}

TEST_F(IniFileTest, RefusedWritesLeaveEverythingAsItWas) {
  const std::string original = "[A]\r\nX=1\r\n";
  WriteBytes("p.ini", original);
  // Each of these would not read back as written: a line break splits the value, "X=Y" would be
  // taken as key X, ";X" as a comment and "[X" could pass for a header.
  EXPECT_FALSE(IniWrite("p.ini", "A", "X", "two\r\nlines"));
  EXPECT_FALSE(IniWrite("p.ini", "A", "X=Y", "1"));
  EXPECT_FALSE(IniWrite("p.ini", "A", ";X", "1"));
  EXPECT_FALSE(IniWrite("p.ini", "A", "[X", "1"));
  EXPECT_FALSE(IniWrite("p.ini", "A", "  ", "1"));
  EXPECT_FALSE(IniWrite("p.ini", "", "X", "1"));
  EXPECT_FALSE(IniWrite("p.ini", "A\nB", "X", "1"));
  EXPECT_FALSE(IniWrite("", "A", "X", "1"));

  fs::create_directory("dir.ini");
  EXPECT_FALSE(IniWrite("dir.ini", "A", "X", "1"));
  EXPECT_TRUE(fs::is_empty("dir.ini"));
  // A parent that is a regular file defeats even root.
  EXPECT_FALSE(IniWrite("p.ini/x.ini", "A", "X", "1"));
  // Missing parent directories are not created.
  EXPECT_FALSE(IniWrite("missing/x.ini", "A", "X", "1"));
  EXPECT_EQ(ReadBytes("p.ini"), original);
  // Only p.ini and dir.ini remain.
  EXPECT_EQ(Entries(), 2);
}

// A file without any write bit is read-only for the program, root included: renaming over it
// would get round the mode.
TEST_F(IniFileTest, FileWithoutWriteBitsIsReadOnlyEvenForRoot) {
  const std::string original = "[A]\r\nX=1\r\n";
  for (const mode_t mode : {0444, 0400, 0000}) {
    WriteBytes("p.ini", original);
    ASSERT_EQ(::chmod("p.ini", mode), 0);
    EXPECT_FALSE(IniWrite("p.ini", "A", "X", "2")) << std::oct << mode;
    // With mode 0000 only root can read the file back, so other users skip the comparison.
    if (::geteuid() == 0 || mode != 0) {
      EXPECT_EQ(ReadBytes("p.ini"), original);
    }
    EXPECT_EQ(Entries(), 1);
    // Each round needs a fresh file, since an ordinary user could not open the read-only one for
    // writing.
    fs::remove("p.ini");
  }
}

TEST_F(IniFileTest, ReadOnlyFileOrDirectoryRefusesTheWrite) {
  // Root bypasses permission bits, so these refusals can only be observed without its privileges.
  RunUnprivileged(dir_, [] {
    const std::string original = "[A]\r\nX=1\r\n";
    WriteBytes("p.ini", original);
    ASSERT_EQ(::chmod("p.ini", 0444), 0);
    EXPECT_FALSE(IniWrite("p.ini", "A", "X", "2"));
    EXPECT_EQ(ReadBytes("p.ini"), original);

    fs::create_directory("locked");
    WriteBytes("locked/p.ini", original);
    // The profile inside stays writable, but a directory without write permission accepts no new
    // or renamed entries, so replacing the file fails.
    ASSERT_EQ(::chmod("locked", 0555), 0);
    EXPECT_FALSE(IniWrite("locked/p.ini", "A", "X", "2"));
    EXPECT_FALSE(IniWrite("locked/new.ini", "A", "X", "2"));
    EXPECT_EQ(ReadBytes("locked/p.ini"), original);
    // Write permission is restored so that the directory's contents can be deleted afterwards.
    ASSERT_EQ(::chmod("locked", 0755), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator("locked"), fs::directory_iterator()), 1);
  });
}

// A file size limit fails the write part way, as a full disk does.
TEST_F(IniFileTest, FailedWriteKeepsTheOldFileAndNoTemporary) {
  const std::string original = "[A]\r\nX=1\r\n";
  WriteBytes("p.ini", original);
  rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Exceeding the limit raises SIGXFSZ, which by default ends the process; when ignored, the write
  // call fails with an error instead.
  const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so the saved value can be restored without privileges. The
  // 10-byte original fits within 64 bytes, but the new contents with 1000 characters do not.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is held until limit and handler are restored, so that the test's own output is not
  // cut off by the limit.
  const bool written = IniWrite("p.ini", "A", "X", std::string(1000, 'z'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes("p.ini"), original);
  EXPECT_EQ(Entries(), 1);
}

}  // namespace
}  // namespace vermatik
