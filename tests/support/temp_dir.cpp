/*
 * Gives each test its own folder on disk and records what lies in it, so that a test can compare
 * the state before and after an operation. Snapshot and StampedSnapshot turn a folder into a map
 * keyed by relative path; the stamped one adds what StampOf reads straight from the system, in a
 * Windows or a POSIX variant. BackDate belongs after the fixture files are written and before the
 * first stamped snapshot, because it changes the very times that the stamps hold.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#endif

namespace testing_support {

namespace {

#ifdef _WIN32
// A handle on the file or folder for its attributes alone; a folder opens only with backup
// semantics.
HANDLE OpenForAttributes(const std::filesystem::path& path, DWORD access) {
  HANDLE handle =
      CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null. On success the caller owns
  // the handle and has to close it.
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
  return handle;
}

Stamp StampOf(const std::filesystem::path& path) {
  HANDLE handle = OpenForAttributes(path, FILE_READ_ATTRIBUTES);
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  // Closed before the check below, so that the throw does not leak the handle.
  CloseHandle(handle);
  if (!known) throw std::runtime_error("cannot stat " + path.string());
  // Joins two 32-bit halves; the cast comes first because shifting a DWORD by 32 is undefined.
  // High 1 and low 5 give 4294967301.
  const auto wide = [](DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
  };
  return Stamp{info.dwVolumeSerialNumber, wide(info.nFileIndexHigh, info.nFileIndexLow),
               static_cast<std::int64_t>(
                   wide(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime))};
}

void SetWrittenADayBack(const std::filesystem::path& path) {
  HANDLE handle = OpenForAttributes(path, FILE_WRITE_ATTRIBUTES);
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks;
  ticks.LowPart = now.dwLowDateTime;
  ticks.HighPart = now.dwHighDateTime;
  // A FILETIME counts 100-nanosecond ticks, 10,000,000 to the second, so a day is 864,000,000,000.
  // Subtracting from the joined 64-bit value carries the borrow into the high half.
  ticks.QuadPart -= 24ull * 3600 * 10'000'000;
  FILETIME dayBack{ticks.LowPart, ticks.HighPart};
  const bool set = SetFileTime(handle, nullptr, nullptr, &dayBack) != 0;
  CloseHandle(handle);
  if (!set) throw std::runtime_error("cannot set the time of " + path.string());
}
#else
Stamp StampOf(const std::filesystem::path& path) {
  struct stat info;
  // lstat stamps a symbolic link itself, not the file it points to.
  if (lstat(path.c_str(), &info) != 0) throw std::runtime_error("cannot stat " + path.string());
  // Widened to 64 bits before scaling to nanoseconds: 2 s and 5 ns become 2000000005.
  return Stamp{
      static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

void SetWrittenADayBack(const std::filesystem::path& path) {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  now.tv_sec -= 24 * 3600;
  // The first slot is the access time, which UTIME_OMIT leaves alone; the second is the time of
  // last writing.
  const struct timespec times[2] = {{0, UTIME_OMIT}, now};
  if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
    throw std::runtime_error("cannot set the time of " + path.string());
  }
}
#endif

}  // namespace

TempDir::TempDir(Naming naming) {
  // Shared by all TempDir objects of the process, so two of them mix a different count into their
  // names even if the random numbers agree.
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name;
    if (naming == Naming::EightDotThree) {
      // "ss" and six hexadecimal digits; a name that is taken is drawn again below.
      char digits[7];
      // The mask keeps 24 bits, which is at most six digits and fits the buffer with its
      // terminator; 0x1a2b becomes "001a2b", and the folder "ss001a2b" has eight characters.
      std::snprintf(digits, sizeof digits, "%06x", (random() ^ counter++) & 0xFFFFFFu);
      name = std::string("ss") + digits;
    } else {
      name = "soundsetup-test-" + std::to_string(random()) + "-" + std::to_string(counter++);
    }
    std::filesystem::path candidate = base / name;
    std::error_code error;
    // False both for a name already taken and for an error, so a folder that existed before is
    // never adopted; either way the next attempt draws a new name.
    if (std::filesystem::create_directory(candidate, error)) {
      // Resolves symbolic links in the system's temporary path, so that m_path is the real
      // location.
      m_path = std::filesystem::canonical(candidate);
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code error;
  // Tests may have taken permissions away; give them back so that everything can go.
  for (auto it = std::filesystem::recursive_directory_iterator(
           m_path, std::filesystem::directory_options::skip_permission_denied, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::error_code ignored;
    // Setting permissions follows links, which could change a file outside the folder. A subfolder
    // gets its rights back here before the iterator steps into it.
    if (!it->is_symlink(ignored)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    }
  }
  // The error_code overload reports failure without a filesystem_error, which must not leave a
  // destructor.
  std::filesystem::remove_all(m_path, error);
}

std::filesystem::path TempDir::operator/(std::string_view relative) const {
  return m_path / std::filesystem::path(std::string(relative)).make_preferred();
}

std::string ProductPath(const std::filesystem::path& path) {
  std::string text = path.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> FileNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

Tree Snapshot(const std::filesystem::path& root) {
  Tree tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    // Works on the text of the paths alone: root /t/a and entry /t/a/b/c.ini give the key b/c.ini.
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    tree[relative] = entry.is_directory() ? "<folder>" : ReadBytes(entry.path());
  }
  return tree;
}

// GoogleTest finds this overload through the namespace of StampedEntry and uses it when a
// comparison fails.
void PrintTo(const StampedEntry& entry, std::ostream* out) {
  *out << ::testing::PrintToString(entry.content) << ", file " << entry.stamp.volume << ":"
       << entry.stamp.index << ", written " << entry.stamp.written;
}

StampedTree StampedSnapshot(const std::filesystem::path& root) {
  StampedTree tree;
  // The recursive iterator does not yield the root, so it is added by hand.
  tree["."] = StampedEntry{"<folder>", StampOf(root)};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    tree[relative] = StampedEntry{entry.is_directory() ? "<folder>" : ReadBytes(entry.path()),
                                  StampOf(entry.path())};
  }
  return tree;
}

void BackDate(const std::filesystem::path& root) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    SetWrittenADayBack(entry.path());
  }
  SetWrittenADayBack(root);
}

}  // namespace testing_support
