#include "posix/interrupted_save.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

namespace platform::posix {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the signal handler: only lock-free atomics may be shared with it. The name is set after
// the folder and cleared before it.
std::atomic<int> g_saveFolder{-1};
std::atomic<const char*> g_saveTemporary{nullptr};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<const char*>::is_always_lock_free);

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

// Only async-signal-safe calls: unlinkat, sigaction, raise. The signal raised again stays pending
// while the handler runs and ends the program, with its default action, as the handler returns.
extern "C" void RemoveTemporaryThenEnd(int signal) {
  const char* temporary = g_saveTemporary.load();
  if (temporary != nullptr) ::unlinkat(g_saveFolder.load(), temporary, 0);
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  ::raise(signal);
}

}  // namespace

void RemoveSaveTemporaryOnSignals() {
  struct sigaction handler = {};
  handler.sa_handler = RemoveTemporaryThenEnd;
  // The other two wait while one is handled: the program ends once, by the first.
  handler.sa_mask = EndingSignals();
  for (const int signal : kEndingSignals) {
    struct sigaction previous = {};
    // Started with the signal ignored (nohup, a background job): it stays ignored.
    if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &handler, nullptr);
  }
}

SignalsHeldBack::SignalsHeldBack() {
  const sigset_t ending = EndingSignals();
  ::pthread_sigmask(SIG_BLOCK, &ending, &m_previous);
}

SignalsHeldBack::~SignalsHeldBack() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

void SetSaveTemporary(int folder, const char* name) {
  if (name != nullptr) g_saveFolder.store(folder);
  g_saveTemporary.store(name);
  if (name == nullptr) g_saveFolder.store(folder);
}

}  // namespace platform::posix
