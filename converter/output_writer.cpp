#include "converter/output_writer.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

#include "converter/pipe_capacity.h"

namespace vermatik {

OutputWriter::OutputWriter(std::FILE* out) : out_(out), fd_(fileno(out)) {
  // Whatever the stream holds already goes first.
  if (fd_ >= 0 && std::fflush(out_) != 0) error_ = errno != 0 ? errno : EIO;
  WidenPipe(fd_);
}

bool OutputWriter::Write(const char* data, std::size_t size) {
  if (error_ != 0) return false;
  if (size == 0) return true;
  if (fd_ >= 0) return WriteDescriptor(data, size);
  if (std::fwrite(data, 1, size, out_) == size) return true;
  error_ = errno != 0 ? errno : EIO;
  return false;
}

bool OutputWriter::WriteDescriptor(const char* data, std::size_t size) {
  // Each pass writes at least one byte or waits for room, so the loop ends with the data or
  // with an error other than an interruption.
  while (size > 0) {
    const ssize_t put = ::write(fd_, data, size);
    if (put > 0) {
      data += put;
      size -= static_cast<std::size_t>(put);
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    if (put < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd room{fd_, POLLOUT, 0};
      // A hang-up or an error shows in the next write's errno (EPIPE, EIO).
      if (::poll(&room, 1, -1) >= 0 || errno == EINTR) continue;
    }
    error_ = put == 0 ? EIO : errno;
    return false;
  }
  return true;
}

bool OutputWriter::Flush() {
  if (error_ != 0) return false;
  if (std::fflush(out_) == 0) return true;
  error_ = errno != 0 ? errno : EIO;
  return false;
}

}  // namespace vermatik
