#pragma once

// Text files as the program reads and writes them: a line ends at a carriage return, at a line
// feed, or at both as CR LF (files from Windows and from Linux alike), Ctrl-Z marks the end of
// the file, and written lines end with CR LF. Reads and writes go through 64 KiB buffers, so files
// of millions of lines cost no system call per line. Names are 1252 texts (files/file_names.h).
//
// Failures never stop the program here: each file keeps the errno of its first failed read or
// write in Error(), and the caller decides (the batch run stops with the run-time error report).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/output_replacement.h"

namespace vermatik {

inline constexpr char kCtrlZ = 26;

class TextReader {
 public:
  TextReader() = default;
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  bool IsOpen() const { return fd_ >= 0; }

  // The next line without its line end in line: at most kMaxText bytes, the rest of a longer
  // line is skipped. At the end of the file, or at a Ctrl-Z, line is empty and nothing moves.
  void ReadLine(std::string& line);
  // True at the end of the file or when the next character is a Ctrl-Z.
  bool AtEnd();
  // Skips every character of code 32 or lower (blanks, tabs, line ends, empty lines); true
  // when that reaches the end of the file or a Ctrl-Z. Adds the line ends passed over (CR LF
  // counting once) to *lineEnds when given (the batch run names input lines by number).
  bool SkipWhiteSpace(std::size_t* lineEnds = nullptr);

  // errno of the failed open or of the first failed read, 0 while none failed. A failed read
  // ends the file.
  int Error() const { return error_; }
  void Close();

 private:
  friend bool OpenTextRead(TextReader& file, std::string_view name);

  // True when a character is waiting at pos_, after reading more when needed.
  bool Fill();

  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  int error_ = 0;
};

class TextWriter {
 public:
  TextWriter() = default;
  // Discard(): a new output that was never Close()d does not take the old one's place.
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  bool IsOpen() const { return fd_ >= 0; }

  // The text as it stands, no line end.
  void Write(std::string_view text);
  // The text and CR LF.
  void WriteLine(std::string_view text);
  // Hands the buffer to the file system; false when this or any earlier write failed.
  bool Flush();
  // Flushes, syncs and closes; a new output then takes its name
  // (the old one becoming the backup). False when any write since opening failed, or the
  // sync, the close or the renaming did: a new output is then discarded and the old one kept.
  bool Close();
  // Closes without finishing: a new output is removed again, the old one stays as it was; what
  // was written straight through (a device, a pipe) stays written.
  void Discard();

  // errno of the failed open or of the first failed write, flush or close, 0 while none
  // failed. Writing to a file that is not open fails with EBADF. After a failure further
  // text is dropped.
  int Error() const { return error_; }
  // Why the output was refused, beyond what Error() says (OutputReplacement::Refusal).
  const std::string& Refusal() const { return replacement_.Refusal(); }

 private:
  friend bool OpenTextWrite(TextWriter& file, std::string_view name, bool backup);

  void Fail(int error);
  bool WriteBuffer();

  int fd_ = -1;
  std::string buffer_;
  int error_ = 0;
  OutputReplacement replacement_;
};

// Opens ShortFileName(name) for reading; false, with file closed, when that fails (a
// directory cannot be opened).
bool OpenTextRead(TextReader& file, std::string_view name);

// Opens a new output under PrepareLongFile(name), written as OutputReplacement says: beside an
// existing regular file, which Close() turns into the backup BackupName(name, "bak") when
// backup is set and replaces by the new text; a device or a pipe is written straight through.
// False with Error() set when the output cannot be had: EBUSY while another run writes into
// the same directory, ELOOP for a link to a regular file or to nothing, EEXIST when backup is
// set and the backup's name is no regular file or the output itself, EPERM for another user's
// lock file and for an output or backup that could not be replaced (Refusal() says why);
// nothing has changed then.
bool OpenTextWrite(TextWriter& file, std::string_view name, bool backup);

}  // namespace vermatik
