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

// Makes the product find that the system cannot tell the running executable's path, for as long
// as the object lives. One at a time, and never together with a ModulePathOverride.
class UnknownModulePath {
 public:
  UnknownModulePath();
  ~UnknownModulePath();
  UnknownModulePath(const UnknownModulePath&) = delete;
  UnknownModulePath& operator=(const UnknownModulePath&) = delete;
};

}  // namespace testing_support
