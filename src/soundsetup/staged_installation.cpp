#include "soundsetup/staged_installation.h"

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "platform/change_failure.h"
#include "platform/file.h"
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "settings/settings_document.h"
#include "settings/settings_reader.h"
#include "settings/settings_text.h"
#include "settings/settings_writer.h"
#include "soundsetup/run_report.h"

namespace {

// As a load opens a file: other programs may hold it open.
constexpr unsigned kOpenToLoad = CFile::modeRead | CFile::shareDenyNone;

std::size_t HashWith(std::size_t hash, std::uint64_t value) {
  return (hash ^ std::hash<std::uint64_t>()(value)) * 0x100000001b3ull;
}

// Bytes of the run's own as a read of a file takes them: up to the first 0x1A, with the byte of
// room after them that a reader of the buffer may write.
SettingsFileBytes BytesOf(std::string_view text) {
  if (const std::size_t end = text.find(settings_text::kEndOfFile); end != std::string_view::npos) {
    text = text.substr(0, end);
  }
  SettingsFileBytes read;
  read.bytes = std::make_unique_for_overwrite<char[]>(text.size() + 1);
  if (!text.empty()) std::memcpy(read.bytes.get(), text.data(), text.size());
  read.size = text.size();
  read.complete = true;
  return read;
}

// The directory search's answer for path on the disk.
bool ExistsOnDisk(const std::string& path) {
  CFileFind finder;
  return finder.FindFile(path);
}

}  // namespace

std::size_t CStagedInstallation::PlaceHash::operator()(const platform::FilePlace& place) const {
  return HashWith(HashWith(std::hash<std::u16string>()(place.name), place.folder.volume),
                  place.folder.index);
}

std::size_t CStagedInstallation::IdentityHash::operator()(
    const platform::FileIdentity& identity) const {
  return HashWith(HashWith(0, identity.volume), identity.index);
}

CStagedInstallation::Entry* CStagedInstallation::AtPlace(const platform::FilePlace& place) {
  const auto found = m_byPlace.find(place);
  return found == m_byPlace.end() ? nullptr : &m_entries[found->second];
}

CStagedInstallation::Entry* CStagedInstallation::EntryAt(const std::string& path) {
  if (m_entries.empty()) return nullptr;
  // A link that the run deleted is gone, wherever it led; anything else is looked up where its
  // links lead.
  const std::optional<platform::FilePlace> own =
      platform::PlaceOf(path, platform::Links::kOwnEntry);
  if (!own) return nullptr;
  if (Entry* entry = AtPlace(*own)) return entry;
  const std::optional<platform::FilePlace> final = platform::PlaceOf(path);
  return final && !(*final == *own) ? AtPlace(*final) : nullptr;
}

CStagedInstallation::Entry* CStagedInstallation::ChangedEntryAt(const std::string& path) {
  Entry* entry = EntryAt(path);
  return entry != nullptr && entry->state != State::kDisk ? entry : nullptr;
}

CStagedInstallation::Entry& CStagedInstallation::NewEntry(
    const platform::FilePlace& place, const std::string& path,
    std::optional<platform::FileIdentity> disk) {
  if (disk) m_diskFiles.insert(*disk);
  m_byPlace.emplace(place, m_entries.size());
  Entry& entry = m_entries.emplace_back();
  entry.place = place;
  entry.path = path;
  entry.disk = disk;
  return entry;
}

CStagedInstallation::FileRead CStagedInstallation::ReadOf(const Entry& entry) const {
  FileRead read;
  switch (entry.state) {
    case State::kDisk:
    case State::kGone:
      return read;
    case State::kBytes:
      read.bytes = BytesOf(entry.bytes);
      break;
    case State::kDocument:
      read.bytes = BytesOf(WriteSettings(*entry.document));
      break;
  }
  read.found = Found::kRead;
  read.length = static_cast<std::int64_t>(read.bytes.size);
  return read;
}

CStagedInstallation::FileRead CStagedInstallation::Read(const std::string& path, unsigned flags) {
  CFile file;
  if (file.Open(path, flags)) {
    // The usual case: a file of the disk that the run has not changed, read through this open.
    const std::optional<platform::FileIdentity>& identity = file.GetIdentity();
    const bool mayBeChanged = identity && m_diskFiles.contains(*identity);
    if (const Entry* entry = mayBeChanged ? ChangedEntryAt(path) : nullptr) return ReadOf(*entry);
    FileRead read;
    read.found = Found::kRead;
    read.length = file.GetLengthWhenOpened();
    read.bytes = ReadSettingsFileBytes(file);
    return read;
  }
  if (const Entry* entry = ChangedEntryAt(path)) return ReadOf(*entry);
  FileRead read;
  read.found = ExistsOnDisk(path) ? Found::kUnreadable : Found::kMissing;
  return read;
}

bool CStagedInstallation::Exists(const std::string& path) {
  if (const Entry* entry = ChangedEntryAt(path)) return entry->state != State::kGone;
  return ExistsOnDisk(path);
}

bool CStagedInstallation::Create(const std::string& path, std::string bytes) {
  // A creation goes where the path's links lead; but a link that the run deleted leads nowhere,
  // and the file is made in its place.
  std::optional<platform::FilePlace> place = platform::PlaceOf(path, platform::Links::kOwnEntry);
  if (place && AtPlace(*place) == nullptr) place = platform::PlaceOf(path);
  if (!place) return false;
  Entry* entry = AtPlace(*place);
  if (entry == nullptr) entry = &NewEntry(*place, path, std::nullopt);
  // A file the run deleted is made again, under the name that this creation gives it.
  entry->path = path;
  Become(*entry, State::kBytes, std::move(bytes));
  return true;
}

