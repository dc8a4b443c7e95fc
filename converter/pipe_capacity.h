#pragma once

// A pipe's buffer as large as the system lets a user make it (/proc/sys/fs/pipe-max-size,
// 1 MiB by default, where a pipe starts with 64 KiB): the process at the other end then blocks
// a sixteenth as often, and each read or write moves more. What a reader gets when stays as
// it was: whatever has arrived.

namespace vermatik {

// Nothing happens for anything but a pipe, or where the system refuses (a user's pipes over
// their share of memory); a buffer made larger already is kept.
void WidenPipe(int fd);

}  // namespace vermatik
