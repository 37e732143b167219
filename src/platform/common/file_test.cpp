// Writes through an open file, the same on every platform.
#include "platform/file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fault_injection.h"
#include "support/temp_dir.h"

namespace {

using platform::fault::kLargestWrite;
using platform::fault::Step;
using testing_support::ProductPath;
using testing_support::ReadBytes;

class FileWrite : public testing::Test {
 protected:
  void TearDown() override { platform::fault::Clear(); }
  testing_support::TempDir m_dir;
};

// A write that fails puts nothing into the file, and the next one goes on from where the file
// was. A write is counted at each system call: one of twice the largest call is two of them.
TEST_F(FileWrite, AFailedWriteWritesNothing) {
  CFile file;
  ASSERT_TRUE(file.Open(ProductPath(m_dir / "new.ini"), CFile::modeCreate | CFile::modeWrite));
  ASSERT_TRUE(file.Write("[SoundList]", 11));
  const std::string sections(2 * kLargestWrite, 'x');
  platform::fault::FailAt(Step::kWrite, 3);
  EXPECT_TRUE(file.Write(sections.data(), sections.size()));
  EXPECT_FALSE(file.Write("lost", 4));
  EXPECT_TRUE(file.Write("\r\n", 2));
  file.Close();
  EXPECT_EQ(ReadBytes(m_dir / "new.ini"), "[SoundList]" + sections + "\r\n");
}

}  // namespace
