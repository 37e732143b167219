#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Windows path rules on a POSIX file system. Paths arrive in Windows form: "\" and "/" both
// separate, a run of separators counts as one, a blank at the end of the last element is dropped,
// and every element is looked up without regard to ASCII letter case: an entry with exactly the
// element's name wins, otherwise the first case-insensitive match in listing order.
namespace platform::posix {

struct SplitPath {
  bool absolute = false;           // began with a separator: from the file system's root
  bool trailingSeparator = false;  // ended with a separator: names a folder, never a file
  std::vector<std::string> elements;
};

SplitPath Split(std::string_view path);

// True for a name that a Windows folder can hold: no "\\", none of < > : " | ? *, no byte 1 to 31.
// Other names on the disk are invisible: no listing shows them and no path element reaches them,
// so that a name such as x\..\..\victim, unpacked from an archive, never turns into a way out.
bool IsWindowsName(std::string_view name);

// ASCII letters compared without case; every other byte only matches itself.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

// The listing order of a folder: names compared byte-wise with ASCII letters upper-cased, ties
// broken by the raw bytes (the order the game's own file system lists). "." and ".." come first.
bool ListingLess(std::string_view a, std::string_view b);

// Windows wildcard matching of one name: "*" any run, "?" any one byte, letters without case;
// "*.*" matches every name, with or without a dot.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The name of the entry of the POSIX folder dir that the element name reaches, or none.
std::optional<std::string> FindEntry(const std::string& dir, std::string_view name);

// The POSIX folder reached from the start (the root, or the working folder) through the first count
// elements of split, or none when one of them is missing.
std::optional<std::string> WalkElements(const SplitPath& split, std::size_t count);

// The POSIX path of an existing entry named by a Windows-form path, or none.
std::optional<std::string> ResolveExisting(std::string_view path);

// The POSIX path at which to create or replace a file: its folder must exist; the file itself is
// the existing entry that matches its name, else the name as written. None for a path that ends
// with a separator or names no file.
std::optional<std::string> ResolveForCreate(std::string_view path);

// The POSIX form of a path that is already resolved element by element ("a/b" from "a", "b").
std::string Join(const std::string& dir, std::string_view name);

}  // namespace platform::posix
