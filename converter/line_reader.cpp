#include "converter/line_reader.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vermatik {
namespace {

constexpr std::size_t kBlock = 1 << 18;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Pipes, terminals and sockets deliver what a writer has written so far; files all at once.
int WaitableDescriptor(std::FILE* file) {
  const int fd = fileno(file);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0 || S_ISREG(st.st_mode)) return -1;
  return fd;
}

}  // namespace

LineReader::LineReader(std::FILE* file)
    : file_(file), fd_(WaitableDescriptor(file)), buffer_(kBlock) {}

std::size_t LineReader::Read(char* into, std::size_t room) {
  if (fd_ < 0) {
    const std::size_t got = std::fread(into, 1, room, file_);
    if (got == 0) failed_ = std::ferror(file_) != 0;
    return got;
  }
  pollfd waiting{fd_, POLLIN, 0};
  if (::poll(&waiting, 1, 0) == 0) {
    if (beforeWait_) beforeWait_();
    // Waits for the data itself: a FIFO that no writer has opened yet would read as its end.
    while (::poll(&waiting, 1, -1) < 0 && errno == EINTR) {
    }
  }
  for (;;) {
    const ssize_t got = ::read(fd_, into, room);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // A non-blocking input (shared with a non-blocking output, as a terminal's is): wait.
      while (::poll(&waiting, 1, -1) < 0 && errno == EINTR) {
      }
    } else if (errno != EINTR) {
      failed_ = true;
      return 0;
    }
  }
}

bool LineReader::Refill() {
  if (eof_) return false;
  // Keep the unfinished line at the front; grow only for a line longer than the buffer.
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, len_ - pos_);
    len_ -= pos_;
    pos_ = 0;
  }
  if (len_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  const std::size_t got = Read(buffer_.data() + len_, buffer_.size() - len_);
  len_ += got;
  nextLf_ = nextCr_ = 0;
  if (got == 0) {
    eof_ = true;
    return false;
  }
  return true;
}

std::size_t LineReader::Find(char c, std::size_t& cache) {
  if (cache >= pos_ && cache != 0) return cache;
  const void* hit = std::memchr(buffer_.data() + pos_, c, len_ - pos_);
  cache = hit == nullptr ? kNone
                         : static_cast<std::size_t>(static_cast<const char*>(hit) - buffer_.data());
  return cache;
}

bool LineReader::Next(std::string_view& line) {
  overlong_ = false;
  for (;;) {
    if (skipLf_ && pos_ < len_) {
      skipLf_ = false;
      if (buffer_[pos_] == '\n') ++pos_;
      continue;
    }
    const std::size_t lf = Find('\n', nextLf_);
    const std::size_t cr = Find('\r', nextCr_);
    const std::size_t end = lf < cr ? lf : cr;
    if (end != kNone) {
      // A CR at the end of the data may be the first half of CR LF. From a file the next
      // block tells; from a pipe the line is answered now and an LF that follows is skipped.
      const bool pausedCr = end == cr && end + 1 == len_ && !eof_;
      if (pausedCr && fd_ < 0) {
        if (!Refill() && failed_) return false;
        continue;
      }
      const std::size_t begin = pos_;
      pos_ = end + 1;
      if (pausedCr) skipLf_ = true;
      if (end == cr && pos_ < len_ && buffer_[pos_] == '\n') ++pos_;
      if (skipping_) {
        skipping_ = false;
        continue;
      }
      line = std::string_view(buffer_.data() + begin, end - begin);
      return true;
    }
    if (len_ - pos_ >= kMaxLine && !skipping_) {
      // Report the cut line now and drop the rest of it as it comes.
      line = std::string_view(buffer_.data() + pos_, kMaxLine);
      pos_ = len_;
      skipping_ = true;
      overlong_ = true;
      return true;
    }
    if (skipping_) pos_ = len_;
    if (!Refill()) {
      if (failed_) return false;
      if (pos_ < len_ && !skipping_) {
        line = std::string_view(buffer_.data() + pos_, len_ - pos_);
        pos_ = len_;
        return true;
      }
      return false;
    }
  }
}

}  // namespace vermatik
