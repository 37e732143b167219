// A console program for the tests of the installation root: they copy it into installation
// folders and start it the ways a player might. It prints the module path as the system gave it,
// then the installation root, one per line.
#include <cstdio>
#include <string>

#include "paths/install_root.h"
#include "platform/module_path.h"

int main() {
  std::string root;
  GetInstallRoot(root);
  std::printf("%s\n%s\n", platform::ModuleFilePath().c_str(), root.c_str());
  return 0;
}
