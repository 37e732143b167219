// Writes the sample installation's catalog archive: make_sample_catalog OUTPUT
#include <cstdio>
#include <fstream>

#include "tools/sample_catalog.h"

int main(int argc, char** argv) {
  // argc counts the program name too. Wrong usage exits with 2, a failed write with 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample_catalog OUTPUT\n");
    return 2;
  }
  const std::string archive = sample_catalog::Archive();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(archive.data(), static_cast<std::streamsize>(archive.size()));
  // Closing flushes the buffered bytes, so the check below also catches errors that appear only
  // then.
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
