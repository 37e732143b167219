/*
 * Both guards set the module path through the platform layer, and both destructors make the same
 * reset call, so a nested guard would not bring back the outer path.
 */
#include "support/module_path_override.h"

#include <utility>

#include "platform/module_path.h"

namespace testing_support {

ModulePathOverride::ModulePathOverride(std::string path) {
  platform::SetModuleFilePathForTesting(std::move(path));
}

ModulePathOverride::~ModulePathOverride() { platform::SetModuleFilePathForTesting(""); }

UnknownModulePath::UnknownModulePath() { platform::SetModuleFilePathUnknownForTesting(); }

UnknownModulePath::~UnknownModulePath() { platform::SetModuleFilePathForTesting(""); }

}  // namespace testing_support
