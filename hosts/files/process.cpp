#include "hosts/files/process.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace hosts {
namespace {

bool stdin_closed = false;

// The names a signal handler removes. The handler may run on any thread at any moment,
// so each slot says by one atomic word whether its name may be read: the handler only
// reads a held name, and claims it first so that no one rewrites it meanwhile.
enum SlotState : int { kFree, kBusy, kHeld, kRemoving };
constexpr int kSlots = 16;
constexpr std::size_t kLongestName = 4096;  // PATH_MAX: the system opens nothing longer
struct Slot {
  std::atomic<int> state{kFree};
  char name[kLongestName];
};
Slot slots[kSlots];
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free word");

#ifndef __EMSCRIPTEN__
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only async-signal-safe calls from here on: unlink, sigaction, sigprocmask, raise.
extern "C" void end_on_signal(int signal_number) {
  for (Slot& slot : slots) {
    int held = kHeld;
    if (slot.state.compare_exchange_strong(held, kRemoving)) ::unlink(slot.name);
  }
  // End as the signal would have ended the process, so the shell sees 128 + signal.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  ::sigaction(signal_number, &plain, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  ::raise(signal_number);
  ::_exit(128 + signal_number);
}

void handle_signals() {
  // A broken pipe is reported where it happens (EPIPE), as a failed write.
  std::signal(SIGPIPE, SIG_IGN);
  struct sigaction ending {};
  ending.sa_handler = end_on_signal;
  sigemptyset(&ending.sa_mask);
  for (const int s : kEndingSignals) sigaddset(&ending.sa_mask, s);
  for (const int s : kEndingSignals) {
    // A signal ignored by whoever started us (nohup, a background job) stays ignored.
    struct sigaction before {};
    if (::sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &ending, nullptr);
  }
}
#else
void handle_signals() {}  // a web page has no signals
#endif

}  // namespace

void prepare_process() {
  // Lowest numbers first: a descriptor opened here takes the lowest closed number.
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == 0) stdin_closed = true;
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
  handle_signals();
}

bool standard_input_was_closed() { return stdin_closed; }

bool RemovedOnSignal::hold(const std::string& path) {
  forget();
  if (path.size() >= kLongestName) return false;
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = slots[i];
    int free = kFree;
    if (!slot.state.compare_exchange_strong(free, kBusy)) continue;
    std::memcpy(slot.name, path.c_str(), path.size() + 1);
    slot.state.store(kHeld);
    slot_ = i;
    return true;
  }
  return false;
}

void RemovedOnSignal::forget() {
  if (slot_ < 0) return;
  Slot& slot = slots[slot_];
  slot_ = -1;
  for (int held = kHeld; !slot.state.compare_exchange_strong(held, kBusy); held = kHeld) {
    // A handler on another thread is removing the name and will end the process.
    ::sched_yield();
  }
  slot.state.store(kFree);
}

}  // namespace hosts
