#include <gtest/gtest.h>
#include <signal.h>

#include "platform/background_thread.h"

namespace {

// The signals that end the program never reach a background thread, whatever the program's own
// thread holds back when it starts one; the starter's own mask is left as it was.
TEST(BackgroundThread, TakesNoSignalThatEndsTheProgram) {
  sigset_t before;
  ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &before), 0);
  sigset_t inThread;
  sigemptyset(&inThread);
  platform::StartBackgroundThread([&inThread] {
    pthread_sigmask(SIG_SETMASK, nullptr, &inThread);
  }).join();
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EQ(sigismember(&inThread, signal), 1) << signal;
  }
  sigset_t after;
  ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &after), 0);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << signal;
  }
}

}  // namespace
