#include "posix/windows_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

#include "platform/code_page.h"
#include "posix/ansi_code_page.h"

namespace platform::posix {
namespace {

constexpr bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::u16string Units(std::string_view codePageText) {
  std::u16string units;
  if (!AnsiCodePage().ToUtf16(codePageText, units)) units.clear();
  return units;
}

// The upper case of each ASCII unit. Nearly every unit of a name is one: their upper case is
// looked up once for all of them.
const std::array<char16_t, 0x80>& AsciiUpper() {
  static const std::array<char16_t, 0x80> ascii = [] {
    std::array<char16_t, 0x80> upper{};
    for (char16_t u = 0; u < upper.size(); ++u) upper[u] = code_pages::UpperCaseUnit(u);
    return upper;
  }();
  return ascii;
}

char16_t Upper(char16_t unit) {
  return unit < 0x80 ? AsciiUpper()[unit] : code_pages::UpperCaseUnit(unit);
}

// A unit that a Windows file name may hold.
constexpr bool IsWindowsNameUnit(char16_t unit) {
  return !((unit >= 1 && unit <= 31) || unit == u'\\' || unit == u'<' || unit == u'>' ||
           unit == u':' || unit == u'"' || unit == u'|' || unit == u'?' || unit == u'*');
}

// What each byte of a name tells, as bits: kBeyondAscii for a byte of 0x80 or above, which may be
// part of a character that is other bytes in UTF-8; kNoWindowsName for a byte below, a unit of its
// own, that no Windows name may hold.
constexpr unsigned char kBeyondAscii = 1;
constexpr unsigned char kNoWindowsName = 2;
constexpr std::array<unsigned char, 256> kNameBytes = [] {
  std::array<unsigned char, 256> bits{};
  for (unsigned byte = 0; byte < bits.size(); ++byte) {
    if (byte >= 0x80) {
      bits[byte] = kBeyondAscii;
    } else if (!IsWindowsNameUnit(static_cast<char16_t>(byte))) {
      bits[byte] = kNoWindowsName;
    }
  }
  return bits;
}();

// The bits of kNameBytes that some byte of text has.
unsigned NameBitsOf(std::string_view text) {
  unsigned bits = 0;
  for (const char c : text) bits |= kNameBytes[static_cast<unsigned char>(c)];
  return bits;
}

// True when a text of those bits is the same bytes in the ANSI code page and in UTF-8, each byte
// its own unit, as nearly every name is.
bool IsSameInUtf8(unsigned nameBits) {
  return (nameBits & kBeyondAscii) == 0 && AnsiCodePage().KeepsAscii();
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool MatchFrom(std::u16string_view name, std::u16string_view pattern) {
  // Iterative glob with one backtrack point: linear in practice, never recursive.
  std::size_t n = 0, p = 0, starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || Upper(pattern[p]) == Upper(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::u16string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace

SplitPath Split(std::string_view path) {
  SplitPath split;
  // Separators are found character by character: the trail byte 0x5C of a double-byte character
  // separates nothing.
  std::size_t elementStart = 0;
  bool inElement = false;
  bool separatorLast = false;
  for (std::size_t i = 0; i < path.size();) {
    const std::size_t length = CharacterLength(path, i);
    const bool separator = length == 1 && IsSeparator(path[i]);
    if (i == 0) split.absolute = separator;
    if (separator && inElement) {
      split.elements.emplace_back(path.substr(elementStart, i - elementStart));
    } else if (!separator && !inElement) {
      elementStart = i;
    }
    inElement = !separator;
    separatorLast = separator;
    i += length;
  }
  if (inElement) split.elements.emplace_back(path.substr(elementStart));
  split.trailingSeparator = separatorLast;
  if (!split.trailingSeparator && !split.elements.empty()) {
    std::string& last = split.elements.back();
    while (!last.empty() && last.back() == ' ' &&
           (last.size() == 1 || CharacterLength(last, last.size() - 2) == 1)) {
      last.pop_back();
    }
    if (last.empty()) split.elements.pop_back();
  }
  return split;
}

bool IsWindowsName(std::u16string_view name) {
  return std::all_of(name.begin(), name.end(), IsWindowsNameUnit);
}

namespace {

// A name from one encoding in the other, through its UTF-16 units: none when it does not convert
// or when no Windows folder can hold it.
template <typename Decode, typename Encode>
std::optional<std::string> Reencoded(std::string_view name, Decode decode, Encode encode) {
  if (const unsigned bits = NameBitsOf(name); IsSameInUtf8(bits)) {
    if ((bits & kNoWindowsName) != 0) return std::nullopt;
    return std::string(name);
  }
  std::u16string units;
  std::string text;
  if (!decode(name, units) || !IsWindowsName(units) || !encode(units, text)) return std::nullopt;
  return text;
}

}  // namespace

std::optional<std::string> DiskName(std::string_view element) {
  return Reencoded(
      element,
      [](std::string_view text, std::u16string& units) {
        return AnsiCodePage().ToUtf16(text, units);
      },
      code_pages::Utf16ToUtf8);
}

std::optional<std::string> ListedName(std::string_view diskName) {
  return Reencoded(diskName, code_pages::Utf8ToUtf16,
                   [](std::u16string_view units, std::string& text) {
                     return AnsiCodePage().FromUtf16(units, text);
                   });
}

std::optional<std::string> ListedPath(std::string_view diskPath) {
  std::string listed;
  std::size_t start = 0;
  while (start < diskPath.size()) {
    std::size_t end = diskPath.find('/', start);
    if (end == std::string_view::npos) end = diskPath.size();
    if (end > start) {
      const std::optional<std::string> name = ListedName(diskPath.substr(start, end - start));
      if (!name) return std::nullopt;
      listed += '\\';
      listed += *name;
    }
    start = end + 1;
  }
  if (listed.empty()) listed = "\\";
  return listed;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

void AppendListingKey(std::string_view name, std::u16string& keys) {
  const char16_t rank = name == "." ? 0 : name == ".." ? 1 : 2;
  if (IsSameInUtf8(NameBitsOf(name))) {
    const std::array<char16_t, 0x80>& upper = AsciiUpper();
    const std::size_t at = keys.size();
    keys.resize(at + 1 + name.size());
    char16_t* key = keys.data() + at;
    *key = rank;
    for (const char c : name) *++key = upper[static_cast<unsigned char>(c)];
    return;
  }
  keys += rank;
  for (const char16_t unit : Units(name)) keys += Upper(unit);
}

bool ListingLess(std::string_view a, std::string_view b) {
  std::u16string keyA;
  std::u16string keyB;
  AppendListingKey(a, keyA);
  AppendListingKey(b, keyB);
  if (const int order = keyA.compare(keyB); order != 0) return order < 0;
  // The same name without regard to case: the units decide, then the bytes.
  const std::u16string unitsA = Units(a);
  const std::u16string unitsB = Units(b);
  if (const int order = unitsA.compare(unitsB); order != 0) return order < 0;
  return a < b;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;
  return MatchFrom(Units(name), Units(pattern));
}

std::optional<std::string> FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
    target.resize(static_cast<std::size_t>(length));
    if (target.front() != '/') {
      const std::size_t slash = path.rfind('/');
      target = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + target;
    }
    path = target;
  }
  return std::nullopt;
}

std::string Join(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::string(name);
  std::string joined;
  joined.reserve(dir.size() + 1 + name.size());
  joined += dir;
  if (joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

std::optional<std::string> FindEntry(const std::string& dir, std::string_view name) {
  if (name == "." || name == "..") return std::string(name);
  const std::optional<std::string> disk = DiskName(name);
  if (!disk) return std::nullopt;
  // The exact name wins and costs one system call: the usual case.
  if (Exists(Join(dir, *disk))) return disk;
  std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(dir.empty() ? "." : dir.c_str()),
                                              ::closedir);
  if (!listing) return std::nullopt;
  std::u16string wanted;
  code_pages::Utf8ToUtf16(*disk, wanted);
  std::optional<std::string> best;
  std::optional<std::string> bestListed;
  std::u16string units;
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string_view candidate(entry->d_name);
    if (!code_pages::Utf8ToUtf16(candidate, units) || !EqualIgnoringCase(units, wanted)) continue;
    // Only a name the game can see is reached.
    std::optional<std::string> listed = ListedName(candidate);
    if (listed && (!bestListed || ListingLess(*listed, *bestListed))) {
      best = std::string(candidate);
      bestListed = std::move(listed);
    }
  }
  return best;
}

static std::optional<std::string> ExactPath(const SplitPath& split, std::size_t count) {
  std::string exact = split.absolute ? "/" : "";
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<std::string> disk = DiskName(split.elements[i]);
    if (!disk) return std::nullopt;
    // Join, in place.
    if (!exact.empty() && exact.back() != '/') exact += '/';
    exact += *disk;
  }
  return exact;
}

std::optional<std::string> ExactPath(const SplitPath& split) {
  return ExactPath(split, split.elements.size());
}

namespace {

// What a byte is to a path in which nothing needs the split's care.
enum class PlainByte : unsigned char { kName, kSeparator, kOther };
constexpr std::array<PlainByte, 256> kPlainBytes = [] {
  std::array<PlainByte, 256> kinds{};
  for (unsigned byte = 0; byte < kinds.size(); ++byte) {
    if (IsSeparator(static_cast<char>(byte))) {
      kinds[byte] = PlainByte::kSeparator;
    } else if (byte < 0x20 || byte >= 0x80 || !IsWindowsNameUnit(static_cast<char16_t>(byte))) {
      kinds[byte] = PlainByte::kOther;
    }
  }
  return kinds;
}();

// ExactPathOf for a path in which nothing needs the split's care: every byte below 0x80 in a code
// page that keeps them (no double-byte character, and each name on the disk is the same bytes), no
// byte that no Windows folder can hold, no run of separators, no separator or blank at the end.
// None for any other path.
std::optional<std::string> PlainExactPath(std::string_view path) {
  if (path.empty() || path.back() == ' ' || IsSeparator(path.back()) ||
      !AnsiCodePage().KeepsAscii()) {
    return std::nullopt;
  }
  // Nearly every path is plain: the copy is checked, and its separators made "/", in one walk. A
  // run of separators then shows as a "/" before a separator.
  std::string exact(path);
  char* const text = exact.data();
  for (std::size_t i = 0; i < path.size(); ++i) {
    const PlainByte kind = kPlainBytes[static_cast<unsigned char>(text[i])];
    if (kind == PlainByte::kName) continue;
    if (kind == PlainByte::kOther || (i > 0 && text[i - 1] == '/')) return std::nullopt;
    text[i] = '/';
  }
  return exact;
}

}  // namespace

std::optional<std::string> ExactPathOf(std::string_view path) {
  if (std::optional<std::string> plain = PlainExactPath(path)) return plain;
  const SplitPath split = Split(path);
  if (split.trailingSeparator) return std::nullopt;
  return ExactPath(split);
}

std::optional<std::string> WalkElements(const SplitPath& split, std::size_t count) {
  std::string current = split.absolute ? "/" : "";
  // When every element exists under its exact name, the walk would take each of them as written:
  // one system call settles the usual case.
  const std::optional<std::string> exact = ExactPath(split, count);
  if (!exact) return std::nullopt;
  if (count > 0 && Exists(*exact)) return exact;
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
  // A walk through every element has found each of them; only the start needs a look.
  if (!resolved || (split.elements.empty() && !Exists(*resolved))) return std::nullopt;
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
  const std::optional<std::string> disk = DiskName(name);
  if (name == "." || name == ".." || !disk) return std::nullopt;
  // A file that exists under exactly the names as written is the one: one system call settles
  // the usual case.
  if (std::optional<std::string> exact = ExactPath(split); exact && Exists(*exact)) return exact;
  std::optional<std::string> folder = WalkElements(split, split.elements.size() - 1);
  if (!folder) return std::nullopt;
  std::optional<std::string> existing = FindEntry(*folder, name);
  return Join(*folder, existing ? *existing : *disk);
}

}  // namespace platform::posix
