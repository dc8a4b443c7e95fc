#include "dialogs/location_broadcast.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include "dialogs/silent_bus.h"

namespace vermatik {
namespace {

// Windows hands out registered message numbers from here up.
constexpr std::uint16_t kFirstRegisteredMessage = 0xC000;
constexpr std::uint32_t kHashBits = 14;

// FNV-1a, 32 bits.
constexpr std::uint32_t kFnvOffset = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

// The bus has taken the signal once it answers a call sent after it; a stuck bus must not
// hold the window for long.
constexpr int kFlushTimeoutMs = 1000;

QString FromAscii(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::uint16_t RegisteredMessageNumber(std::string_view name) {
  std::uint32_t hash = kFnvOffset;
  for (const char c : name) {
    // Window message names compare without regard to the case of ASCII letters.
    const unsigned char byte = static_cast<unsigned char>(c);
    hash ^= (byte >= 'a' && byte <= 'z') ? byte - ('a' - 'A') : byte;
    hash *= kFnvPrime;
  }
  const std::uint32_t folded = hash ^ (hash >> kHashBits) ^ (hash >> (2 * kHashBits));
  return static_cast<std::uint16_t>(kFirstRegisteredMessage + (folded & ((1u << kHashBits) - 1)));
}

bool BroadcastOrtChanged() {
  if (!SessionBusUsable()) return false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  const QDBusMessage signal = QDBusMessage::createSignal(
      FromAscii(kBroadcastPath), FromAscii(kBroadcastInterface), FromAscii(kOrtChangedName));
  if (!bus.send(signal)) return false;
  // Messages leave a connection in order: the answer to this call means the signal is out.
  const QDBusMessage ping = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId"));
  return bus.call(ping, QDBus::Block, kFlushTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

}  // namespace vermatik
