#include "converter/line_reader.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "converter/pipe_capacity.h"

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

const char* Last(const char* begin, const char* end, char c) {
  return static_cast<const char*>(memrchr(begin, c, static_cast<std::size_t>(end - begin)));
}

}  // namespace

LineReader::LineReader(std::FILE* file)
    : file_(file), fd_(WaitableDescriptor(file)), buffer_(kBlock) {
  WidenPipe(fd_);
}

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
  if (got == 0) {
    eof_ = true;
    return false;
  }
  return true;
}

// Where a block of the data from pos_ may end at the latest, no further than `end`: after its
// last LF, or after a CR that no LF follows (known only where a byte follows, or at the end of
// the stream). kNone where no line ends before `end` in a way known yet.
std::size_t LineReader::LastCut(std::size_t end) const {
  const char* data = buffer_.data();
  const char* lf = Last(data + pos_, data + end, '\n');
  const char* from = lf != nullptr ? lf + 1 : data + pos_;
  // A CR after the last LF: the last one that a byte other than LF follows. Before the LF
  // every CR is safe, but the LF itself is later.
  for (const char* cr = Last(from, data + end, '\r'); cr != nullptr; cr = Last(from, cr, '\r')) {
    const std::size_t at = static_cast<std::size_t>(cr - data);
    if (at + 1 < len_ ? data[at + 1] != '\n' : eof_) return at + 1;
    if (at + 1 < len_) return at + 2;  // its LF lies just beyond `end`
  }
  return lf != nullptr ? static_cast<std::size_t>(lf - data) + 1 : kNone;
}

// The first line end at or after `from`: the index of its LF or CR, kNone if there is none.
std::size_t LineReader::FirstEnd(std::size_t from) const {
  const char* data = buffer_.data();
  const void* lf = std::memchr(data + from, '\n', len_ - from);
  const std::size_t lfEnd =
      lf == nullptr ? len_ : static_cast<std::size_t>(static_cast<const char*>(lf) - data);
  const void* cr = std::memchr(data + from, '\r', lfEnd - from);
  if (cr != nullptr) return static_cast<std::size_t>(static_cast<const char*>(cr) - data);
  return lf == nullptr ? kNone : lfEnd;
}

// Past the line end at `end`, its LF too where a CR LF; a CR at the end of the data that a
// pipe delivered alone leaves the LF that may follow to be skipped.
std::size_t LineReader::After(std::size_t end) {
  std::size_t next = end + 1;
  if (buffer_[end] == '\r') {
    if (next < len_) {
      if (buffer_[next] == '\n') ++next;
    } else if (!eof_) {
      skipLf_ = true;
    }
  }
  return next;
}

bool LineReader::NextBlock(std::string_view& block, std::size_t most) {
  overlong_ = false;
  if (most == 0) most = 1;
  // Each pass hands out a block, consumes bytes, or reads more (or ends at the stream's end):
  // the loop ends with the stream.
  for (;;) {
    if (skipLf_ && pos_ < len_) {
      skipLf_ = false;
      if (buffer_[pos_] == '\n') ++pos_;
      continue;
    }
    if (skipping_) {
      const std::size_t end = pos_ < len_ ? FirstEnd(pos_) : kNone;
      if (end != kNone && (buffer_[end] == '\n' || end + 1 < len_ || eof_ || fd_ >= 0)) {
        pos_ = After(end);
        skipping_ = false;
        continue;
      }
      // Keep a CR at the end of a file's data: the next byte tells whether an LF follows.
      pos_ = end != kNone ? end : len_;
      if (!Refill()) return false;
      continue;
    }
    if (pos_ < len_) {
      const std::size_t limit = most < len_ - pos_ ? pos_ + most : len_;
      std::size_t cut = LastCut(limit);
      if (cut == kNone && limit < len_) {
        // The first line is longer than `most`: it alone, once its end is known.
        const std::size_t end = FirstEnd(limit);
        if (end != kNone && (buffer_[end] == '\n' || end + 1 < len_ || eof_)) {
          cut = end + 1;
          if (buffer_[end] == '\r' && cut < len_ && buffer_[cut] == '\n') ++cut;
        }
      }
      if (cut == kNone && fd_ >= 0) {
        // From a pipe a line ended by CR is answered now; an LF that follows is skipped.
        const std::size_t end = FirstEnd(pos_);
        if (end != kNone) cut = After(end);
      }
      if (cut != kNone) {
        const std::size_t begin = pos_;
        pos_ = cut;
        if (cut - begin > kMaxLine && FirstEnd(begin) >= begin + kMaxLine) {
          // One line beyond the limit whose end came with it: cut it as one still coming.
          block = std::string_view(buffer_.data() + begin, kMaxLine);
          overlong_ = true;
          pos_ = After(FirstEnd(begin));
          return true;
        }
        block = std::string_view(buffer_.data() + begin, cut - begin);
        return true;
      }
      const std::size_t first = len_ - pos_ >= kMaxLine ? FirstEnd(pos_) : kNone;
      if (len_ - pos_ >= kMaxLine && (first == kNone || first >= pos_ + kMaxLine)) {
        // Report the cut line now and drop the rest of it as it comes (from its end, where
        // that is here already: a CR whose LF is still to come).
        block = std::string_view(buffer_.data() + pos_, kMaxLine);
        pos_ = first != kNone ? first : len_;
        skipping_ = true;
        overlong_ = true;
        return true;
      }
    }
    if (!Refill()) {
      if (failed_) return false;
      if (pos_ < len_) {
        block = std::string_view(buffer_.data() + pos_, len_ - pos_);
        pos_ = len_;
        return true;
      }
      return false;
    }
  }
}

LineSplitter::LineSplitter(std::string_view block)
    : block_(block), anyCr_(block.find('\r') != std::string_view::npos) {}

bool LineSplitter::Next(std::string_view& line) {
  if (pos_ >= block_.size()) return false;
  const std::size_t rest = block_.size() - pos_;
  const char* begin = block_.data() + pos_;
  const void* lf = std::memchr(begin, '\n', rest);
  std::size_t length =
      lf == nullptr ? rest : static_cast<std::size_t>(static_cast<const char*>(lf) - begin);
  std::size_t next = lf == nullptr ? rest : length + 1;
  if (anyCr_) {
    if (const void* cr = std::memchr(begin, '\r', length); cr != nullptr) {
      length = static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
      next = length + 1;
      if (next < rest && begin[next] == '\n') ++next;
    }
  }
  line = std::string_view(begin, length);
  pos_ += next;
  return true;
}

}  // namespace vermatik
