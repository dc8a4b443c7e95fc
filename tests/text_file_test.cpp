/*
 * Runs text reading, writing and appending against real files and checks exact bytes and errno
 * values. A typical test puts bytes on disk with WriteBytes, makes an open, read, write or append
 * call, and compares the result with ReadBytes. File names are mostly relative and count on the
 * scratch directory being the current one. A writer opened on a plain file must be closed before
 * its text shows under the output's name, so the order of Close() and the checks matters
 * throughout.
 */
#include "files/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "files/file_names.h"
#include "files/text_append.h"
#include "tests/scratch_dir.h"

namespace vermatik {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

class TextFileTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    // The setting outlives a test, and the last test here turns it off, so it is set again each
    // time instead of relying on the order of the tests.
    SetUseLongNames(true);
  }
};

// The lines up to the end, the first one always. With skipWhiteSpace as the batch run reads
// them: white space skipped before each further line.
Lines ReadLines(TextReader& file, bool skipWhiteSpace) {
  Lines lines;
  std::string line;
  // The end is asked for only after a read, so an empty file still gives one empty line, and
  // "a\r\n" gives just "a" because nothing follows its line end. The white space skipped includes
  // line ends, which is why blank lines vanish in the batch reading, but an empty first line
  // stays.
  do {
    file.ReadLine(line);
    lines.push_back(line);
  } while (!(skipWhiteSpace ? file.SkipWhiteSpace() : file.AtEnd()));
  return lines;
}

