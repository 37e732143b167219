#pragma once

#include <string>

namespace testing_support {

// Makes the product see path (Windows form) as the running executable's path for as long as the
// object lives, so that an installation can be laid anywhere; the real path comes back when it
// goes, also when a failed assertion ends the test early. One at a time.
class ModulePathOverride {
 public:
  explicit ModulePathOverride(std::string path);
  ~ModulePathOverride();
  ModulePathOverride(const ModulePathOverride&) = delete;
  ModulePathOverride& operator=(const ModulePathOverride&) = delete;
};

}  // namespace testing_support
