#include "dialogs/silent_bus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

namespace vermatik {
namespace {

// Where a bus that was set aside points: a name that is no socket, so a connection fails at
// once (ECONNREFUSED) and every caller goes on without the bus.
constexpr const char* kNoBus = "unix:path=/dev/null";
constexpr const char* kSessionBus = "DBUS_SESSION_BUS_ADDRESS";

// An address value with its %xx escapes undone.
std::string Unescaped(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size()) {
      const std::string hex(value.substr(i + 1, 2));
      out += static_cast<char>(std::strtol(hex.c_str(), nullptr, 16));
      i += 2;
    } else {
      out += value[i];
    }
  }
  return out;
}

// The socket address of one "unix:path=..." or "unix:abstract=..." entry; nothing for others.
std::optional<std::string> UnixSocketOf(std::string_view entry, bool& abstract) {
  constexpr std::string_view kUnix = "unix:";
  if (!entry.starts_with(kUnix)) return std::nullopt;
  entry.remove_prefix(kUnix.size());
  while (!entry.empty()) {
    const std::size_t comma = entry.find(',');
    const std::string_view pair = entry.substr(0, comma);
    for (const std::string_view key : {"path=", "abstract="}) {
      if (pair.starts_with(key)) {
        abstract = key == "abstract=";
        return Unescaped(pair.substr(key.size()));
      }
    }
    if (comma == std::string_view::npos) break;
    entry.remove_prefix(comma + 1);
  }
  return std::nullopt;
}

enum class Answer { kAnswered, kSilent, kUnreachable };

// Connects and sends the opening of the authentication ("AUTH" without a mechanism, which
// every server answers with the mechanisms it offers).
Answer Ask(const std::string& name, bool abstract, std::chrono::milliseconds wait) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  if (name.empty() || name.size() + offset >= sizeof address.sun_path) return Answer::kUnreachable;
  std::memcpy(address.sun_path + offset, name.data(), name.size());
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                                  name.size() + (abstract ? 0 : 1));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Answer::kUnreachable;
  Answer answer = Answer::kUnreachable;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    constexpr char kQuestion[] = "\0AUTH\r\n";
    answer = Answer::kSilent;
    if (::send(fd, kQuestion, sizeof kQuestion - 1, MSG_NOSIGNAL) == sizeof kQuestion - 1) {
      pollfd reply{fd, POLLIN, 0};
      // Any byte, or the server closing the connection, is an answer: only silence waits.
      if (::poll(&reply, 1, static_cast<int>(wait.count())) > 0) answer = Answer::kAnswered;
    }
  } else if (errno == EAGAIN) {
    answer = Answer::kSilent;  // its queue of connections is full: nobody takes them
  }
  ::close(fd);
  return answer;
}

void SetAsideWhenSilent(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0' || !BusIsSilent(value, kBusAnswerWait)) return;
  std::fprintf(stderr,
               "vermatik: the D-Bus server at %s (%s) does not answer; going on without it\n",
               value, variable);
  ::setenv(variable, kNoBus, 1);
}

}  // namespace

bool BusIsSilent(const std::string& addresses, std::chrono::milliseconds wait) {
  std::string_view rest = addresses;
  // libdbus takes the first entry it can connect to: so is it asked here.
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    bool abstract = false;
    if (const auto name = UnixSocketOf(rest.substr(0, semicolon), abstract)) {
      const Answer answer = Ask(*name, abstract, wait);
      if (answer != Answer::kUnreachable) return answer == Answer::kSilent;
    } else if (!rest.substr(0, semicolon).empty()) {
      return false;  // another transport: libdbus takes it as it is
    }
    if (semicolon == std::string_view::npos) break;
    rest.remove_prefix(semicolon + 1);
  }
  return false;
}

void SetSilentBusesAside() {
  SetAsideWhenSilent(kSessionBus);
  SetAsideWhenSilent("AT_SPI_BUS_ADDRESS");
}

bool SessionBusUsable() {
  static bool asked = false;
  if (!asked) {
    asked = true;
    SetAsideWhenSilent(kSessionBus);
  }
  const char* value = std::getenv(kSessionBus);
  return value == nullptr || std::strcmp(value, kNoBus) != 0;
}

}  // namespace vermatik
