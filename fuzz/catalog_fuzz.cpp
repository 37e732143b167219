// Catalog archives of any content: the directory reader and the extraction must neither crash nor
// read or allocate beyond the archive, and an extraction writes one whole file or nothing.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "catalog/catalog_archive.h"

namespace {

struct Workspace {
  std::filesystem::path archiveFile;
  std::string archive;  // the product's path form
  std::filesystem::path output;
  std::string outputFolder;
};

std::string ProductForm(const std::filesystem::path& path) {
  std::string text = path.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

const Workspace& TheWorkspace() {
  // Never destroyed, so that the clean-up at exit can still name the folder.
  static const Workspace& workspace = *[] {
    std::string pattern = (std::filesystem::temp_directory_path() / "catalog-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    auto* w = new Workspace;
    const std::filesystem::path root = pattern;
    w->archiveFile = root / "flightdata.cat";
    w->archive = ProductForm(w->archiveFile);
    w->output = root / "out";
    std::filesystem::create_directory(w->output);
    w->outputFolder = ProductForm(w->output) + "\\";
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(TheWorkspace().archiveFile.parent_path(), ignored);
    });
    return w;
  }();
  return workspace;
}

// A stored name that, asked for, would name a file outside the output folder or no file at all.
bool UsableAsRequest(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

std::vector<std::filesystem::path> OutputFiles(const Workspace& w) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(w.output)) {
    files.push_back(entry.path());
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Workspace& w = TheWorkspace();
  {
    std::ofstream out(w.archiveFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
  }

  CCatalogArchive archive;
  archive.Open(w.archive);
  std::vector<std::string> requests = {"soundlist.ini"};
  for (const auto& entry : archive.Entries()) {
    if (requests.size() >= 4) break;
    if (UsableAsRequest(entry->name)) requests.push_back(entry->name);
  }
  for (const std::string& request : requests) {
    const int result = archive.Extract(request, w.outputFolder);
    const std::vector<std::filesystem::path> files = OutputFiles(w);
    // One whole member or nothing, and never a temporary file left behind.
    if (result == 0 && !files.empty()) std::abort();
    if (result == 1 && (files.size() != 1 || std::filesystem::file_size(files[0]) > size)) {
      std::abort();
    }
    for (const auto& file : files) std::filesystem::remove(file);
  }
  archive.Close();
  return 0;
}
