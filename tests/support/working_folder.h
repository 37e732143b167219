#pragma once

#include <filesystem>

namespace testing_support {

// Makes folder the working folder for as long as the object lives, as a player's shell may stand
// in another folder when the program starts; the previous one comes back when it goes.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder)
      : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(m_previous); }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  std::filesystem::path m_previous;
};

}  // namespace testing_support
