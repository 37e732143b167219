#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_identity.h"
#include "platform/object.h"

// A file opened by path, with the Windows path rules on every platform. No operation throws:
// failures are results. A file object closes its file when it is destroyed.
class CFile : public CObject {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    // Create the file when it is missing; without modeNoTruncate an existing file is emptied.
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile();
  ~CFile() override;

  // Opens path as the flags say. Only a regular file opens: never a folder, a pipe or a device.
  // Returns false when the file cannot be opened (or created); the object then holds no file.
  bool Open(const std::string& path, unsigned flags);
  bool IsOpen() const;

  // Reads up to count bytes at the current position. Returns the number of bytes read, 0 at the
  // end of the file, or -1 when the read fails.
  std::int64_t Read(void* buffer, std::size_t count);
  // Writes all count bytes; false when they could not all be written.
  bool Write(const void* buffer, std::size_t count);
  // Moves the position; returns the new position from the start, or -1 when refused.
  std::int64_t Seek(std::int64_t offset, SeekPosition from);
  // The file's size in bytes, or -1 when it cannot be taken. Leaves the position where it was.
  std::int64_t GetLength() const;
  // Closes the file; does nothing for a file that is not open.
  void Close();

  // Which file is open (see file_identity.h), as the open found it; none when not open.
  const std::optional<platform::FileIdentity>& GetIdentity() const { return m_identity; }
  // The file's size when it was opened, or -1 when not open: GetLength without asking again.
  std::int64_t GetLengthWhenOpened() const { return m_openedLength; }

 private:
  std::intptr_t m_handle;
  std::optional<platform::FileIdentity> m_identity;
  std::int64_t m_openedLength = -1;
};
