#pragma once

// Where a new output file's bytes go until they are whole. A regular file (or a name not yet
// there) is written into a hidden temporary file beside it; only when every byte is in and
// synced does the old file become the backup and the new one take its name. So a run that
// fails, is killed or is retried never touches the old output, and no reader ever sees a part.
// A device, a pipe or the program's own descriptors (/dev/stdout, /dev/null, a FIFO) are
// written straight through. A symbolic link to a regular file, or one that leads nowhere, is
// refused: writing through it would replace a file elsewhere, or the input itself.
//
// While a replacement is pending it holds an advisory lock on the output's directory, so a
// second run writing into that directory at the same time is refused rather than mixing its
// file with this one or making this one's backup its own. The new bytes go to
// ".<name>.<pid>-<n>.part"; a run killed meanwhile leaves it, and the next run onto the same
// output removes it (under the lock no live run can own one).

#include <string>

namespace vermatik {

class OutputReplacement {
 public:
  OutputReplacement() = default;
  ~OutputReplacement() { Abandon(); }
  OutputReplacement(const OutputReplacement&) = delete;
  OutputReplacement& operator=(const OutputReplacement&) = delete;

  // Opens the output at path (a file-system path) for writing from its start; backupPath
  // (empty for none) receives an existing regular file on Commit. The descriptor to write to,
  // or -1 with the errno in error: EBUSY while another run writes into the directory, ELOOP
  // for a link that may not be written through, EEXIST when the backup cannot be made (its
  // name is no regular file, or is the output itself).
  int Open(const std::string& path, const std::string& backupPath, int& error);

  // After the descriptor was synced and closed: the old file to the backup, the new one to
  // its name. 0 or the errno of the failed step; after a failure the old output is still whole
  // under its own name or the backup's. Nothing to do for a file written through.
  int Commit();
  // Drops the new file: the temporary is removed, the old output stays as it was.
  void Abandon();

  // True when the bytes go straight to the named object (no temporary, no backup).
  bool WritesThrough() const { return temporary_.empty(); }

 private:
  void Unlock();

  std::string path_;
  std::string backup_;
  std::string temporary_;
  int lock_ = -1;
};

}  // namespace vermatik
