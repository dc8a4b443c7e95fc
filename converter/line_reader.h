#pragma once

// Lines of a byte stream, ended by LF, CR LF or CR, read in large blocks and handed out as
// blocks of whole lines: whoever converts them finds the lines in a block (LineSplitter) and
// counts them. Memory stays at one buffer however long the file, unless a single line is
// longer than the buffer.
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

  // The next whole lines, each with its line end (the stream's last line may lack one), at
  // most `most` bytes of them unless the first line alone is longer; false at the end of the
  // stream or on a read error (tell them apart with Failed). The view lives until the next
  // call. A block never ends between the CR and the LF of one line end. A line longer than
  // kMaxLine comes alone, cut there, and Overlong says so; the rest of it is skipped.
  bool NextBlock(std::string_view& block, std::size_t most);
  bool Failed() const { return failed_; }
  bool Overlong() const { return overlong_; }

  // Called inside NextBlock before it waits for input that has not arrived (pipes and
  // terminals), when every line read so far has been handed out.
  void BeforeWait(std::function<void()> call) { beforeWait_ = std::move(call); }

  static constexpr std::size_t kMaxLine = 1 << 20;

 private:
  bool Refill();
  std::size_t Read(char* into, std::size_t room);
  std::size_t LastCut(std::size_t end) const;
  std::size_t FirstEnd(std::size_t from) const;
  std::size_t After(std::size_t end);

  std::FILE* file_;
  int fd_ = -1;  // a pipe or terminal, read as data arrives; -1: read through file_
  std::function<void()> beforeWait_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool eof_ = false;
  bool failed_ = false;
  bool overlong_ = false;
  bool skipping_ = false;  // inside the rest of an overlong line
  bool skipLf_ = false;    // a line ended in CR where the input paused: an LF may follow
};

// The lines of a block from LineReader, without their line ends.
class LineSplitter {
 public:
  explicit LineSplitter(std::string_view block);
  bool Next(std::string_view& line);

 private:
  std::string_view block_;
  std::size_t pos_ = 0;
  bool anyCr_;  // without a CR each line ends at its LF alone
};

}  // namespace vermatik
