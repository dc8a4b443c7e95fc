#include "files/ntv2_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numbers>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vermatik {
namespace {

// The layout: an overview header and, per subgrid, a header of eleven 16-byte records (an
// 8-byte name, an 8-byte value), then one record per node: latitude shift, longitude shift
// (west positive) and their two accuracies, four floats, in seconds of arc.
constexpr std::size_t kRecord = 16;
constexpr std::size_t kHeader = 11 * kRecord;
constexpr std::size_t kNodeBytes = 4 * sizeof(float);
// Beyond this a file is not taken for a grid: the largest published grids are some tens of
// megabytes, and a bound keeps a huge or endless file from becoming an allocation failure.
constexpr std::uintmax_t kMostBytes = std::uintmax_t{1} << 30;

// As PROJ converts the header's seconds and the nodes' shifts.
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kSecond = (std::numbers::pi / 180.0) / 3600.0;

class Bytes {
 public:
  Bytes(std::string_view data, bool swap) : data_(data), swap_(swap) {}
  template <class T>
  T At(std::size_t offset) const {
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, data_.data() + offset, sizeof(T));
    if (swap_) {
      for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(raw[i], raw[sizeof(T) - 1 - i]);
    }
    T value;
    std::memcpy(&value, raw, sizeof(T));
    return value;
  }
  std::string_view Text(std::size_t offset, std::size_t size) const {
    return data_.substr(offset, size);
  }

 private:
  std::string_view data_;
  bool swap_;
};

