#include "textio/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "textio/file_names.h"
#include "textio/text.h"

namespace vermatik {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
// The end-of-file mark is looked for only in the file's last block of this size.
constexpr off_t kCtrlZBlock = 128;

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

// True when name itself (not a link's target) is an existing regular file.
bool IsRegularFileEntry(std::string_view name) {
  const std::string path = FileSystemName(ShortFileName(name));
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Cuts a regular file at the first Ctrl-Z of its last block; 0 or the errno of the failure.
int CutAtCtrlZ(int fd, off_t size) {
  const off_t start = std::max<off_t>(0, size - kCtrlZBlock);
  char block[kCtrlZBlock];
  ssize_t count;
  do {
    count = ::pread(fd, block, static_cast<std::size_t>(size - start), start);
  } while (count < 0 && errno == EINTR);
  if (count < 0) return errno;
  const char* mark = std::find(block, block + count, kCtrlZ);
  if (mark == block + count) return 0;
  return ::ftruncate(fd, start + (mark - block)) == 0 ? 0 : errno;
}

}  // namespace

TextReader::~TextReader() { Close(); }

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
    const char* at = std::find_if(
        begin, stop, [](char c) { return c == '\r' || c == '\n' || c == kCtrlZ; });
    const std::size_t length = static_cast<std::size_t>(at - begin);
    line.append(begin, std::min(length, kMaxText - line.size()));
    pos_ += length;
    if (at == stop) continue;
    if (*at == kCtrlZ) return;  // the mark stays, so the file stays ended
    ++pos_;
    if (*at == '\r' && Fill() && buffer_[pos_] == '\n') ++pos_;
    return;
  }
}

bool TextReader::AtEnd() { return !Fill() || buffer_[pos_] == kCtrlZ; }

bool TextReader::SkipWhiteSpace(std::size_t* lineEnds) {
  // ReadLine took the whole end of its line, so a CR LF never begins here half taken.
  bool afterCr = false;
  while (Fill()) {
    const unsigned char c = static_cast<unsigned char>(buffer_[pos_]);
    if (c == kCtrlZ) return true;
    if (c > 32) return false;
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
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    file.error_ = EISDIR;
    return false;
  }
  file.fd_ = fd;
  file.buffer_.resize(kBufferSize);
  return true;
}

TextWriter::~TextWriter() { Close(); }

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
  if (error_ == 0) WriteBuffer();
  buffer_.clear();
  // Linux releases the descriptor even when close() reports EINTR: never close it twice.
  if (::close(fd_) != 0 && errno != EINTR) Fail(errno);
  fd_ = -1;
  return error_ == 0;
}

bool OpenTextWrite(TextWriter& file, std::string_view name, bool backup) {
  file.Close();
  file.error_ = 0;
  // The old version survives only as its backup: a regular file whose backup failed (a
  // read-only directory, a name that is its own backup) is left whole and the open refused.
  if (backup && !MakeBackup(name, "bak") && IsRegularFileEntry(name)) {
    file.error_ = EEXIST;
    return false;
  }
  // No O_TRUNC: only a regular file is emptied, a device or a pipe is just written to.
  struct stat info;
  const int fd = OpenWithStatus(PrepareLongFile(name), O_WRONLY | O_CREAT, info, file.error_);
  if (fd < 0) return false;
  if (S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
    file.error_ = errno;
    ::close(fd);
    return false;
  }
  file.fd_ = fd;
  file.buffer_.reserve(kBufferSize + kMaxText);
  return true;
}

bool OpenTextAppend(TextWriter& file, std::string_view name) {
  file.Close();
  file.error_ = 0;
  struct stat info;
  const int fd = OpenWithStatus(ShortFileName(name), O_RDWR | O_APPEND, info, file.error_);
  if (fd < 0) return false;
  if (S_ISREG(info.st_mode)) {
    if (const int error = CutAtCtrlZ(fd, info.st_size); error != 0) {
      ::close(fd);
      file.error_ = error;
      return false;
    }
  }
  file.fd_ = fd;
  file.buffer_.reserve(kBufferSize + kMaxText);
  return true;
}

}  // namespace vermatik
