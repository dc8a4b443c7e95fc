#pragma once

// The converter's standard output: whole blocks written as they are, past interruptions.
//
// A descriptor is written with write(2) directly, not through the stream's buffer: a write
// interrupted by a signal is repeated, and a non-blocking output (a caller's pipe set so) is
// waited on until it takes more, so neither ends a run that could go on. A stream without a
// descriptor (a memory stream in the tests) is written through stdio.

#include <cstddef>
#include <cstdio>

namespace vermatik {

class OutputWriter {
 public:
  explicit OutputWriter(std::FILE* out);

  // Writes all `size` bytes; false once a write failed (then and ever after; Error tells why).
  bool Write(const char* data, std::size_t size);
  // What the stream still buffers goes out (nothing, for a descriptor written directly).
  bool Flush();
  bool Failed() const { return error_ != 0; }
  int Error() const { return error_; }  // errno of the first failed write, 0 while none

 private:
  bool WriteDescriptor(const char* data, std::size_t size);

  std::FILE* out_;
  int fd_;  // -1: through out_
  int error_ = 0;
};

}  // namespace vermatik
