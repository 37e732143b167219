#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Windows path rules on a POSIX file system. Paths arrive in Windows form, in the ANSI code page:
// "\" and "/" both separate (a trail byte 0x5C of a double-byte character does not), a run of
// separators counts as one, a blank at the end of the last element is dropped, and every element,
// converted to UTF-8 for the disk, is looked up as Windows looks it up: an entry with exactly the
// element's name wins, otherwise the first match without regard to case in listing order.
namespace platform::posix {

struct SplitPath {
  bool absolute = false;           // began with a separator: from the file system's root
  bool trailingSeparator = false;  // ended with a separator: names a folder, never a file
  std::vector<std::string> elements;
};

SplitPath Split(std::string_view path);

// True for a name (UTF-16) that a Windows folder can hold: no "\\", none of < > : " | ? *, no byte
// 1 to 31. Other names on the disk are invisible: no listing shows them and no path element reaches
// them, so that a name such as x\..\..\victim, unpacked from an archive, never turns into a way
// out.
bool IsWindowsName(std::u16string_view name);

// The name on the disk (UTF-8) of a path element in the ANSI code page; none for an element
// that does not convert or that no Windows folder can hold.
std::optional<std::string> DiskName(std::string_view element);

// The name the game sees (ANSI code page) for a name on the disk; none for a name that is not
// UTF-8, that the code page cannot write (no nearest character stands in), or that no Windows
// folder can hold: such names are invisible.
std::optional<std::string> ListedName(std::string_view diskName);

// UTF-16 texts compared as Windows compares file names: each unit by its simple upper case.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);

// The listing order of a folder, on names the game sees: "." and ".." first, then by the
// upper-cased UTF-16 units, a shorter name first, ties by the units themselves (the order Wine
// lists a folder in, and that of the game's own file system for ASCII names).
bool ListingLess(std::string_view a, std::string_view b);
// Most of a name's place in that order, worked out once, appended to keys (so that the keys of a
// whole listing can share one text): a unit for its rank ("." 0, ".." 1, every other name 2), then
// its units upper-cased (none for a name that does not convert). Names whose keys differ are in
// the order of their keys, so that a listing is sorted without converting each name again at every
// comparison; of names with the same key, ListingLess tells the first.
void AppendListingKey(std::string_view name, std::u16string& keys);

// The path the game sees (Windows form, ANSI code page) for an absolute path on the disk: "\"
// and each element as ListedName gives it ("/" alone is "\"). None when an element is invisible.
std::optional<std::string> ListedPath(std::string_view diskPath);

// Windows wildcard matching of one name the game sees: "*" any run, "?" any one character,
// letters without case as in EqualIgnoringCase;
// "*.*" matches every name, with or without a dot.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// The name on the disk of the entry of the POSIX folder dir that the element name (ANSI code
// page) reaches: the exact name, else the first name equal without regard to case in listing
// order; or none.
std::optional<std::string> FindEntry(const std::string& dir, std::string_view name);

// The POSIX folder reached from the start (the root, or the working folder) through the first count
// elements of split, or none when one of them is missing.
std::optional<std::string> WalkElements(const SplitPath& split, std::size_t count);

// The POSIX path that the elements of split name under exactly those names (each converted to its
// name on the disk), whether it exists or not; none when an element has no name on the disk. It is
// the path that the elements reach whenever it exists: the exact name wins.
std::optional<std::string> ExactPath(const SplitPath& split);

// ExactPath of the split of path, or none when path ends with a separator. The usual path (ASCII,
// single separators, each element a name that a Windows folder can hold, no blank at the end) is
// worked out from the path as it stands, without splitting it into elements.
std::optional<std::string> ExactPathOf(std::string_view path);

// The POSIX path of an existing entry named by a Windows-form path, or none.
std::optional<std::string> ResolveExisting(std::string_view path);

// The POSIX path at which to create or replace a file: its folder must exist; the file itself is
// the existing entry that matches its name, else the name as written. None for a path that ends
// with a separator or names no file.
std::optional<std::string> ResolveForCreate(std::string_view path);

// Follows symbolic links from the POSIX path path to the file that they finally name, which may not
// exist yet; none for a loop or a link that cannot be read.
std::optional<std::string> FollowLinks(std::string path);

// The POSIX form of a path that is already resolved element by element ("a/b" from "a", "b").
std::string Join(const std::string& dir, std::string_view name);

}  // namespace platform::posix
