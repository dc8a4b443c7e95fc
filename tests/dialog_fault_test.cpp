// Faults behind the extended dialog's commands: a profile or a location file that cannot be
// written. The command says so (a box, or for "Go!" a console line before the run), leaves the
// file byte for byte as it was, and selects the program's own profile again.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/erweitert_form.h"
#include "dialogs/extended_dialog.h"
#include "files/console.h"
#include "files/profile.h"
#include "state/coordinate_state.h"
#include "tests/fault_dirs.h"
#include "tests/scratch_dir.h"
#include "tests/support/offscreen_app.h"
#include "tests/support/recording_console.h"
#include "tests/support/recording_message_ui.h"
#include "tests/unprivileged.h"
#include "text/messages.h"

namespace vermatik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSternrad =
    "[Astronomieprogramm Einstellungen]\r\nOrt.Name=Alt\r\nOrtsDatName=ORTE.DAT\r\n";
constexpr const char* kOrte = "Berlin, Deutschland              52.52N  13.40E MEZ    \r\n";

// A completed conversion, the settings in "Vermatik.ini" as given, the dialog open.
class DialogFaultTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=") + dir_.c_str() + "/no-bus");
    OffscreenApplication();
    ResetCoordinateState();
    SetConsole(&console);
  }
  void TearDown() override {
    dialog.reset();
    SetConsole(nullptr);
    ScratchDirTest::TearDown();
  }

  void Open(const std::string& settings, const std::string& commandLine = "") {
    WriteBytes("Vermatik.ini", settings);
    InitCoordinateState(commandLine);
    State().Laenge = 7.0;
    State().Breite = 50.0;
    State().Gueltig = true;
    dialog = std::make_unique<ExtendedDialog>(nullptr, commandLine);
    dialog->show();
  }
  void Type(int id, const char* text) const {
    qobject_cast<QLineEdit*>(dialog->Item(id))->setText(QString::fromUtf8(text));
  }
  void Click(int id) const {
    QTest::mouseClick(qobject_cast<QAbstractButton*>(dialog->Item(id)), Qt::LeftButton);
  }
  // The one box of a refused write naming path.
  void ExpectCannotWriteBox(const std::string& path) const {
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, std::string(kCannotWrite) + path);
    EXPECT_EQ(ui.boxes[0].caption, kErrorCaption);
    EXPECT_EQ(ProfilePath(), dir_ + "/Vermatik.ini");
    EXPECT_TRUE(dialog->isVisible());
  }

  RecordingMessageUi ui;
  RecordingConsole console;
  std::unique_ptr<ExtendedDialog> dialog;
};

// "Go!" whose profile lies in a read-only directory, or below a regular file: the console
// names the profile, the run goes on with the names typed, the profile stays as it was.
TEST_F(DialogFaultTest, GoWithAProfileThatCannotBeWrittenSaysSoAndStillConverts) {
  const std::string profile = "[Vermatik]\r\nGeoFile=Geo.dat\r\n";
  const ReadOnlyDirectory locked(dir_ + "/locked", {{"Vermatik.ini", profile}});
  ASSERT_TRUE(locked.Usable()) << "no read-only directory here";
  WriteBytes("cfg", "a file, not a directory\r\n");
  WriteBytes("Geo.dat", "50 7\r\n");
  for (const std::string redirect : {"locked/Vermatik.ini", "cfg/Vermatik.ini"}) {
    SCOPED_TRACE(redirect);
    fs::remove("Gauss.dat");
    RecordingConsole run;
    SetConsole(&run);
    ui.beeps = 0;
    Open("[Ini]\r\nIniFile=" + redirect + "\r\n");
    Type(kIdGaussFile, "Gauss.dat");
    Click(kIdGo);
    const std::string report = std::string(kCannotWrite) + dir_ + "/" + redirect + "\n";
    EXPECT_EQ(run.Text().substr(0, report.size()), report);
    EXPECT_NE(run.Text().find(" >      2571.6864     5540.7588\n"), std::string::npos);
    EXPECT_TRUE(fs::exists("Gauss.dat"));
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ui.beeps, 2);  // the run's own and the command's
    SetConsole(&console);
  }
  EXPECT_EQ(ReadBytes("locked/Vermatik.ini"), profile);
  EXPECT_EQ(EntriesOf(dir_ + "/locked"), std::vector<std::string>{"Vermatik.ini"});
  EXPECT_EQ(ReadBytes("cfg"), "a file, not a directory\r\n");
}

// The hand-off into a Sternrad.Ini in a read-only directory, one without any write bit (read-only
// for root too), or one that is a directory: the box names it, nothing is written, and with
// "Close" no question follows a hand-off that failed.
TEST_F(DialogFaultTest, HandOffThatCannotWriteSaysSoAndAsksNothing) {
  const ReadOnlyDirectory locked(dir_ + "/locked", {{"Sternrad.Ini", kSternrad}});
  ASSERT_TRUE(locked.Usable()) << "no read-only directory here";
  fs::create_directory("Stern.d");
  WriteBytes("ReadOnly.Ini", kSternrad);
  ASSERT_EQ(::chmod("ReadOnly.Ini", 0444), 0);
  for (const std::string sternrad : {"locked/Sternrad.Ini", "Stern.d", "ReadOnly.Ini"}) {
    SCOPED_TRACE(sternrad);
    ui.boxes.clear();
    Open("[Vermatik]\r\nSternrad.Ini=" + sternrad + "\r\n", "Close");
    Type(kIdOrtsName, "Bonn");
    Type(kIdZeitzone, "1");
    Click(kIdSternrad);
    ExpectCannotWriteBox(dir_ + "/" + sternrad);
  }
  EXPECT_EQ(ReadBytes("locked/Sternrad.Ini"), kSternrad);
  EXPECT_EQ(EntriesOf(dir_ + "/locked"), std::vector<std::string>{"Sternrad.Ini"});
  EXPECT_TRUE(fs::is_empty("Stern.d"));
  EXPECT_EQ(ReadBytes("ReadOnly.Ini"), kSternrad);
}

