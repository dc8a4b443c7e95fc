#include "converter/pipe_capacity.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace vermatik {
namespace {

int MostPipeBytes() {
  constexpr int kFallback = 1 << 20;  // the kernel's default for pipe-max-size
  int most = 0;
  if (std::FILE* f = std::fopen("/proc/sys/fs/pipe-max-size", "re")) {
    if (std::fscanf(f, "%d", &most) != 1) most = 0;
    std::fclose(f);
  }
  return most > 0 ? most : kFallback;
}

}  // namespace

void WidenPipe(int fd) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
  // The system's limit does not change during a run: read once, not for every stream.
  static const int most = MostPipeBytes();
  const int now = ::fcntl(fd, F_GETPIPE_SZ);
  if (now >= 0 && now < most) ::fcntl(fd, F_SETPIPE_SZ, most);
}

}  // namespace vermatik
