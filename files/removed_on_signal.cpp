#include "files/removed_on_signal.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace vermatik {
namespace {

enum SlotState : int { kFree, kFilling, kArmed, kClaimed };
// A handler may only touch atomics that need no lock.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

struct Slot {
  std::atomic<int> state{kFree};
  char path[4096];
};

// A batch run registers its lock file and its hidden part; a few more leave room for others.
constexpr int kSlots = 8;
Slot slots[kSlots];
std::atomic<int> deferring{0};
std::atomic<int> pendingSignal{0};
std::atomic<bool> installed{false};

// The signals whose default action ends the process and that someone may send on purpose, a
// limit may raise, or an abort (an allocation failure nobody caught) raises; SIGKILL cannot be
// caught, and a fault such as SIGSEGV is no time to touch files.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,   SIGPIPE, SIGALRM, SIGUSR1,
                                  SIGUSR2, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGABRT};

void RemoveRegistered() {
  for (Slot& slot : slots) {
    int armed = kArmed;
    if (slot.state.compare_exchange_strong(armed, kClaimed)) ::unlink(slot.path);
  }
}

[[noreturn]] void EndBy(int signalNumber) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signalNumber, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signalNumber);
  ::_exit(128 + signalNumber);  // not reached: the default action ends the process
}

void OnEndingSignal(int signalNumber) {
  if (deferring.load() > 0) {
    pendingSignal.store(signalNumber);
    return;  // touches no errno: the interrupted code goes on as before
  }
  RemoveRegistered();
  EndBy(signalNumber);
}

void InstallOnce() {
  if (installed.exchange(true)) return;
  for (const int signalNumber : kEndingSignals) {
    struct sigaction current {};
    if (::sigaction(signalNumber, nullptr, &current) != 0) continue;
    const bool standard = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
    if (!standard) continue;
    struct sigaction handler {};
    handler.sa_handler = OnEndingSignal;
    sigfillset(&handler.sa_mask);   // one handler at a time
    handler.sa_flags = SA_RESTART;  // a deferred signal lets the interrupted call go on
    ::sigaction(signalNumber, &handler, nullptr);
  }
}

}  // namespace

int RemoveOnSignal(const std::string& path) {
  if (path.size() >= sizeof(Slot::path)) return -1;
  InstallOnce();
  for (int i = 0; i < kSlots; ++i) {
    int free = kFree;
    if (!slots[i].state.compare_exchange_strong(free, kFilling)) continue;
    std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
    slots[i].state.store(kArmed);
    return i;
  }
  return -1;
}

bool ForgetOnSignal(int slot) {
  if (slot < 0 || slot >= kSlots) return true;
  int armed = kArmed;
  return slots[slot].state.compare_exchange_strong(armed, kFree);
}

SignalsDeferred::SignalsDeferred() { deferring.fetch_add(1); }

SignalsDeferred::~SignalsDeferred() {
  if (deferring.fetch_sub(1) != 1) return;
  if (const int signalNumber = pendingSignal.exchange(0); signalNumber != 0) {
    RemoveRegistered();
    EndBy(signalNumber);
  }
}

}  // namespace vermatik
