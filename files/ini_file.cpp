#include "files/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <new>

#include "files/file_replace.h"
#include "files/link_rule.h"
#include "files/profile_lock.h"
#include "text/text.h"

namespace vermatik {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::string_view TrimmedBlanks(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperCaseAnsi(static_cast<unsigned char>(a[i])) !=
        UpperCaseAnsi(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// One line as offsets into the file's bytes, so that untouched lines are copied exactly.
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;   // before the line end
  std::size_t next = 0;  // after the line end
};

// The lines of a profile's bytes in order, each ending at CR LF, LF or CR. The next CR and the
// next LF are each searched once and remembered, so a pass costs two memchr() over the bytes
// whatever the line ends are.
class LineCursor {
 public:
  explicit LineCursor(std::string_view content)
      : content_(content), at_(content.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0) {}

  // Passes over blank lines (blanks and line ends only) up to the first character of the next
  // line that holds anything else, or to the end.
  void SkipBlankLines() {
    std::size_t lineStart = at_;
    for (std::size_t i = at_; i < content_.size(); ++i) {
      const char c = content_[i];
      if (c == '\r' || c == '\n') {
        lineStart = i + 1;
      } else if (c != ' ' && c != '\t') {
        break;
      }
    }
    at_ = lineStart;
  }

  bool Next(Line& line) {
    if (at_ >= content_.size()) return false;
    const std::size_t cr = NextOf('\r', cr_);
    const std::size_t lf = NextOf('\n', lf_);
    line.begin = at_;
    line.end = cr < lf ? cr : lf;
    line.next = line.end == content_.size() ? line.end : line.end + 1;
    if (cr + 1 == lf && lf < content_.size()) line.next = lf + 1;  // CR LF is one line end
    at_ = line.next;
    return true;
  }

 private:
  std::size_t NextOf(char c, std::size_t& known) {
    if (known == kNone || known < at_) {
      known = content_.find(c, at_);
      if (known == std::string_view::npos) known = content_.size();
    }
    return known;
  }

  std::string_view content_;
  std::size_t at_;
  std::size_t cr_ = kNone;
  std::size_t lf_ = kNone;
};

// What a look-up of one key in one section finds.
struct Lookup {
  Line keyLine;
  std::size_t valueBegin = kNone;   // kNone: the key is missing
  bool sectionFound = false;        // a section of the name exists
  std::size_t afterLastFilled = 0;  // end of the last non-blank line of the first such section
};

// Passes over the key lines of every section of the name in file order, calling
// onKey(name, lookup) for each until it returns true; the Lookup of that key, or of none with
// where a new key would go. Runs of blank lines are passed over in one step, so that a file of
// millions of them costs one scan of its bytes.
template <typename OnKey>
Lookup Scan(std::string_view content, std::string_view section, OnKey onKey) {
  Lookup found;
  bool inSection = false;
  bool inFirst = false;
  LineCursor lines(content);
  Line line;
  while (lines.SkipBlankLines(), lines.Next(line)) {
    const std::string_view text = content.substr(line.begin, line.end - line.begin);
    const std::size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) continue;  // blank
    if (text[start] == '[') {
      const std::size_t close = text.rfind(']');
      if (close != std::string_view::npos && close > start) {
        inSection = SameName(TrimmedBlanks(text.substr(start + 1, close - start - 1)), section);
        inFirst = inSection && !found.sectionFound;
        found.sectionFound = found.sectionFound || inSection;
      }
    }
    if (inFirst) found.afterLastFilled = line.next;
    if (!inSection || text[start] == ';' || text[start] == '[') continue;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view name = TrimmedBlanks(text.substr(0, equals));
    if (name.empty()) continue;
    const std::size_t value = text.find_first_not_of(kBlanks, equals + 1);
    Lookup key = found;
    key.keyLine = line;
    key.valueBegin = line.begin + (value == std::string_view::npos ? text.size() : value);
    // The first key of the name wins; where the next key would go no longer matters.
    if (onKey(name, key)) return key;
  }
  return found;
}

Lookup Find(std::string_view content, std::string_view section, std::string_view key) {
  return Scan(content, section,
              [key](std::string_view name, const Lookup&) { return SameName(name, key); });
}

std::string UpperCased(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(UpperCaseAnsi(static_cast<unsigned char>(c)));
  return upper;
}

std::string_view ValueOf(std::string_view content, const Lookup& found) {
  std::string_view value =
      TrimmedBlanks(content.substr(found.valueBegin, found.keyLine.end - found.valueBegin));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// The line end of a new line: that of the file's first line, CR LF for a file without one.
std::string_view LineEndOf(std::string_view content) {
  LineCursor lines(content);
  Line first;
  if (!lines.Next(first) || first.end == content.size()) return "\r\n";
  return content.substr(first.end, first.next - first.end);
}

std::string WithKey(std::string_view content, std::string_view section, std::string_view key,
                    std::string_view value) {
  const Lookup found = Find(content, section, key);
  // One allocation of the final size: a large profile is held twice at most, never three times.
  constexpr std::size_t kSyntax = 8;  // brackets, "=" and two line ends
  std::string result;
  result.reserve(content.size() + section.size() + key.size() + value.size() + kSyntax);
  if (found.valueBegin != kNone) {
    result = content.substr(0, found.valueBegin);
    result += value;
    result += content.substr(found.keyLine.end);
    return result;
  }

  const std::string_view lineEnd = LineEndOf(content);
  std::size_t insertAt = found.sectionFound ? found.afterLastFilled : content.size();
  // A lone CR before a line that starts with LF would make one CR LF of the two line ends and
  // swallow that line.
  const bool beforeLf = insertAt < content.size() && content[insertAt] == '\n';
  const std::string keyEnd = lineEnd == "\r" && beforeLf ? "\r\n" : std::string(lineEnd);
  std::string keyLine = std::string(key) + "=" + std::string(value) + keyEnd;
  if (!found.sectionFound) {
    keyLine = "[" + std::string(section) + "]" + std::string(lineEnd) + keyLine;
  }
  result = content.substr(0, insertAt);
  const bool ended = result.empty() || result.back() == '\n' || result.back() == '\r' ||
                     result == kByteOrderMark;
  if (!ended) result += lineEnd;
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

// The largest profile that is read: a sparse file of terabytes would otherwise take all the
// memory there is, or take minutes to read. A larger one reads as an unreadable one does (every
// key missing), and no write goes into it. Well above the largest profile the benchmarks use.
constexpr off_t kMaxProfileBytes = off_t{256} << 20;

// Reads the rest of a regular file from its start; false when a read fails, the file is (or
// grows) beyond the largest profile, or its bytes find no memory.
bool ReadWhole(int fd, const struct stat& info, std::string& content) {
  content.clear();
  if (info.st_size > kMaxProfileBytes) return false;
  try {
    content.reserve(static_cast<std::size_t>(info.st_size));  // one allocation for the usual case
    char buffer[65536];
    for (off_t at = 0;;) {
      const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 || at + got > kMaxProfileBytes) return false;
      if (got == 0) return true;
      content.append(buffer, static_cast<std::size_t>(got));
      at += got;
    }
  } catch (const std::bad_alloc&) {
    content = std::string();
    return false;
  }
}

// Puts bytes under path's name in one step where no file of the name exists yet; EEXIST when
// one appeared meanwhile.
int RenameNew(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: link() refuses an existing name just as well.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Replaces the file's bytes so that it holds either the old or the new text, never a part. old
// is the replaced file's status, or null for a new file. 0, or the errno of the failure.
int ReplaceContent(const std::string& path, std::string_view bytes, const struct stat* old) {
  std::string temporary;
  // Owner-only at first: nobody else may open it before owner, group and mode are the old
  // file's, because an open descriptor would later read the bytes whatever the mode became.
  const int fd =
      CreateTemporaryBeside(path, old != nullptr ? (old->st_mode & 0600) : 0666, temporary);
  if (fd < 0) return errno;
  int error = 0;
  if (old != nullptr) {
    error = TakeOwnerAndMode(fd, *old);
  }
  if (error == 0) error = WriteAll(fd, bytes);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0) {
    if (old != nullptr) {
      if (std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    } else {
      error = RenameNew(temporary, path);
    }
  }
  if (error != 0) {
    ::unlink(temporary.c_str());
    return error;
  }
  SyncDirectoryOf(path);  // the rename is done; this only makes it survive a power cut sooner
  return 0;
}

// How long a writer waits for others to finish; each holds the lock for one write only.
constexpr auto kLockWait = std::chrono::milliseconds(5000);

}  // namespace

IniText IniText::Load(const std::string& path) {
  IniText text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return text;
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !ReadWhole(fd, info, text.content_)) {
    text.content_.clear();
  }
  ::close(fd);
  return text;
}

std::optional<std::string> IniText::Value(std::string_view section, std::string_view key) const {
  try {
    return LookUp(section, key);
  } catch (const std::bad_alloc&) {
    return std::nullopt;  // as if the key were missing: the program goes on
  }
}

std::optional<std::string> IniText::LookUp(std::string_view section, std::string_view key) const {
  section = TrimmedBlanks(section);
  key = TrimmedBlanks(key);
  if (section.empty() || key.empty()) return std::nullopt;
  // Each section's keys are gathered in one pass at its first look-up, so the many look-ups of
  // a start-up cost one pass per section, not one per key.
  auto [keys, added] = sections_->try_emplace(UpperCased(section));
  if (added) {
    Scan(content_, section, [&keys = keys->second](std::string_view name, const Lookup& found) {
      keys.try_emplace(UpperCased(name), found.valueBegin, found.keyLine.end);
      return false;
    });
  }
  const auto found = keys->second.find(UpperCased(key));
  if (found == keys->second.end()) return std::nullopt;
  Lookup lookup;
  lookup.valueBegin = found->second.first;
  lookup.keyLine.end = found->second.second;
  return std::string(ValueOf(content_, lookup));
}

std::optional<std::string> IniRead(const std::string& path, std::string_view section,
                                   std::string_view key) {
  if (path.empty()) return std::nullopt;
  return IniText::Load(path).Value(section, key);
}

bool IniWrite(const std::string& path, std::string_view section,
              std::span<const IniEntry> entries) {
  section = TrimmedBlanks(section);
  if (path.empty()) return false;
  std::string target = path;
  if (!ResolveLinks(target)) return false;
  for (const IniEntry& entry : entries) {
    if (!Writable(section, TrimmedBlanks(entry.key), entry.value)) return false;
  }
  // The new text, or nullopt where it finds no memory: the write fails, the program goes on.
  const auto applied = [&](std::string content) -> std::optional<std::string> {
    try {
      for (const IniEntry& entry : entries) {
        content = WithKey(content, section, TrimmedBlanks(entry.key), entry.value);
      }
      return content;
    } catch (const std::bad_alloc&) {
      return std::nullopt;
    }
  };
  const auto replaced = [&](std::string content, const struct stat* old) {
    const std::optional<std::string> text = applied(std::move(content));
    return text ? ReplaceContent(target, *text, old) : ENOMEM;
  };

  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  constexpr int kChecks = 10;  // a link put in the checked name's place is checked again
  for (int check = 0; check < kChecks; ++check) {
    ProfileLock lock;
    if (!lock.Take(target, deadline)) return false;
    // What is opened is what was checked: a link put in its place meanwhile is not followed
    // here but checked by the rule like any other.
    const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP) {
      target = path;
      if (!ResolveLinks(target)) return false;
      continue;
    }
    if (fd < 0) {
      if (errno != ENOENT) return false;
      const int error = replaced("", nullptr);
      // Created meanwhile by a program that ignores the lock: write into that one.
      if (error == EEXIST) continue;
      return error == 0;
    }
    struct stat info;
    std::string content;
    // Renaming would get round a read-only file; the profile service refuses to write one.
    // A file without any write bit is read-only for root too. Read only now, under the lock:
    // what another writer wrote is in it.
    const bool ok =
        ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0 &&
        ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0 &&
        ReadWhole(fd, info, content) && replaced(std::move(content), &info) == 0;
    ::close(fd);
    return ok;  // the lock goes after the rename
  }
  return false;
}

bool IniWrite(const std::string& path, std::string_view section, std::string_view key,
              std::string_view value) {
  const IniEntry entry{key, std::string(value)};
  return IniWrite(path, section, std::span<const IniEntry>(&entry, 1));
}

}  // namespace vermatik