std::optional<HorizontalGrid> Refuse(std::string& error, std::string reason) {
  error = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::optional<HorizontalGrid> ParseNtv2(std::string_view data, std::string& error) {
  if (data.size() < kHeader || data.substr(0, 8) != "NUM_OREC" || data.substr(48, 7) != "GS_TYPE") {
    return Refuse(error, "not an NTv2 grid file");
  }
  if (data.substr(56, 7) != "SECONDS") {
    return Refuse(error, "an NTv2 grid in other units than seconds (GS_TYPE SECONDS)");
  }
  // NUM_OREC is 11: its first byte tells the file's byte order.
  const bool fileLittle = static_cast<unsigned char>(data[8]) == 11;
  const Bytes bytes(data, fileLittle != (std::endian::native == std::endian::little));
  const std::uint32_t count = bytes.At<std::uint32_t>(8 + 2 * kRecord);  // NUM_FILE

  HorizontalGrid grid;
  std::map<std::string, int, std::less<>> byName;
  std::size_t at = kHeader;
  // Each subgrid consumes its header and nodes from a file of bounded size: at most `count`
  // passes, each checked against the bytes that are left.
  for (std::uint32_t n = 0; n < count; ++n) {
    if (data.size() - at < kHeader || bytes.Text(at, 8) != "SUB_NAME") {
      return Refuse(error, "an NTv2 grid file cut short or out of order");
    }
    HorizontalSubgrid s;
    const std::string name(bytes.Text(at + 8, 8));
    const std::string parent(bytes.Text(at + kRecord + 8, 8));
    const auto value = [&](int record) { return bytes.At<double>(at + record * kRecord + 8); };
    s.south = value(4) * kDegree / 3600.0;
    s.north = value(5) * kDegree / 3600.0;
    s.east = -value(6) * kDegree / 3600.0;
    s.west = -value(7) * kDegree / 3600.0;
    s.latStep = value(8) * kDegree / 3600.0;
    s.lonStep = value(9) * kDegree / 3600.0;
    const std::uint32_t nodes = bytes.At<std::uint32_t>(at + 10 * kRecord + 8);
    if (!(std::fabs(s.west) <= 4 * std::numbers::pi && std::fabs(s.east) <= 4 * std::numbers::pi &&
          std::fabs(s.north) <= std::numbers::pi + 1e-5 &&
          std::fabs(s.south) <= std::numbers::pi + 1e-5 && s.west < s.east && s.south < s.north &&
          s.lonStep > 1e-10 && s.latStep > 1e-10)) {
      return Refuse(error, "an NTv2 subgrid with an extent that does not hold together");
    }
    // Whole nodes, as PROJ counts them; the node count (32 bits) bounds both below 2^31.
    const double columns = std::floor(std::fabs((s.east - s.west) / s.lonStep + 0.5) + 1);
    const double rows = std::floor(std::fabs((s.north - s.south) / s.latStep + 0.5) + 1);
    at += kHeader;
    if (columns * rows != static_cast<double>(nodes) || columns < 2 || rows < 2 ||
        (data.size() - at) / kNodeBytes < nodes) {
      return Refuse(error, "an NTv2 subgrid whose node count does not match its extent");
    }
    s.columns = static_cast<int>(columns);
    s.rows = static_cast<int>(rows);
    s.latShift.resize(nodes);
    s.lonShift.resize(nodes);
    // Rows run northward, each from east to west; held here from west to east.
    for (int y = 0; y < s.rows; ++y) {
      for (int x = 0; x < s.columns; ++x) {
        const std::size_t from =
            at + (static_cast<std::size_t>(y) * s.columns + s.columns - 1 - x) * kNodeBytes;
        const std::size_t to = static_cast<std::size_t>(y) * s.columns + x;
        const float lat = bytes.At<float>(from);
        const float lon = bytes.At<float>(from + sizeof(float));
        if (!std::isfinite(lat) || !std::isfinite(lon)) {
          return Refuse(error, "an NTv2 grid with a shift that is not a finite number");
        }
        s.latShift[to] = static_cast<float>(lat * kSecond);
        s.lonShift[to] = -static_cast<float>(lon * kSecond);
      }
    }
    at += static_cast<std::size_t>(nodes) * kNodeBytes;
    const int index = static_cast<int>(grid.subgrids.size());
    if (const auto p = byName.find(parent); p != byName.end()) {
      grid.subgrids[static_cast<std::size_t>(p->second)].children.push_back(index);
    } else {
      grid.roots.push_back(index);
    }
    byName[name] = index;
    grid.subgrids.push_back(std::move(s));
  }
  if (grid.subgrids.empty()) return Refuse(error, "an NTv2 grid file without a subgrid");
  return grid;
}

std::optional<std::string> FindGridFile(std::string_view name) {
  const auto file = [&](const std::string& dir) -> std::optional<std::string> {
    if (dir.empty()) return std::nullopt;
    std::string path = dir + "/" + std::string(name);
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) return path;
    return std::nullopt;
  };
  // PROJ's user-writable directory comes first.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (dataHome != nullptr && *dataHome != '\0') {
    if (auto f = file(std::string(dataHome) + "/proj")) return f;
  } else if (home != nullptr && *home != '\0') {
    if (auto f = file(std::string(home) + "/.local/share/proj")) return f;
  }
  // PROJ_DATA (PROJ_LIB before PROJ 9.1) replaces the installed directory where it is set.
  const char* variable = std::getenv("PROJ_DATA");
  if (variable == nullptr) variable = std::getenv("PROJ_LIB");
  if (variable == nullptr) return file(VERMATIK_PROJ_DATA_DIR);
  const std::string_view dirs(variable);
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    if (auto f = file(std::string(dirs.substr(start, end - start)))) return f;
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<HorizontalGrid> ReadNtv2File(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Refuse(error, std::strerror(errno));
  struct stat status {};
  std::string data;
  int failure = 0;
  if (::fstat(fd, &status) != 0) {
    failure = errno;
  } else if (!S_ISREG(status.st_mode)) {
    failure = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
  } else if (static_cast<std::uintmax_t>(status.st_size) > kMostBytes) {
    ::close(fd);
    return Refuse(error, "larger than any NTv2 grid (1 GiB)");
  } else {
    data.resize(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    // Each pass reads at least one byte; a file that shrinks ends it early.
    while (got < data.size()) {
      const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failure = errno;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    data.resize(got);
  }
  ::close(fd);
  if (failure != 0) return Refuse(error, std::strerror(failure));
  return ParseNtv2(data, error);
}

}  // namespace vermatik
