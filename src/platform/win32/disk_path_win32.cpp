/*
 * Hands each path back unchanged, for lookup and creation alike.
 */
#include "platform/disk_path.h"

namespace platform {

std::string PathOnDisk(const std::string& path) { return path; }

std::string PathOnDiskForCreate(const std::string& path) { return path; }

}  // namespace platform
