#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

namespace testing_support {

// A fresh folder for one test, removed with everything in it when the object goes.
class TempDir {
 public:
  // How the folder is named: a long name, or one that is a valid 8.3 name itself. Wine makes the
  // 8.3 names of long names from a short hash, which two folders side by side can share; a path
  // through such a name may then lead into the other folder.
  enum class Naming { Long, EightDotThree };

  explicit TempDir(Naming naming = Naming::Long);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // A path below the folder, from a relative path written with "/".
  std::filesystem::path operator/(std::string_view relative) const;

 private:
  std::filesystem::path m_path;
};

// The path as the product names it: Windows form, "\" separators (on POSIX, /tmp/x is \tmp\x).
std::string ProductPath(const std::filesystem::path& path);

// Whole-file helpers for fixtures; they create missing parent folders when writing.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& path);

// The names of the entries directly in folder, files and folders alike: shows that an operation
// left exactly the files it should, and no temporary file beside them. Empty for a missing folder.
std::set<std::string> FileNames(const std::filesystem::path& folder);

// Every file and folder under a folder, by relative path ("/" separators): a file's content, or
// "<folder>". Two snapshots compare equal when nothing below the folder changed.
using Tree = std::map<std::string, std::string>;
Tree Snapshot(const std::filesystem::path& root);

// What the disk tells of a file or folder beyond its content: which one it is (volume and inode,
// or file index on Windows; a file replaced by a copy is another one) and when it was last
// written (nanoseconds on POSIX, 100-nanosecond ticks on Windows). Read by the tests themselves,
// not through the product's platform layer.
struct Stamp {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  std::int64_t written = 0;
  bool operator==(const Stamp&) const = default;
};

// A file's content, or "<folder>", with its stamp.
struct StampedEntry {
  std::string content;
  Stamp stamp;
  bool operator==(const StampedEntry&) const = default;
};
void PrintTo(const StampedEntry& entry, std::ostream* out);

// Snapshot with the stamp of each entry, the folder itself included as ".". Two of them compare
// equal when nothing below the folder was written, replaced, created or deleted, even a file
// created and deleted again in between (its folder was written).
using StampedTree = std::map<std::string, StampedEntry>;
StampedTree StampedSnapshot(const std::filesystem::path& root);

// Sets the time of last writing of the folder and of every file and folder below it a day back,
// so that a write during the test shows however coarse the clock of the file system.
void BackDate(const std::filesystem::path& root);

}  // namespace testing_support
