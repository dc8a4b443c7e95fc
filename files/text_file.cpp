/*
 * Reads lines from one block buffer and gathers written text in another, each side keeping its
 * first errno. ReadLine, AtEnd and SkipWhiteSpace get their bytes through Fill and leave a Ctrl-Z
 * unconsumed, so later calls meet the same end. Written text goes through WriteBuffer to the
 * descriptor that OutputReplacement opened. Close commits that replacement only when no error is
 * recorded; Discard abandons it unless the output is written through.
 */
#include "files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/file_names.h"
#include "text/text.h"

namespace vermatik {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

// Opens the 1252 name and reads its status: the descriptor, or -1 with the errno in error.
int OpenWithStatus(std::string_view name, int flags, struct stat& info, int& error) {
  const std::string path = FileSystemName(name);
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  if (::fstat(fd, &info) != 0) {
    error = errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

TextReader::~TextReader() { Close(); }

// Reads a new block only when the old one is used up, overwriting it, so pointers into buffer_
// hold only until then. End of file or a failure sets ended_, and no further read is tried.
bool TextReader::Fill() {
  if (pos_ < end_) return true;
  if (ended_ || fd_ < 0) return false;
  ssize_t count;
  do {
    count = ::read(fd_, buffer_.data(), buffer_.size());
  } while (count < 0 && errno == EINTR);
  pos_ = 0;
  end_ = count > 0 ? static_cast<std::size_t>(count) : 0;
  if (count < 0 && error_ == 0) error_ = errno;
  ended_ = count <= 0;
  return count > 0;
}

void TextReader::ReadLine(std::string& line) {
  line.clear();
  while (Fill()) {
    const char* begin = buffer_.data() + pos_;
    const char* stop = buffer_.data() + end_;
    const char* at =
        std::find_if(begin, stop, [](char c) { return c == '\r' || c == '\n' || c == kCtrlZ; });
    const std::size_t length = static_cast<std::size_t>(at - begin);
    // line never exceeds kMaxText, so the subtraction cannot wrap; pos_ still moves by the full
    // length, which drops the excess.
    line.append(begin, std::min(length, kMaxText - line.size()));
    pos_ += length;
    if (at == stop) continue;
    if (*at == kCtrlZ) return;  // the mark stays, so the file stays ended
    ++pos_;
    // The LF of a CR LF may be the first byte of the next block, hence Fill before the look.
    if (*at == '\r' && Fill() && buffer_[pos_] == '\n') ++pos_;
    return;
  }
}

bool TextReader::AtEnd() { return !Fill() || buffer_[pos_] == kCtrlZ; }

bool TextReader::SkipWhiteSpace(std::size_t* lineEnds) {
  // ReadLine took the whole end of its line, so a CR LF never begins here half taken.
  bool afterCr = false;
  while (Fill()) {
    // Unsigned, so that a byte such as 0xFC counts as 252, not as a negative value that would pass
    // for white space.
    const unsigned char c = static_cast<unsigned char>(buffer_[pos_]);
    if (c == kCtrlZ) return true;
    if (c > 32) return false;
    // CR LF LF adds two: one at the CR, none at the LF behind it, one at the last LF.
    if (lineEnds != nullptr && (c == '\r' || (c == '\n' && !afterCr))) ++*lineEnds;
    afterCr = c == '\r';
    ++pos_;
  }
  return true;
}

void TextReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pos_ = end_ = 0;
  ended_ = false;
}

bool OpenTextRead(TextReader& file, std::string_view name) {
  file.Close();
  file.error_ = 0;
  struct stat info;
  const int fd = OpenWithStatus(ShortFileName(name), O_RDONLY, info, file.error_);
  if (fd < 0) return false;
  // Opening a directory read-only succeeds and only the first read would fail, so it is refused
  // here.
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    file.error_ = EISDIR;
    return false;
  }
  file.fd_ = fd;
  // Fill asks for as many bytes as the vector holds; with an empty one, read would return 0 and
  // look like the end of the file.
  file.buffer_.resize(kBufferSize);
  return true;
}

TextWriter::~TextWriter() { Discard(); }

void TextWriter::Fail(int error) {
  if (error_ == 0) error_ = error;
  buffer_.clear();
}

bool TextWriter::WriteBuffer() {
  std::string_view rest = buffer_;
  while (!rest.empty()) {
    const ssize_t count = ::write(fd_, rest.data(), rest.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      Fail(count < 0 ? errno : EIO);
      return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(count));
  }
  buffer_.clear();
  return true;
}

void TextWriter::Write(std::string_view text) {
  if (fd_ < 0) {
    Fail(EBADF);
    return;
  }
  if (error_ != 0) return;
  buffer_.append(text);
  if (buffer_.size() >= kBufferSize) WriteBuffer();
}

void TextWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

bool TextWriter::Flush() {
  if (fd_ < 0) {
    Fail(EBADF);
    return false;
  }
  return error_ == 0 && WriteBuffer();
}

bool TextWriter::Close() {
  if (fd_ < 0) return error_ == 0;
  // The result can be ignored: a failure is recorded in error_, which the steps below test.
  if (error_ == 0) WriteBuffer();
  buffer_.clear();
  // A write-back error shows only here; pipes and terminals have nothing to sync.
  if (error_ == 0 && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) Fail(errno);
  // Linux releases the descriptor even when close() reports EINTR: never close it twice.
  if (::close(fd_) != 0 && errno != EINTR) Fail(errno);
  fd_ = -1;
  if (error_ == 0) {
    if (const int error = replacement_.Commit(); error != 0) Fail(error);
  } else {
    replacement_.Abandon();
  }
  return error_ == 0;
}

void TextWriter::Discard() {
  if (replacement_.WritesThrough()) {
    Close();  // what went to a device or a pipe is sent on; it cannot be taken back
    return;
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buffer_.clear();
  replacement_.Abandon();
}

bool OpenTextWrite(TextWriter& file, std::string_view name, bool backup) {
  file.Close();
  // Cleared after Close, which may have recorded a failure of the previous output.
  file.error_ = 0;
  const std::string path = FileSystemName(PrepareLongFile(name));
  const std::string backupPath = backup ? FileSystemName(ShortFileName(BackupName(name, "bak")))
                                        : std::string();
  const int fd = file.replacement_.Open(path, backupPath, file.error_);
  if (fd < 0) return false;
  file.fd_ = fd;
  // Write empties the buffer once it reaches kBufferSize, so a last text of up to kMaxText bytes
  // fits without reallocation.
  file.buffer_.reserve(kBufferSize + kMaxText);
  return true;
}

}  // namespace vermatik
