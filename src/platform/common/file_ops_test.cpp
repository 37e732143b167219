#include "platform/file_ops.h"

#include <gtest/gtest.h>

#include <new>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace {

using testing_support::FileNames;
using testing_support::ProductPath;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// A writer that runs out of memory part-way is a failed save like any other: the target stays as
// it was and no temporary file is left beside it.
TEST(ReplaceFileContentsInPieces, AWriterThatThrowsLeavesTheTargetAndNoTemporaryFile) {
  TempDir dir;
  WriteBytes(dir / "list.ini", "old");
  const auto throwing = [](const platform::ContentSink& put) -> bool {
    put("a first piece");
    throw std::bad_alloc();
  };
  EXPECT_FALSE(platform::ReplaceFileContents(ProductPath(dir / "list.ini"), throwing));
  EXPECT_EQ(ReadBytes(dir / "list.ini"), "old");
  EXPECT_EQ(FileNames(dir.path()), std::set<std::string>{"list.ini"});
}

}  // namespace
