#pragma once

// What the tests of the platform layer share: a tree of mixed-case names, and reads and listings
// of it through the class-library layer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace testing_support {

// The whole content of the file at path (the product's form), read through CFile; "<not opened>"
// when it does not open and "<short read>" when it gives fewer bytes than its length.
std::string ReadThroughLayer(const std::string& path);

// The names that a CFileFind search for searchText lists, in its order; none when it finds
// nothing.
std::vector<std::string> ListThroughLayer(const std::string& searchText);

// A small tree whose names are spelled otherwise than the game's paths spell them:
// OBJECTS/aircraft/F16/F16.ini holding "f16" and Flight/SoundList.INI holding "list".
class MixedCaseTree : public ::testing::Test {
 protected:
  MixedCaseTree();
  // The tree's folder in the product's form, without a closing backslash.
  std::string Root() const { return ProductPath(dir.path()); }

  TempDir dir;
};

}  // namespace testing_support
