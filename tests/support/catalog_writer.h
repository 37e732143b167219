#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds catalog archives in the game's format for tests and for the sample installation: the
// product only ever reads them.
namespace testing_support {

struct CatalogMember {
  std::string name;  // stored with a terminating zero byte
  std::string data;
};

// The fields that a reader skips: the 16-byte leading block and the two values after the count.
struct CatalogHeader {
  std::string leading = std::string(16, '\0');  // padded with zero bytes or cut to 16 bytes
  std::uint32_t first = 0;
  std::uint32_t second = 0;
};

// A well-formed archive: the header, one directory record per member, then the members' data back
// to back in directory order.
std::string WriteCatalog(const std::vector<CatalogMember>& members,
                         const CatalogHeader& header = {});

// Pieces for archives laid out by hand, damaged ones included.
std::string LittleEndian32(std::uint32_t value);
// The 28 bytes before the directory: leading block, member count, the two skipped values.
std::string CatalogPrologue(std::int32_t count, const CatalogHeader& header = {});
// A directory record whose name length is the size of nameField (which carries its own zero byte,
// or none).
std::string DirectoryRecord(std::uint32_t offset, std::string_view nameField);
// A directory record with any stated name length, whatever the bytes that follow.
std::string DirectoryRecord(std::uint32_t offset, std::uint32_t nameLength,
                            std::string_view nameBytes);

}  // namespace testing_support
