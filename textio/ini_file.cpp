#include "textio/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "textio/file_names.h"

namespace vermatik {
namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view TrimmedBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// The 1252 upper-casing rule of the profile service: a..z and 224..254 lose 32.
unsigned char UpperAnsi(unsigned char c) {
  return (c >= 97 && c <= 122) || (c >= 224 && c <= 254) ? static_cast<unsigned char>(c - 32) : c;
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAnsi(static_cast<unsigned char>(a[i])) != UpperAnsi(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

enum class LineKind { kOther, kSection, kKey };

// One line of the file as offsets into its bytes, so that untouched lines are copied exactly.
struct IniLine {
  std::size_t begin = 0;
  std::size_t end = 0;   // before the line end
  std::size_t next = 0;  // after the line end
  LineKind kind = LineKind::kOther;
  std::string_view name;       // section or key name, blanks removed
  std::size_t valueBegin = 0;  // key lines: the value's first byte after the blanks
  bool blank = false;
};

IniLine ParseLine(std::string_view content, std::size_t begin) {
  IniLine line;
  line.begin = begin;
  const std::size_t lf = content.find('\n', begin);
  line.next = lf == std::string_view::npos ? content.size() : lf + 1;
  line.end = lf == std::string_view::npos ? content.size() : lf;
  if (line.end > begin && content[line.end - 1] == '\r') --line.end;

  const std::string_view text = content.substr(begin, line.end - begin);
  const std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) {
    line.blank = true;
    return line;
  }
  if (text[start] == ';') return line;
  if (text[start] == '[') {
    const std::size_t close = text.rfind(']');
    if (close != std::string_view::npos && close > start) {
      line.kind = LineKind::kSection;
      line.name = TrimmedBlanks(text.substr(start + 1, close - start - 1));
    }
    return line;
  }
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return line;
  line.name = TrimmedBlanks(text.substr(0, equals));
  if (line.name.empty()) return line;
  line.kind = LineKind::kKey;
  const std::size_t value = text.find_first_not_of(kBlanks, equals + 1);
  line.valueBegin = begin + (value == std::string_view::npos ? text.size() : value);
  return line;
}

std::vector<IniLine> ParseLines(std::string_view content) {
  std::vector<IniLine> lines;
  for (std::size_t at = 0; at < content.size();) {
    lines.push_back(ParseLine(content, at));
    at = lines.back().next;
  }
  return lines;
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

struct Lookup {
  std::size_t keyLine = kNone;       // the first key of the name in a section of the name
  std::size_t firstSection = kNone;  // the header of the first section of the name
  std::size_t lastFilled = kNone;    // last non-blank line of that first section
};

Lookup Find(const std::vector<IniLine>& lines, std::string_view section, std::string_view key) {
  Lookup found;
  bool inSection = false;
  bool inFirst = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const IniLine& line = lines[i];
    if (line.kind == LineKind::kSection) {
      inSection = SameName(line.name, section);
      inFirst = inSection && found.firstSection == kNone;
      if (inFirst) found.firstSection = i;
    }
    if (inFirst && !line.blank) found.lastFilled = i;
    if (inSection && line.kind == LineKind::kKey && found.keyLine == kNone &&
        SameName(line.name, key)) {
      found.keyLine = i;
    }
  }
  return found;
}

std::string_view ValueOf(std::string_view content, const IniLine& line) {
  std::string_view value =
      TrimmedBlanks(content.substr(line.valueBegin, line.end - line.valueBegin));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// The line end of a new line: that of the file's first line, CR LF for a file without one.
std::string_view LineEndOf(std::string_view content) {
  const std::size_t lf = content.find('\n');
  if (lf == std::string_view::npos || (lf > 0 && content[lf - 1] == '\r')) return "\r\n";
  return "\n";
}

std::string WithKey(std::string_view content, std::string_view section, std::string_view key,
                    std::string_view value) {
  const std::vector<IniLine> lines = ParseLines(content);
  const Lookup found = Find(lines, section, key);
  if (found.keyLine != kNone) {
    const IniLine& line = lines[found.keyLine];
    std::string result(content.substr(0, line.valueBegin));
    result += value;
    result += content.substr(line.end);
    return result;
  }

  const std::string_view lineEnd = LineEndOf(content);
  std::string keyLine = std::string(key) + "=" + std::string(value) + std::string(lineEnd);
  std::size_t insertAt = content.size();
  if (found.firstSection != kNone) {
    insertAt = lines[found.lastFilled].next;
  } else {
    keyLine = "[" + std::string(section) + "]" + std::string(lineEnd) + keyLine;
  }
  std::string result(content.substr(0, insertAt));
  if (!result.empty() && result.back() != '\n') result += lineEnd;
  result += keyLine;
  result += content.substr(insertAt);
  return result;
}

bool Writable(std::string_view section, std::string_view key, std::string_view value) {
  constexpr std::string_view kBreaks = "\r\n";
  if (section.empty() || section.find_first_of(kBreaks) != std::string_view::npos) return false;
  if (key.empty() || key.find_first_of("\r\n=") != std::string_view::npos) return false;
  if (key.front() == ';' || key.front() == '[') return false;
  return value.find_first_of(kBreaks) == std::string_view::npos;
}

enum class ReadResult { kRead, kMissing, kFailed };

// Reads a regular file whole; pipes and devices are refused without blocking on them.
ReadResult ReadRegularFile(const std::string& path, std::string& content, struct stat& info) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
  ReadResult result = ReadResult::kFailed;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    content.clear();
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) break;
      if (got == 0) {
        result = ReadResult::kRead;
        break;
      }
      content.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fd);
  return result;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links of the last component, so the write lands in the file they name.
bool ResolveLinks(std::string& path) {
  constexpr int kMaxLinks = 40;  // the kernel's own limit for a path lookup
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t size = ::readlink(path.c_str(), target.data(), target.size());
    if (size < 0 || static_cast<std::size_t>(size) >= target.size()) return false;
    const std::string link(target.data(), static_cast<std::size_t>(size));
    if (link.empty()) return false;
    path = link.front() == '/' ? link : DirectoryOf(path) + "/" + link;
  }
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

// Opens a new file beside path; 0666 leaves a new profile's mode to the umask.
int CreateTemporary(const std::string& path, std::string& temporary) {
  const std::size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string prefix = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + "." +
                             base.substr(0, 100) + "." + std::to_string(::getpid()) + "-";
  static unsigned counter = 0;
  constexpr int kAttempts = 100;
  for (int i = 0; i < kAttempts; ++i) {
    temporary = prefix + std::to_string(++counter) + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void SyncDirectory(const std::string& path) {
  const int fd = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done either way; this only makes it survive a power cut sooner
  ::close(fd);
}

// Replaces the file's bytes so that it holds either the old or the new text, never a part.
bool ReplaceContent(const std::string& path, std::string_view bytes, const struct stat* old) {
  std::string temporary;
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, bytes);
  if (ok && old != nullptr) {
    // The owner can only be kept where the system allows it; the group often can.
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
      [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    }
    ok = ::fchmod(fd, old->st_mode & 07777) == 0;
  }
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncDirectory(path);
  return true;
}

}  // namespace

std::optional<std::string> IniRead(std::string_view path, std::string_view section,
                                   std::string_view key) {
  section = TrimmedBlanks(section);
  key = TrimmedBlanks(key);
  if (path.empty() || section.empty() || key.empty()) return std::nullopt;
  std::string content;
  struct stat info;
  if (ReadRegularFile(FileSystemName(path), content, info) != ReadResult::kRead) {
    return std::nullopt;
  }
  const std::vector<IniLine> lines = ParseLines(content);
  const Lookup found = Find(lines, section, key);
  if (found.keyLine == kNone) return std::nullopt;
  return std::string(ValueOf(content, lines[found.keyLine]));
}

bool IniWrite(std::string_view path, std::string_view section, std::string_view key,
              std::string_view value) {
  section = TrimmedBlanks(section);
  key = TrimmedBlanks(key);
  if (path.empty() || !Writable(section, key, value)) return false;
  std::string target = FileSystemName(path);
  if (!ResolveLinks(target)) return false;

  std::string content;
  struct stat info;
  switch (ReadRegularFile(target, content, info)) {
    case ReadResult::kFailed:
      return false;
    case ReadResult::kMissing:
      return ReplaceContent(target, WithKey("", section, key, value), nullptr);
    case ReadResult::kRead:
      break;
  }
  // Renaming would get round a read-only file; the profile service refuses to write one.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;
  return ReplaceContent(target, WithKey(content, section, key, value), &info);
}

}  // namespace vermatik
