#include "posix/windows_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace platform::posix {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Every element is a name some Windows folder could hold: none of the separators climbs out
// through a name that holds one, and none of the fast paths below can reach such a name.
bool AllWindowsNames(const SplitPath& split, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (!IsWindowsName(split.elements[i])) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool MatchFrom(std::string_view name, std::string_view pattern) {
  // Iterative glob with one backtrack point: linear in practice, never recursive.
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || AsciiUpper(pattern[p]) == AsciiUpper(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

SplitPath Split(std::string_view path) {
  SplitPath split;
  split.absolute = !path.empty() && IsSeparator(path.front());
  split.trailingSeparator = !path.empty() && IsSeparator(path.back());
  std::size_t i = 0;
  while (i < path.size()) {
    while (i < path.size() && IsSeparator(path[i])) ++i;
    std::size_t end = i;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end > i) split.elements.emplace_back(path.substr(i, end - i));
    i = end;
  }
  if (!split.trailingSeparator && !split.elements.empty()) {
    std::string& last = split.elements.back();
    while (!last.empty() && last.back() == ' ') last.pop_back();
    if (last.empty()) split.elements.pop_back();
  }
  return split;
}

bool IsWindowsName(std::string_view name) {
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 1 && byte <= 31) || c == '\\' || c == '<' || c == '>' || c == ':' || c == '"' ||
        c == '|' || c == '?' || c == '*') {
      return false;
    }
  }
  return true;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

bool ListingLess(std::string_view a, std::string_view b) {
  const auto rank = [](std::string_view name) { return name == "." ? 0 : name == ".." ? 1 : 2; };
  if (rank(a) != rank(b)) return rank(a) < rank(b);
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const auto ua = static_cast<unsigned char>(AsciiUpper(a[i]));
    const auto ub = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (ua != ub) return ua < ub;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const auto ra = static_cast<unsigned char>(a[i]);
    const auto rb = static_cast<unsigned char>(b[i]);
    if (ra != rb) return ra < rb;
  }
  return false;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;
  return MatchFrom(name, pattern);
}

std::string Join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string joined = dir;
  if (joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

std::optional<std::string> FindEntry(const std::string& dir, std::string_view name) {
  if (name == "." || name == "..") return std::string(name);
  if (!IsWindowsName(name)) return std::nullopt;
  // The exact name wins and costs one system call: the usual case.
  if (Exists(Join(dir, name))) return std::string(name);
  std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(dir.empty() ? "." : dir.c_str()),
                                              ::closedir);
  if (!listing) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(listing.get())) {
    std::string_view candidate(entry->d_name);
    if (EqualIgnoringAsciiCase(candidate, name) && (!best || ListingLess(candidate, *best))) {
      best = std::string(candidate);
    }
  }
  return best;
}

std::optional<std::string> WalkElements(const SplitPath& split, std::size_t count) {
  if (!AllWindowsNames(split, count)) return std::nullopt;
  std::string current = split.absolute ? "/" : "";
  // When every element exists under its exact name, the walk would take each of them as written:
  // one system call settles the usual case.
  std::string exact = current;
  for (std::size_t i = 0; i < count; ++i) exact = Join(exact, split.elements[i]);
  struct stat info;
  if (count > 0 && ::lstat(exact.c_str(), &info) == 0) return exact;
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<std::string> found = FindEntry(current, split.elements[i]);
    if (!found) return std::nullopt;
    current = Join(current, *found);
  }
  if (current.empty()) current = ".";
  return current;
}

std::optional<std::string> ResolveExisting(std::string_view path) {
  if (path.empty()) return std::nullopt;
  const SplitPath split = Split(path);
  std::optional<std::string> resolved = WalkElements(split, split.elements.size());
  if (!resolved || !Exists(*resolved)) return std::nullopt;
  // A closing separator names a folder: a file is not reached through it.
  struct stat info;
  if (split.trailingSeparator &&
      (::stat(resolved->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
    return std::nullopt;
  }
  return resolved;
}

std::optional<std::string> ResolveForCreate(std::string_view path) {
  const SplitPath split = Split(path);
  if (split.trailingSeparator || split.elements.empty()) return std::nullopt;
  const std::string& name = split.elements.back();
  if (name == "." || name == ".." || !IsWindowsName(name)) return std::nullopt;
  std::optional<std::string> folder = WalkElements(split, split.elements.size() - 1);
  if (!folder) return std::nullopt;
  std::optional<std::string> existing = FindEntry(*folder, name);
  return Join(*folder, existing ? *existing : name);
}

}  // namespace platform::posix
