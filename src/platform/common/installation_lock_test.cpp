#include "platform/installation_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace {

using testing_support::ProductPath;
using testing_support::TempDir;

// Polls until done is set or the time is up; true when it was set.
bool Within(std::chrono::milliseconds time, const std::atomic<bool>& done) {
  const auto until = std::chrono::steady_clock::now() + time;
  while (!done && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done;
}

// Another run of the program is another holder: here another thread, with a lock object of its
// own, as the lock belongs to the installation and not to the program that asks.
class Holder {
 public:
  explicit Holder(std::string root)
      : m_thread([this, root = std::move(root)] {
          const platform::InstallationLock lock(root);
          m_held = lock.IsHeld();
          m_entered = true;
        }) {}
  ~Holder() { m_thread.join(); }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  const std::atomic<bool>& Entered() const { return m_entered; }
  bool Held() const { return m_held; }

 private:
  std::atomic<bool> m_entered{false};
  std::atomic<bool> m_held{false};
  std::thread m_thread;
};

TEST(InstallationLock, ASecondRunWaitsUntilTheFirstLetsGo) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Game");
  std::filesystem::create_directories(dir / "Other");
  std::optional<platform::InstallationLock> first(std::in_place, ProductPath(dir / "Game") + "\\");
  ASSERT_TRUE(first->IsHeld());

  // The same folder spelled in other letter case is the same installation; another folder is
  // another one and does not wait.
  Holder second(ProductPath(dir / "GAME") + "\\");
  Holder elsewhere(ProductPath(dir / "Other") + "\\");
  EXPECT_TRUE(Within(std::chrono::seconds(30), elsewhere.Entered()));
  EXPECT_TRUE(elsewhere.Held());
  EXPECT_FALSE(Within(std::chrono::milliseconds(300), second.Entered()))
      << "got the lock while the first run held it";

  first.reset();
  EXPECT_TRUE(Within(std::chrono::seconds(30), second.Entered()));
  EXPECT_TRUE(second.Held());
}

}  // namespace