bool CStagedInstallation::Remove(const std::string& path) {
  // A deletion takes the entry that path names, a link itself and not what it leads to.
  const std::optional<platform::FilePlace> place =
      platform::PlaceOf(path, platform::Links::kOwnEntry);
  if (!place) return false;
  Entry* entry = AtPlace(*place);
  if (entry == nullptr) {
    if (!platform::IsRemovableFile(path)) return false;
    NewEntry(*place, path, platform::IdentifyFile(path)).state = State::kGone;
    return true;
  }
  if (entry->state == State::kGone) return false;
  if (entry->disk && !platform::IsRemovableFile(entry->path)) return false;
  Become(*entry, State::kGone);
  return true;
}

void CStagedInstallation::Become(Entry& entry, State state, std::string bytes) {
  // A document holds the list only while its entry is kDocument.
  if (m_held && &m_entries[*m_held] == &entry) m_held.reset();
  entry.state = state;
  entry.bytes = std::move(bytes);
  entry.document = nullptr;
  entry.base.reset();
}

void CStagedInstallation::KeepAsItWas(Entry& entry, std::optional<std::string> base) {
  if (base) {
    Become(entry, State::kBytes, std::move(*base));
  } else {
    Become(entry, State::kDisk);
  }
}

int CStagedInstallation::LoadList(const std::string& path, CSettingsDocument& document,
                                  SettingsFileLoad& loaded, bool& opened) {
  opened = false;
  Entry* entry = EntryAt(path);
  // What the list was before a document took it, or the run's own bytes of it; none for the
  // disk's file.
  std::optional<std::string> base;
  if (entry != nullptr) {
    switch (entry->state) {
      case State::kDisk:
        break;
      case State::kGone:
        base.emplace();  // its load makes it again, empty
        break;
      case State::kBytes:
        base = std::move(entry->bytes);
        break;
      case State::kDocument:
        base = std::move(entry->base);
        break;
    }
  }
  int result = 0;
  if (base) {
    opened = true;
    result = ReadSettings(*base, document);
  } else {
    CFile file;
    if (file.Open(path, kOpenToLoad)) {
      opened = true;
      result = document.LoadOpenFile(file, loaded);
    } else if (!ExistsOnDisk(path)) {
      // A missing list is made empty by its load, when its folder is there.
      if (platform::PlaceOf(path)) {
        opened = true;
        base.emplace();
        result = 1;
      }
    }
  }
  if (result != 1) {
    // A list that does not read to its end stays as it is.
    if (entry != nullptr) KeepAsItWas(*entry, std::move(base));
    return result;
  }
  if (entry == nullptr) {
    const std::optional<platform::FilePlace> place = platform::PlaceOf(path);
    if (!place) return 0;
    entry = &NewEntry(*place, path, loaded.identity);
  }
  entry->state = State::kDocument;
  entry->document = &document;
  entry->bytes.clear();
  entry->base = std::move(base);
  m_held = static_cast<std::size_t>(entry - m_entries.data());
  return 1;
}

bool CStagedInstallation::ListIsHeldBy(const CSettingsDocument& document) const {
  return m_held && m_entries[*m_held].document == &document;
}

void CStagedInstallation::LetGo(const CSettingsDocument& document) {
  if (!ListIsHeldBy(document)) return;
  Entry& entry = m_entries[*m_held];
  KeepAsItWas(entry, std::move(entry.base));
}

bool CStagedInstallation::Commit(const std::string& listPath, CRunReport& report) {
  platform::RemoveStoppedSaves(listPath);
  bool done = true;
  m_lackedRights = false;
  const auto failed = [&](const std::string& path, std::string_view what, std::string_view why) {
    report.Failed(path, what, why);
    done = false;
    if (platform::LastChangeFailure() == platform::ChangeFailure::kLacksRights) {
      m_lackedRights = true;
    }
  };
  const auto commit = [&](const Entry& entry) {
    switch (entry.state) {
      case State::kDisk:
        break;
      case State::kGone:
        if (entry.disk && !platform::RemoveFile(entry.path)) {
          failed(entry.path, "could not delete", "it is read-only or held open");
        }
        break;
      case State::kBytes:
        // A file deleted and made again empty was empty on the disk already.
        if (entry.disk && entry.bytes.empty()) break;
        if (entry.bytes.empty()) {
          CFile created;
          if (!created.Open(entry.path, CFile::modeRead | CFile::modeCreate |
                                            CFile::modeNoTruncate | CFile::shareDenyNone)) {
            failed(entry.path, "could not create", "its folder cannot be written");
          }
        } else if (!platform::ReplaceFileContents(entry.path, entry.bytes)) {
          failed(entry.path, "could not save", "the file or its folder cannot be written");
        }
        break;
      case State::kDocument:
        if (SaveSettingsFile(*entry.document, entry.path) != 1) {
          failed(entry.path, "could not save", "the file or its folder cannot be written");
        }
        break;
    }
  };
  // The aircraft's files in the order the run changed them, then the list: a run stopped on the
  // way has made the first of its changes, and the list is as before the run until the last.
  const Entry* list = EntryAt(listPath);
  for (const Entry& entry : m_entries) {
    if (&entry != list) commit(entry);
  }
  if (list != nullptr) commit(*list);
  return done;
}