// A location file that exists but cannot be written: the box names it, the file stays.
TEST_F(DialogFaultTest, LocationFileThatCannotBeWrittenSaysSoAndStays) {
  const ReadOnlyDirectory locked(dir_ + "/locked", {{"ORTE.DAT", kOrte}});
  ASSERT_TRUE(locked.Usable()) << "no read-only directory here";
  WriteBytes("Sternrad.Ini",
             "[Astronomieprogramm Einstellungen]\r\nOrtsDatName=locked/ORTE.DAT\r\n");
  Open("");
  Type(kIdOrtsName, "Bonn");
  Type(kIdZeitzone, "1");
  Click(kIdOrtsdatei);
  ExpectCannotWriteBox("locked/ORTE.DAT");
  EXPECT_EQ(ReadBytes("locked/ORTE.DAT"), kOrte);
}

// A full disk that takes only the first 16 bytes of the record (the file ends 16 bytes before a
// page boundary of the tmpfs): the box names the file, and the file is byte for byte as it was,
// so the next append is not glued to half a record.
TEST_F(DialogFaultTest, LocationFileOnAFullDiskStaysWhole) {
  VERMATIK_OWN_MOUNTS();
  fs::create_directory("disk");
  const TmpfsMount disk(dir_ + "/disk", 64);
  VERMATIK_NEED_MOUNT(disk, "a tmpfs needs root or a user namespace");
  std::string orte;
  while (orte.size() + 57 <= 4096 - 16) orte += kOrte;
  orte += std::string(4096 - 16 - orte.size() - 2, ' ') + "\r\n";
  ASSERT_EQ(orte.size(), 4096u - 16);
  WriteBytes("disk/ORTE.DAT", orte);
  {
    std::ofstream filler("disk/filler", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size()) && filler.flush()) {
    }
  }
  WriteBytes("Sternrad.Ini", "[Astronomieprogramm Einstellungen]\r\nOrtsDatName=disk/ORTE.DAT\r\n");
  Open("");
  Type(kIdOrtsName, "Berlin");
  Type(kIdZeitzone, "1");
  Click(kIdOrtsdatei);
  ExpectCannotWriteBox("disk/ORTE.DAT");
  EXPECT_EQ(ReadBytes("disk/ORTE.DAT"), orte);
}

// A location file that is a link in a sticky world-writable directory takes the profiles'
// rule: another user's (uid 65534) link to root's own file is not followed (the box, the
// target as it was, its end-of-file mark in place); the directory owner's link is.
TEST_F(DialogFaultTest, LocationFileLinkOfAnotherUserIsNotFollowed) {
  VERMATIK_NEED_ROOT("only root can give a link to another user");
  const std::string victim = "export PATH\r\n\x1A";
  fs::create_directory("private");
  fs::create_directory("shared");
  ASSERT_EQ(::chmod("shared", 01777), 0);
  WriteBytes("Sternrad.Ini",
             "[Astronomieprogramm Einstellungen]\r\nOrtsDatName=shared/ORTE.DAT\r\n");
  for (const uid_t linkOwner : {kUnprivilegedUid, uid_t{0}}) {
    SCOPED_TRACE(linkOwner);
    const bool followed = linkOwner == 0;
    WriteBytes("private/.bashrc", victim);
    fs::create_symlink("../private/.bashrc", "shared/ORTE.DAT");
    ASSERT_EQ(::lchown("shared/ORTE.DAT", linkOwner, linkOwner), 0);
    ui.boxes.clear();
    Open("");
    Type(kIdOrtsName, "Bonn");
    Type(kIdZeitzone, "1");
    Click(kIdOrtsdatei);
    if (followed) {
      EXPECT_TRUE(ui.boxes.empty());
      EXPECT_NE(ReadBytes("private/.bashrc"), victim);
    } else {
      ExpectCannotWriteBox("shared/ORTE.DAT");
      EXPECT_EQ(ReadBytes("private/.bashrc"), victim);
    }
    EXPECT_TRUE(fs::is_symlink("shared/ORTE.DAT"));
    fs::remove("shared/ORTE.DAT");
  }
}

// A location file that is no regular file, here a FIFO that another program holds full, is
// refused with the box at once: nothing waits on it. (Should the command wait, the holder
// drains the FIFO after a while, and the record would go in without a box.)
TEST_F(DialogFaultTest, LocationFileThatIsAFifoIsRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo("ORTE.DAT", 0666), 0);
  const int held = ::open("ORTE.DAT", O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(held, 0);
  const std::string block(4096, 'x');
  while (::write(held, block.data(), block.size()) > 0) {
  }
  std::atomic<bool> answered = false;
  std::thread holder([&] {
    constexpr int kPatience = 1000;  // 10 s in steps of 10 ms
    for (int i = 0; i < kPatience && !answered; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    char drained[4096];
    while (::read(held, drained, sizeof drained) > 0) {
    }
  });
  WriteBytes("Sternrad.Ini", kSternrad);
  Open("");
  Type(kIdOrtsName, "Bonn");
  Type(kIdZeitzone, "1");
  Click(kIdOrtsdatei);
  answered = true;
  holder.join();
  ::close(held);
  ExpectCannotWriteBox("ORTE.DAT");
  EXPECT_TRUE(fs::is_fifo("ORTE.DAT"));
}

}  // namespace
}  // namespace vermatik
