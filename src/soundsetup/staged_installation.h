#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/file_identity.h"
#include "platform/file_place.h"
#include "settings/settings_file.h"

class CSettingsDocument;
class CRunReport;

// The installation as the run leaves it, in memory. The run reads every file of the game through
// it and makes every change in it, so that each read finds what the steps before it made of the
// disk: a file the run created, restored or deleted is there or gone, and the sound list that the
// run holds reads as the document's written form, by whatever path, letter case or link a read
// reaches it. Nothing is written until Commit, once, at the end of the run; a run that is not
// committed (a preview) has changed nothing.
//
// Files are told apart by their places (platform::FilePlace): the folder entry that a path leads
// to. A change is kept by place, so that another path to the same entry sees it.
class CStagedInstallation {
 public:
  CStagedInstallation() = default;
  CStagedInstallation(const CStagedInstallation&) = delete;
  CStagedInstallation& operator=(const CStagedInstallation&) = delete;

  enum class Found {
    kMissing,     // no file there
    kUnreadable,  // an entry is there, but it does not open (a folder, no permission, held)
    kRead,
  };
  struct FileRead {
    Found found = Found::kMissing;
    std::int64_t length = -1;  // the file's length when it was opened
    SettingsFileBytes bytes;   // what a load takes of it
  };

  // The file at path, opened with flags (for reading) and read as a load reads it.
  FileRead Read(const std::string& path, unsigned flags);
  // True when a directory search finds an entry at path: a file or a folder.
  bool Exists(const std::string& path);
  // The missing file at path made with bytes: empty, or the sound list restored from the catalog.
  // False when its folder does not exist.
  bool Create(const std::string& path, std::string bytes);
  // The file at path (a link itself, not what it leads to) deleted. False when it is not there,
  // is a folder or is read-only.
  bool Remove(const std::string& path);

  // Loads the sound list at path into document (a new one) as a load of the file does, a missing
  // list whose folder exists made empty. When it returns 1, the file is document's written form
  // from then on, until LetGo or a Remove of it. A list that document holds already is loaded
  // again from what it was before document took it: the disk, or what the run made of it. loaded
  // gets what the load took and which file it read, when it read one from the disk; opened tells
  // whether there was a list to read (one that does not read to its end among them). The result
  // as Load gives it.
  int LoadList(const std::string& path, CSettingsDocument& document, SettingsFileLoad& loaded,
               bool& opened);
  // True while the list is document's written form: no Remove has deleted it since.
  bool ListIsHeldBy(const CSettingsDocument& document) const;
  // The list that document holds is again what it was before document took it.
  void LetGo(const CSettingsDocument& document);

  // Writes what the run changed, once: each file the run deleted is deleted and each it made is
  // made, in the order the run changed them, and last the sound list at listPath is replaced all
  // or nothing (or deleted); a file whose end state is what the disk holds is not touched. Saves
  // of the list that a killed run left half made (their temporary files) are removed first. Each
  // change that fails is told to report, and the rest are still made. True when every change was
  // made.
  bool Commit(const std::string& listPath, CRunReport& report);
  // True when a change of the last Commit was refused for lack of rights (not for a read-only
  // file): one that a program with the system's full rights could make.
  bool CommitLackedRights() const { return m_lackedRights; }

 private:
  enum class State {
    kDisk,      // as the disk holds it (a list that a document let go)
    kGone,      // deleted
    kBytes,     // made by the run, or deleted and made again
    kDocument,  // the sound list, as the document that holds it
  };
  struct Entry {
    platform::FilePlace place;
    std::string path;                            // by which the run last made or first changed it
    std::optional<platform::FileIdentity> disk;  // the file at the place when the run began
    State state = State::kBytes;
    std::string bytes;  // kBytes: the content
    const CSettingsDocument* document = nullptr;
    // kDocument: what the file was before the document took it; none for the disk's file.
    std::optional<std::string> base;
  };
  struct PlaceHash {
    std::size_t operator()(const platform::FilePlace& place) const;
  };
  struct IdentityHash {
    std::size_t operator()(const platform::FileIdentity& identity) const;
  };

  // The entry that path reaches, as an open does, or none when the run has not changed it.
  Entry* EntryAt(const std::string& path);
  // EntryAt, but for an entry that is as the disk holds it.
  Entry* ChangedEntryAt(const std::string& path);
  Entry* AtPlace(const platform::FilePlace& place);
  Entry& NewEntry(const platform::FilePlace& place, const std::string& path,
                  std::optional<platform::FileIdentity> disk);
  // The entry's content as a read finds it.
  FileRead ReadOf(const Entry& entry) const;
  // The entry takes state, with bytes for kBytes; no document holds it any longer.
  void Become(Entry& entry, State state, std::string bytes = std::string());
  // A list that a load cannot read to its end stays what it was: base, or the disk's file.
  void KeepAsItWas(Entry& entry, std::optional<std::string> base);

  std::vector<Entry> m_entries;  // in the order the run first changed them
  std::unordered_map<platform::FilePlace, std::size_t, PlaceHash> m_byPlace;
  // The disk's files that an entry stands for: a file opened from the disk whose identity is none
  // of these is as the disk holds it.
  std::unordered_set<platform::FileIdentity, IdentityHash> m_diskFiles;
  // The entry of the list that a document holds; that entry is kDocument.
  std::optional<std::size_t> m_held;
  bool m_lackedRights = false;
};
