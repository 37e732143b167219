// Writes a catalog archive in the game's format: the one catalog writer of every test harness,
// also of those written in other languages.
//   make_catalog OUTPUT                            the sample installation's archive
//   make_catalog OUTPUT NAME FILE [NAME FILE ...]  the members NAME in that order, each holding
//                                                  the bytes of FILE
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/catalog_writer.h"
#include "tools/sample_catalog.h"

namespace {

bool ReadWhole(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: make_catalog OUTPUT [NAME FILE ...]\n");
    return 2;
  }
  std::string archive;
  if (argc == 2) {
    archive = sample_catalog::Archive();
  } else {
    std::vector<testing_support::CatalogMember> members;
    for (int i = 2; i < argc; i += 2) {
      testing_support::CatalogMember member{argv[i], {}};
      if (!ReadWhole(argv[i + 1], member.data)) {
        std::fprintf(stderr, "cannot read %s\n", argv[i + 1]);
        return 1;
      }
      members.push_back(std::move(member));
    }
    archive = testing_support::WriteCatalog(members);
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
