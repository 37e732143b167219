#include "platform/module_path.h"

#include <utility>

#include "common/system_module_path.h"

namespace platform {
namespace {
// The path that tests set in place of the real one; active also when it is empty.
struct ModulePathForTesting {
  bool active = false;
  std::string path;
};

ModulePathForTesting& OverriddenModulePath() {
  static ModulePathForTesting overridden;
  return overridden;
}
}  // namespace

std::string ModuleFilePath() {
  if (OverriddenModulePath().active) return OverriddenModulePath().path;
  return SystemModuleFilePath();
}

void SetModuleFilePathForTesting(std::string path) {
  OverriddenModulePath().active = !path.empty();
  OverriddenModulePath().path = std::move(path);
}

void SetModuleFilePathUnknownForTesting() {
  OverriddenModulePath().active = true;
  OverriddenModulePath().path.clear();
}

}  // namespace platform
