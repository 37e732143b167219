#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>

// What the fuzz targets that touch files share: a folder of the process's own, and paths as the
// product names them.

// A folder of this process's own, named after the target, on a memory file system where there is
// one, so that the flush of every save costs nothing; removed when the process ends normally.
inline const std::filesystem::path& FuzzWorkFolder(std::string_view target) {
  struct Owner {
    std::filesystem::path path;
    explicit Owner(std::string_view name) {
      std::error_code error;
      std::filesystem::path base = "/dev/shm";
      if (!std::filesystem::is_directory(base, error)) {
        base = std::filesystem::temp_directory_path();
      }
      path = base / (std::string(name) + "-" + std::to_string(::getpid()));
      std::filesystem::create_directories(path, error);
    }
    ~Owner() {
      std::error_code error;
      std::filesystem::remove_all(path, error);
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
  };
  static const Owner owner(target);
  return owner.path;
}

// The path as the product names it: "\" separators.
inline std::string ProductPath(const std::filesystem::path& path) {
  std::string text = path.string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}