TEST_F(TextFileTest, LineRules) {
  // A line keeps its first 255 bytes and the rest is dropped up to the line end: after 300 x the
  // next read gives "next", not the other 45 x.
  const std::string x255(255, 'x');
  struct Case {
    const char* what;
    std::string bytes;
    Lines lines;
    Lines batchLines;
  };
  // Only CR directly followed by LF counts as one line end, so in "a\n\rb" the LF ends "a" and the
  // CR ends an empty line. In the buffer case 65535 x put the CR at byte 65536 and the LF behind
  // the 64 KiB boundary, where the pair must still count once. Ctrl-Z is written in octal because
  // a hex escape would swallow a following letter such as b or c.
  const Case cases[] = {
      {"empty file", "", {""}, {""}},
      {"CR", "a\rb\r", {"a", "b"}, {"a", "b"}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
      {"no line end at the end", "a\r\nb", {"a", "b"}, {"a", "b"}},
      {"LF", "1\n2\n", {"1", "2"}, {"1", "2"}},
      {"LF before CR is two line ends", "a\n\rb", {"a", "", "b"}, {"a", "b"}},
      {"LF LF", "a\n\nb\n", {"a", "", "b"}, {"a", "b"}},
      {"all three mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}, {"a", "b"}},
      {"Ctrl-Z ends the file", "a\rb\032c\rd", {"a", "b"}, {"a", "b"}},
      {"Ctrl-Z first", "\032abc\r", {""}, {""}},
      {"Ctrl-Z after blanks", "a\r\n \t\032b", {"a", " \t"}, {"a"}},
      {"300 bytes", std::string(300, 'x') + "\r\nnext", {x255, "next"}, {x255, "next"}},
      {"CR LF across the read buffers",
       std::string(64 * 1024 - 1, 'x') + "\r\nb",
       {x255, "b"},
       {x255, "b"}},
      {"blank and empty lines",
       "a\r\n  \r\n\r\n\tb\r\n\r\n",
       {"a", "  ", "", "\tb", ""},
       {"a", "b"}},
      {"empty first line", "\r\n5 6\r\n", {"", "5 6"}, {"", "5 6"}},
      {"1252 bytes pass", "\xE4\xF6\xFC\xDF\r\n", {"\xE4\xF6\xFC\xDF"}, {"\xE4\xF6\xFC\xDF"}},
  };
  for (const Case& c : cases) {
    WriteBytes("in.dat", c.bytes);
    TextReader file;
    ASSERT_TRUE(OpenTextRead(file, "in.dat")) << c.what;
    EXPECT_EQ(ReadLines(file, false), c.lines) << c.what;
    std::string line;
    file.ReadLine(line);  // once ended, a file stays ended
    EXPECT_EQ(line, "") << c.what;
    EXPECT_TRUE(file.AtEnd()) << c.what;
    EXPECT_EQ(file.Error(), 0) << c.what;
    // Opening again on the same reader must clear the ended state and start from the first byte.
    ASSERT_TRUE(OpenTextRead(file, "in.dat")) << c.what;
    EXPECT_EQ(ReadLines(file, true), c.batchLines) << c.what;
  }
}

TEST_F(TextFileTest, OpenTextReadFailsForMissingFilesAndDirectories) {
  TextReader file;
  EXPECT_FALSE(OpenTextRead(file, "Geo.dat"));
  EXPECT_EQ(file.Error(), ENOENT);
  // Linux opens a directory for reading without complaint and fails only at the read, so the open
  // has to detect this case itself. The new error also replaces the ENOENT left by the first
  // attempt.
  fs::create_directory("Geo.dat");
  EXPECT_FALSE(OpenTextRead(file, "Geo.dat"));
  EXPECT_EQ(file.Error(), EISDIR);
  EXPECT_FALSE(file.IsOpen());
  // A reader with no open file counts as ended, so a loop that reads until the end stops.
  EXPECT_TRUE(file.AtEnd());
}

TEST_F(TextFileTest, WriterEndsLinesWithCrLfByteForByte) {
  TextWriter file;
  ASSERT_TRUE(OpenTextWrite(file, "out.dat", false));
  file.Write("     3456.1234");
  file.WriteLine("     5678.9012");
  file.WriteLine("");
  // Close() adds no line end of its own, so text from a last Write() stays unterminated. The ß is
  // in octal because "\xDFe" would be read as one escape.
  file.Write("Gr\xF6\337e");
  EXPECT_TRUE(file.Close());
  EXPECT_EQ(ReadBytes("out.dat"), "     3456.1234     5678.9012\r\n\r\nGr\xF6\337e");
}

TEST_F(TextFileTest, MillionsOfBytesRoundTrip) {
  constexpr int kLines = 200000;
  TextWriter out;
  ASSERT_TRUE(OpenTextWrite(out, "big.dat", false));
  for (int i = 0; i < kLines; ++i) out.WriteLine(std::to_string(i) + " 11.25");
  ASSERT_TRUE(out.Close());
  // The numbers 0 to 199999 have 10 + 180 + 2700 + 36000 + 450000 + 600000 = 1088890 digits, and
  // each line adds 8 bytes for " 11.25" and CR LF: 1088890 + 1600000 = 2688890.
  EXPECT_EQ(fs::file_size("big.dat"), 2688890u);

  TextReader in;
  ASSERT_TRUE(OpenTextRead(in, "big.dat"));
  std::string line;
  int count = 0;
  // Each line starts with a digit, so skipping white space between lines takes only the line end
  // and loses no text.
  do {
    in.ReadLine(line);
    ASSERT_EQ(line, std::to_string(count) + " 11.25");
    ++count;
  } while (!in.SkipWhiteSpace());
  EXPECT_EQ(count, kLines);
}

TEST_F(TextFileTest, OpenTextWriteMakesTheBackupAndEmptiesTheFile) {
  WriteBytes("Gauss.dat", "old content, longer than the new");
  WriteBytes("Gauss.bak", "older");
  TextWriter file;
  ASSERT_TRUE(OpenTextWrite(file, "Gauss.dat", true));
  file.WriteLine("new");
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(ReadBytes("Gauss.dat"), "new\r\n");
  EXPECT_EQ(ReadBytes("Gauss.bak"), "old content, longer than the new");

  // Without the backup flag the file is emptied even though nothing is written, and the backup
  // from the round before must not be touched.
  ASSERT_TRUE(OpenTextWrite(file, "Gauss.dat", false));
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(ReadBytes("Gauss.dat"), "");
  EXPECT_EQ(ReadBytes("Gauss.bak"), "old content, longer than the new");

  // With no old file there is nothing to keep, so asking for a backup is no error and creates
  // none.
  ASSERT_TRUE(OpenTextWrite(file, "New.dat", true));
  ASSERT_TRUE(file.Close());
  EXPECT_TRUE(fs::exists("New.dat"));
  EXPECT_FALSE(fs::exists("New.bak"));
}

// The new text takes the output's name only at Close(): until then, and after a Discard(), the
// old output and the old backup stay as they were, and no temporary file is left.
TEST_F(TextFileTest, NewOutputReplacesTheOldOnlyWhenClosed) {
  WriteBytes("Gauss.dat", "old output");
  WriteBytes("Gauss.bak", "older");
  TextWriter file;
  ASSERT_TRUE(OpenTextWrite(file, "Gauss.dat", true));
  file.WriteLine(std::string(100000, 'n'));
  // Flush() succeeds and the text has left the buffer, yet the output's name must still show the
  // old bytes.
  ASSERT_TRUE(file.Flush());
  EXPECT_EQ(ReadBytes("Gauss.dat"), "old output");
  file.Discard();
  EXPECT_EQ(ReadBytes("Gauss.dat"), "old output");
  EXPECT_EQ(ReadBytes("Gauss.bak"), "older");
  {
    // Opening here also shows that Discard() gave the directory free again; the open after this
    // block shows the same for the destructor.
    TextWriter dropped;  // never closed, as when the run stops by an exception
    ASSERT_TRUE(OpenTextWrite(dropped, "Gauss.dat", true));
    dropped.WriteLine("lost");
  }
  EXPECT_EQ(ReadBytes("Gauss.dat"), "old output");
  // The two entries are Gauss.dat and Gauss.bak; a temporary file left behind would make three.
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);

  ASSERT_TRUE(OpenTextWrite(file, "Gauss.dat", true));
  file.WriteLine("new");
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(ReadBytes("Gauss.dat"), "new\r\n");
  EXPECT_EQ(ReadBytes("Gauss.bak"), "old output");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
}

// A second output into the same directory while one is pending is refused: two runs at once
// would each turn the other's output into their backup.
TEST_F(TextFileTest, SecondOutputIntoTheDirectoryIsRefusedWhileOneIsPending) {
  WriteBytes("Gauss.dat", "old output");
  TextWriter first;
  ASSERT_TRUE(OpenTextWrite(first, "Gauss.dat", true));
  TextWriter second;
  EXPECT_FALSE(OpenTextWrite(second, "Gauss.dat", true));
  EXPECT_EQ(second.Error(), EBUSY);
  // The refusal goes by directory, not by name: Other.dat clashes with nothing and is refused all
  // the same.
  EXPECT_FALSE(OpenTextWrite(second, "Other.dat", true));
  fs::create_directory("sub");
  EXPECT_TRUE(OpenTextWrite(second, "sub/Other.dat", true));  // another directory
  EXPECT_TRUE(second.Close());
  // The refused attempts must not have disturbed the pending output, which still closes normally
  // and then lets the next one in.
  first.WriteLine("first");
  EXPECT_TRUE(first.Close());
  EXPECT_TRUE(OpenTextWrite(second, "Gauss.dat", true));
  second.Discard();
  EXPECT_EQ(ReadBytes("Gauss.dat"), "first\r\n");
  EXPECT_EQ(ReadBytes("Gauss.bak"), "old output");
}

// A link is never written through to a regular file, nor to nothing: the file elsewhere, the
// input behind the link and the directory stay as they were. A link to a device, and one into
// /proc (as /dev/stdout is), is written through; a regular file behind /proc is appended to.
TEST_F(TextFileTest, OutputThroughALinkOnlyToDevicesAndOwnDescriptors) {
  fs::create_directory("elsewhere");
  WriteBytes("elsewhere/precious.txt", "precious");
  WriteBytes("Geo.dat", "52 13\r\n");
  // The three targets are a regular file in another directory, a regular file beside the link, and
  // a name that does not exist. Following the last link would create a file elsewhere.
  const struct {
    const char* target;
  } refused[] = {{"elsewhere/precious.txt"}, {"Geo.dat"}, {"elsewhere/missing.txt"}};
  for (const auto& link : refused) {
    fs::create_symlink(link.target, "Gauss.dat");
    TextWriter file;
    EXPECT_FALSE(OpenTextWrite(file, "Gauss.dat", true)) << link.target;
    EXPECT_EQ(file.Error(), ELOOP) << link.target;
    EXPECT_TRUE(fs::is_symlink("Gauss.dat"));
    // Removes the link itself, not its target, so that the next round can create its own link
    // under the same name.
    fs::remove("Gauss.dat");
  }
  EXPECT_EQ(ReadBytes("elsewhere/precious.txt"), "precious");
  EXPECT_EQ(ReadBytes("Geo.dat"), "52 13\r\n");
  EXPECT_FALSE(fs::exists("elsewhere/missing.txt"));
  EXPECT_FALSE(fs::exists("Gauss.bak"));

  fs::create_symlink("/dev/null", "null.dat");
  TextWriter file;
  ASSERT_TRUE(OpenTextWrite(file, "null.dat", true));
  file.WriteLine("gone");
  EXPECT_TRUE(file.Close());
  // Replacing the name at Close(), as for a plain file, would have turned the link into a regular
  // file.
  EXPECT_TRUE(fs::is_symlink("null.dat"));

  WriteBytes("log.txt", "before\r\n");
  const int log = ::open("log.txt", O_WRONLY | O_APPEND);
  ASSERT_GE(log, 0);
  // The link names the descriptor by number, so log has to stay open until the writer is closed.
  // The bytes "before" survive only if the file is neither emptied nor replaced.
  fs::create_symlink("/proc/self/fd/" + std::to_string(log), "stdout.dat");
  ASSERT_TRUE(OpenTextWrite(file, "stdout.dat", true));
  file.WriteLine("after");
  EXPECT_TRUE(file.Close());
  ::close(log);
  EXPECT_EQ(ReadBytes("log.txt"), "before\r\nafter\r\n");
  EXPECT_FALSE(fs::exists("stdout.bak"));
}

TEST_F(TextFileTest, OpenTextWriteKeepsAFileWhoseBackupFails) {
  // Its own backup name: renaming cannot keep the old version, so nothing is emptied.
  WriteBytes("Gauss.bak", "precious");
  TextWriter file;
  EXPECT_FALSE(OpenTextWrite(file, "Gauss.bak", true));
  EXPECT_EQ(file.Error(), EEXIST);
  EXPECT_EQ(ReadBytes("Gauss.bak"), "precious");
  // Without the backup flag the caller asked for a plain overwrite.
  ASSERT_TRUE(OpenTextWrite(file, "Gauss.bak", false));
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(ReadBytes("Gauss.bak"), "");
}

TEST_F(TextFileTest, OpenTextWriteFailsWhereNothingCanBeCreated) {
  fs::create_directory("Gauss.dat");
  TextWriter file;
  EXPECT_FALSE(OpenTextWrite(file, "Gauss.dat", true));
  EXPECT_EQ(file.Error(), EISDIR);
  EXPECT_TRUE(fs::is_directory("Gauss.dat"));
  // A missing directory is reported and not created.
  EXPECT_FALSE(OpenTextWrite(file, "nowhere/Gauss.dat", true));
  EXPECT_EQ(file.Error(), ENOENT);
}

TEST_F(TextFileTest, OpenTextWriteOntoAPipeWritesWithoutReplacingIt) {
  ASSERT_EQ(::mkfifo("Gauss.dat", 0600), 0);
  std::string received;
  // Opening a pipe normally blocks until the other end is opened too, so the reader needs its own
  // thread.
  std::thread reader([&] { received = ReadBytes("Gauss.dat"); });
  TextWriter file;
  // The result is kept and checked after the join: an ASSERT returning here would destroy a
  // running std::thread, which ends the whole program.
  const bool opened = OpenTextWrite(file, "Gauss.dat", true);
  if (!opened) std::ofstream release("Gauss.dat");  // lets the reader finish
  file.WriteLine("through the pipe");
  const bool closed = file.Close();
  // The reader sees the end of its input only once the writing end is closed, so the join comes
  // after Close(). Before the join, received still belongs to the other thread.
  reader.join();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(closed);
  EXPECT_EQ(received, "through the pipe\r\n");
  EXPECT_TRUE(fs::is_fifo("Gauss.dat"));
  EXPECT_FALSE(fs::exists("Gauss.bak"));
}

TEST_F(TextFileTest, WriteErrorsAreReportedWhereTheyHappen) {
  TextWriter file;
  // On Linux each write to /dev/full fails with ENOSPC, which stands in for a full disk.
  ASSERT_TRUE(OpenTextWrite(file, "/dev/full", false));
  file.WriteLine("x");
  EXPECT_EQ(file.Error(), 0);  // still in the buffer
  EXPECT_FALSE(file.Flush());
  EXPECT_EQ(file.Error(), ENOSPC);
  // An error from an earlier flush is kept, so a caller that checks only Close() still learns of
  // it.
  EXPECT_FALSE(file.Close());
  EXPECT_EQ(file.Error(), ENOSPC);

  // A full buffer meets the error at the write itself.
  ASSERT_TRUE(OpenTextWrite(file, "/dev/full", false));
  const std::string line(200, 'y');
  // The bound of 1000 lines, 202000 bytes with their line ends, keeps the loop finite if no error
  // ever shows.
  for (int i = 0; i < 1000 && file.Error() == 0; ++i) file.WriteLine(line);
  EXPECT_EQ(file.Error(), ENOSPC);
  EXPECT_FALSE(file.Close());

  // Writing without an open file does not crash but records EBADF, and Close() then fails.
  TextWriter neverOpened;
  neverOpened.WriteLine("lost");
  EXPECT_EQ(neverOpened.Error(), EBADF);
  EXPECT_FALSE(neverOpened.Close());
}

TEST_F(TextFileTest, AppendCutsAtACtrlZInTheLastBlock) {
  const std::string far(200, 'b');
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  // Only the last 128 bytes are searched, and the cut is at the first mark found there, so "junk"
  // goes too. A mark with 127 bytes behind it is the first byte of that block and counts; with 128
  // behind it, it lies just outside and stays as text.
  const Case cases[] = {
      {"no mark", "one\r\n", "one\r\nnew\r\n"},
      {"mark at the end", "one\r\n\x1A", "one\r\nnew\r\n"},
      {"first mark of the block", "one\r\n\x1Ajunk\x1A", "one\r\nnew\r\n"},
      {"empty file", "", "new\r\n"},
      {"only the mark", "\x1A", "new\r\n"},
      {"mark further back", "a\x1A" + far, "a\x1A" + far + "new\r\n"},
      {"mark starting the last block", "\x1A" + std::string(127, 'c'), "new\r\n"},
      {"mark just before it", "\x1A" + std::string(128, 'c'),
       "\x1A" + std::string(128, 'c') + "new\r\n"},
  };
  for (const Case& c : cases) {
    WriteBytes("ORTE.DAT", c.before);
    // The file on disk is ORTE.DAT, so this also needs the name to be found in other case.
    ASSERT_TRUE(AppendTextLine("orte.dat", "new")) << c.what;
    EXPECT_EQ(ReadBytes("ORTE.DAT"), c.after) << c.what;
  }
}

TEST_F(TextFileTest, AppendNeverCreatesTheFile) {
  int error = 0;
  EXPECT_FALSE(AppendTextLine("ORTE.DAT", "new", &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(fs::exists("ORTE.DAT"));
  fs::create_directory("dir.dat");
  EXPECT_FALSE(AppendTextLine("dir.dat", "new", &error));
  EXPECT_EQ(error, EISDIR);
}

// A file size limit stops the append part way, as a full disk does: the file gets back its
// old length and bytes, the end-of-file mark that the line was to replace included.
TEST_F(TextFileTest, FailedAppendLeavesTheFileByteForByte) {
  const std::string record(55, 'r');
  // Both files would end at 102 + 57 = 159 bytes, the 57 being the record with CR LF; in the
  // second the line starts at the mark, offset 102. The limits are 102 + 16 = 118 and 123 + 16 =
  // 139, so neither append can finish.
  for (const std::string& before : {std::string(100, 'a') + "\r\n",
                                    std::string(100, 'a') + "\r\n\x1A" + std::string(20, 'z')}) {
    WriteBytes("ORTE.DAT", before);
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; when ignored, the write fails with EFBIG instead.
    const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again.
    rlimit small = saved;
    small.rlim_cur = before.size() + 16;  // 16 bytes of the record fit, as on the full disk
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int error = 0;
    // The result is only stored here, so that the limit and the signal handler are restored before
    // a check can print or fail.
    const bool appended = AppendTextLine("ORTE.DAT", record, &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(appended);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(ReadBytes("ORTE.DAT"), before);
  }
}

TEST_F(TextFileTest, A1252NameIsStoredAsUtf8AndFoundInOtherCase) {
  TextWriter out;
  ASSERT_TRUE(OpenTextWrite(out, "\xE4nderung.dat", true));  // "änderung.dat"
  out.WriteLine("52.5 13.4");
  ASSERT_TRUE(out.Close());
  // The name is given as the 1252 byte E4 but stands on disk as the UTF-8 bytes C3 A4.
  EXPECT_TRUE(fs::exists("\xC3\xA4nderung.dat"));

  TextReader in;
  ASSERT_TRUE(OpenTextRead(in, "\xC4NDERUNG.DAT"));
  std::string line;
  in.ReadLine(line);
  EXPECT_EQ(line, "52.5 13.4");

  // The same name that was just found must now fail, so the lookup depends on this setting.
  SetUseLongNames(false);
  EXPECT_FALSE(OpenTextRead(in, "\xC4NDERUNG.DAT"));
}

}  // namespace
}  // namespace vermatik
