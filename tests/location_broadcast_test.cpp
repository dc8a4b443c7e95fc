#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/prctl.h>

#include <QAbstractButton>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "dialogs/erweitert_form.h"
#include "dialogs/extended_dialog.h"
#include "dialogs/location_broadcast.h"
#include "state/coordinate_state.h"
#include "tests/scratch_dir.h"
#include "tests/support/offscreen_app.h"
#include "tests/support/recording_message_ui.h"

namespace vermatik {
namespace {

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A session bus of the test's own, so nothing reaches the desktop's. It must be in place
// before the program's first use of the session bus, which decides for the whole process.
class PrivateSessionBus {
 public:
  PrivateSessionBus() {
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"),
                          QStringLiteral("--print-address=1"), QStringLiteral("--nofork"),
                          QStringLiteral("--nopidfile")});
    // The bus goes with the test, even when the test crashes.
    daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    daemon_.start();
    if (!daemon_.waitForStarted(5000)) return;
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    if (!address_.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
  }
  ~PrivateSessionBus() {
    daemon_.terminate();
    daemon_.waitForFinished(5000);
  }
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  const QString& Address() const { return address_; }

 private:
  QProcess daemon_;
  QString address_;
};

// Another program on the bus: in a thread of its own, so it looks into Sternrad's profile the
// moment the signal arrives, while the hand-off may still be going on.
class Receiver : public QObject {
  Q_OBJECT

 public:
  std::atomic<int> count{0};
  std::string profileWhenSignalled;  // the last one; read once the thread is done

 public slots:
  void Changed() {
    std::ifstream in("Sternrad.Ini", std::ios::binary);
    profileWhenSignalled.assign(std::istreambuf_iterator<char>(in), {});
    ++count;
  }
};

class Listener {
 public:
  explicit Listener(const QString& address)
      : bus_(QDBusConnection::connectToBus(address, QStringLiteral("listener"))) {
    receiver_.moveToThread(&thread_);
    thread_.start();
    connected = bus_.connect(QString(), Latin1(kBroadcastPath), Latin1(kBroadcastInterface),
                             Latin1(kOrtChangedName), &receiver_, SLOT(Changed()));
    // The bus has taken the match rule once it answers a call sent after it.
    bus_.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
  }
  ~Listener() {
    Stop();
    QDBusConnection::disconnectFromBus(QStringLiteral("listener"));
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  int Count() const { return receiver_.count; }
  // Waits for count signals, then a moment for any further one that must not come.
  void WaitFor(int count) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return Count() >= count; }, 5000));
    QTest::qWait(200);
  }
  // The profile as the last signal found it; ends the listening.
  const std::string& ProfileWhenSignalled() {
    Stop();
    return receiver_.profileWhenSignalled;
  }

  bool connected = false;

 private:
  void Stop() {
    thread_.quit();
    thread_.wait();
  }

  QDBusConnection bus_;
  QThread thread_;
  Receiver receiver_;
};

class LocationBroadcastTest : public ScratchDirTest {
 protected:
  static void SetUpTestSuite() { bus = new PrivateSessionBus; }
  static void TearDownTestSuite() {
    delete bus;
    bus = nullptr;
  }

  void SetUp() override {
    ASSERT_FALSE(bus->Address().isEmpty()) << "dbus-daemon did not start";
    ScratchDirTest::SetUp();
    OffscreenApplication();
    ResetCoordinateState();
    InitCoordinateState("");
    State().Laenge = 13.4;
    State().Breite = 52.52;
    State().Gueltig = true;
  }

  static void HandOff(const char* zone) {
    ExtendedDialog dialog(nullptr, "");
    dialog.show();
    qobject_cast<QLineEdit*>(dialog.Item(kIdOrtsName))->setText(QStringLiteral("Berlin"));
    qobject_cast<QLineEdit*>(dialog.Item(kIdZeitzone))->setText(QString::fromUtf8(zone));
    QTest::mouseClick(qobject_cast<QAbstractButton*>(dialog.Item(kIdSternrad)), Qt::LeftButton);
  }

  static PrivateSessionBus* bus;
  RecordingMessageUi ui;
};

PrivateSessionBus* LocationBroadcastTest::bus = nullptr;

TEST_F(LocationBroadcastTest, OneSignalAfterTheProfileLinesAreWritten) {
  WriteBytes("Sternrad.Ini", "[Astronomieprogramm Einstellungen]\r\n");
  Listener listener(bus->Address());
  ASSERT_TRUE(listener.connected);

  HandOff("x");  // refused: nothing written, nothing sent
  ASSERT_EQ(ui.boxes.size(), 1u);
  HandOff("1");
  listener.WaitFor(1);
  EXPECT_EQ(listener.Count(), 1);
  EXPECT_EQ(listener.ProfileWhenSignalled(),
            "[Astronomieprogramm Einstellungen]\r\nOrt.Name=Berlin\r\nOrt.Laenge=13.4\r\n"
            "Ort.Breite=52.52\r\nBasisZeitzone=1\r\n");
  EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(LocationBroadcastTest, EveryHandOffSendsOne) {
  WriteBytes("Sternrad.Ini", "");
  Listener listener(bus->Address());
  for (int i = 0; i < 3; ++i) HandOff("1");
  listener.WaitFor(3);
  EXPECT_EQ(listener.Count(), 3);
}

// Where there is no session bus nothing is sent and nothing is reported. The first use of the
// bus decides for the whole process, so this runs in a fresh one.
TEST(LocationBroadcastNoBus, NothingIsSentOrReported) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vermatik-no-bus", 1);
        OffscreenApplication();
        RecordingMessageUi ui;
        const bool sent = BroadcastOrtChanged();
        std::exit(!sent && ui.boxes.empty() && ui.beeps == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), ::testing::Not(::testing::ContainsRegex("[Dd][Bb][Uu][Ss]")));
}

}  // namespace
}  // namespace vermatik

#include "location_broadcast_test.moc"
