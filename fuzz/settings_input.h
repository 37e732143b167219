#pragma once

// The reading of a settings file as the game's files have always been read, one character at a
// time: the reference that the settings reader is held against. The product reads a whole buffer
// a line at a time (settings/settings_reader.h) and must give what this gives.

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of a settings file as the reader takes them, one character at a time: a CR directly
// followed by an LF is taken as one LF, every other byte (a lone CR and NUL included) as itself,
// and the first byte 0x1A ends the file. Taking when there is no next character fails the input,
// and a failed input has no next character ever after. The bytes must outlive the input.
class SettingsInput {
 public:
  explicit SettingsInput(std::string_view bytes);

  bool HasNext() const { return !m_failed && m_position < m_bytes.size(); }

  // The next character. With none left, fails the input and gives NUL.
  char Take() {
    if (!HasNext()) {
      m_failed = true;
      m_taken = 0;
      return '\0';
    }
    const char c = m_bytes[m_position];
    if (c == '\r' && m_position + 1 < m_bytes.size() && m_bytes[m_position + 1] == '\n') {
      m_position += 2;
      m_taken = 2;
      return '\n';
    }
    m_position += 1;
    m_taken = 1;
    return c;
  }

  // REQUIRES: the last operation was a Take that did not fail. That character is next again.
  void GiveBack() {
    m_position -= m_taken;
    m_taken = 0;
  }

  // Takes one character and drops it, whatever it is; fails the input at the end, as Take does.
  void Skip() { Take(); }

  bool HasFailed() const { return m_failed; }

 private:
  friend std::string_view ReadLine(SettingsInput& input);
  friend void ReadHeaderName(SettingsInput& input, std::string& name);

  std::string_view m_bytes;
  std::size_t m_position = 0;
  std::size_t m_taken = 0;  // bytes of the last character taken, for GiveBack
  bool m_failed = false;
};

// The next line of the input without its line end, as a view of the input's bytes. A line ends
// at an LF, or at a CR together with the one character after it, whatever that is; a CR that is
// the last character fails the input (the line is still given). Empty once the input has failed.
std::string_view ReadLine(SettingsInput& input);

// Reads a section header's name, the input standing just after its '[': every character up to
// the first ']', line ends included (as LF and CR, like any other character), into name; then
// takes the ']'. Fails the input when no ']' follows.
void ReadHeaderName(SettingsInput& input, std::string& name);
