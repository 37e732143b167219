#pragma once

namespace platform {

// Why a change of a file failed. A change is a RemoveFile, a ReplaceFileContents, or a CFile::Open
// that creates or writes.
enum class ChangeFailure {
  kNone,         // the change was made
  kLacksRights,  // the system refused it for lack of rights: the file, or its folder, may not be
                 // written by this program, though it is not read-only; a program with the
                 // system's full rights could make it
  kOther,        // anything else: a read-only file (which stays as the player marked it), a
                 // folder where a file was meant, a missing folder, a full or failing disk
};

// How the last change made on this thread went, as errno tells of the last call: every change
// sets it, kNone when it was made. kNone before the thread's first change.
ChangeFailure LastChangeFailure();

}  // namespace platform
