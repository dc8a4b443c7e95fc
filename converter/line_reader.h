#pragma once

// Lines of a byte stream, ended by LF, CR LF or CR, read in large blocks. Memory stays at
// one block however long the file, unless a single line is longer than a block.
//
// From a pipe or a terminal the reader takes what has arrived, never waiting for a whole
// block, and says when it is about to wait for more: whoever answers line by line (a
// co-process) gets each answer before the converter waits for the next question.

#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

namespace vermatik {

class LineReader {
 public:
  explicit LineReader(std::FILE* file);

  // The next line without its line end; false at the end of the stream or on a read error
  // (tell them apart with Failed). The view lives until the next call. A line longer than
  // kMaxLine is cut there and reported by Overlong; the rest of it is skipped.
  bool Next(std::string_view& line);
  bool Failed() const { return failed_; }
  bool Overlong() const { return overlong_; }

  // Called inside Next before it waits for input that has not arrived (pipes and terminals).
  void BeforeWait(std::function<void()> call) { beforeWait_ = std::move(call); }

  static constexpr std::size_t kMaxLine = 1 << 20;

 private:
  bool Refill();
  std::size_t Read(char* into, std::size_t room);
  std::size_t Find(char c, std::size_t& cache);

  std::FILE* file_;
  int fd_ = -1;  // a pipe or terminal, read as data arrives; -1: read through file_
  std::function<void()> beforeWait_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  std::size_t nextLf_ = 0;  // cached search results, valid while >= pos_
  std::size_t nextCr_ = 0;
  bool eof_ = false;
  bool failed_ = false;
  bool overlong_ = false;
  bool skipping_ = false;  // inside the rest of an overlong line
  bool skipLf_ = false;    // a line ended in CR where the input paused: an LF may follow
};

}  // namespace vermatik
