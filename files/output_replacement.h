#pragma once

// Where a new output file's bytes go until they are whole. A regular file (or a name not yet
// there) is written into a hidden temporary file beside it; only when every byte is in and
// synced does the old file become the backup and the new one take its name. So a run that
// fails, is killed or is retried never touches the old output, and no reader ever sees a part.
// A device, a pipe or the program's own descriptors (/dev/stdout, /dev/null, a FIFO) are
// written straight through. A symbolic link to a regular file, or one that leads nowhere, is
// refused: writing through it would replace a file elsewhere, or the input itself.
//
// While a replacement is pending it holds an advisory lock on ".Vermatik.lock" in the output's
// directory, a file created for its owner alone (so that nobody else can hold it) and removed
// again at the end, also when a signal ends the run (files/removed_on_signal.h, which
// removes the temporary too); a second run writing into that directory at the same time is refused
// rather than mixing its file with this one or making this one's backup its own. A lock file of
// another user is refused too. The new bytes go to ".<name>.<pid>-<n>.part"; a run killed by
// SIGKILL meanwhile leaves it, and the next run onto the same output removes it (under the lock no
// live run can own one). The new file gets the old one's owner (where the run may) and mode.
//
// On Commit the old output first gets a second name (a hard link, or a copy where the file
// system has no hard links), which is renamed over the backup; only then is the new file
// renamed over the output. So at every moment the output's name holds the old file or the new
// one, whatever kills the run in between. The old backup keeps a hidden second name until the
// new output has its name, so that a step that fails after the backup was replaced gives it
// back: a failed Commit leaves both old files as they were.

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
  // name is no regular file, or is the output itself), EPERM for a lock file of another user,
  // for an output or backup that is the lock file itself and for one that rename() could not
  // replace (a mount point, another user's file in a sticky directory); Refusal() then says
  // why in a few words.
  int Open(const std::string& path, const std::string& backupPath, int& error);

  // After the descriptor was synced and closed: the old file to the backup, the new one to
  // its name. 0 or the errno of the failed step; after a failure the old output and the old
  // backup are still whole under their own names. Nothing to do for a file written through.
  int Commit();
  // Drops the new file: the temporary is removed, the old output stays as it was.
  void Abandon();

  // True when the bytes go straight to the named object (no temporary, no backup).
  bool WritesThrough() const { return temporary_.empty(); }

  // The cause of the last refusal by Open in English words for standard error ("another run
  // is writing into its directory now ..."), empty where the errno says it all.
  const std::string& Refusal() const { return refusal_; }

 private:
  // Takes the directory's lock file; 0 or the errno (with refusal_ set where it says more).
  int Lock(const std::string& dir);
  void Unlock();
  // True when path names the lock file this replacement holds.
  bool IsLockFile(const std::string& path) const;

  std::string path_;
  std::string backup_;
  std::string temporary_;
  std::string lockPath_;
  std::string refusal_;
  int lock_ = -1;
  // Registrations with RemoveOnSignal of the lock file and the temporary, -1 for none.
  int lockSlot_ = -1;
  int partSlot_ = -1;
};

}  // namespace vermatik
