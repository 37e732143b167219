#include "paths/install_root.h"

#include "platform/code_page.h"
#include "platform/module_path.h"

void GetInstallRoot(std::string& root) {
  // The executable's path and its long form are not limited to 260 bytes: a deeper installation
  // still gets its full folder path.
  root = platform::ModuleFilePath();
  const std::ptrdiff_t lastSeparator = platform::FindLastChar(root, '\\');
  root.resize(static_cast<std::size_t>(lastSeparator + 1));
  std::string longForm;
  // When the system cannot give the long form, the folder as the system named it serves.
  if (!root.empty() && platform::LongPathName(root, longForm)) root = longForm;
}
