#include "posix/terminal_dialog.h"

#include <cctype>
#include <string_view>

#include "platform/message_box.h"

namespace platform::posix {
namespace {

std::string Trimmed(std::string line) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!line.empty() && blank(line.back())) line.pop_back();
  std::size_t start = 0;
  while (start < line.size() && blank(line[start])) ++start;
  return line.substr(start);
}

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// No answer is longer than this; an input that never ends its line (a device that streams bytes)
// is taken as an answer after that many bytes rather than read forever.
constexpr std::size_t kLongestAnswer = 4096;

enum class Answer { kNone, kLine, kTooLong };

// One line without its end. kNone when the input ended before anything was read; kTooLong when
// the line goes on past the longest answer: what was read of it could be any answer at all (a
// run of blanks cut before its "n" would read as the empty answer), so it is no answer.
Answer ReadAnswer(std::FILE* in, std::string& line) {
  line.clear();
  int c = EOF;
  bool any = false;
  while ((c = std::fgetc(in)) != EOF) {
    any = true;
    if (c == '\n') return Answer::kLine;
    if (line.size() == kLongestAnswer) return Answer::kTooLong;
    line += static_cast<char>(c);
  }
  return any ? Answer::kLine : Answer::kNone;
}

}  // namespace

std::string NormalizeLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      const char pair = c == '\n' ? '\r' : '\n';
      if (i + 1 < text.size() && text[i + 1] == pair) ++i;
      out += '\n';
    } else {
      out += c;
    }
  }
  return out;
}

int ShowTerminalDialog(const std::string& caption, const char* text, unsigned type, std::FILE* in,
                       std::FILE* out) {
  const unsigned buttons = type & MB_TYPEMASK;
  const bool question = buttons == MB_YESNO || buttons == MB_YESNOCANCEL;
  const char* prompt = question                 ? "Yes/No [Yes]: "
                       : buttons == MB_OKCANCEL ? "OK/Cancel [OK]: "
                                                : "Press Enter: ";
  std::fprintf(out, "== %s ==\n%s\n%s", caption.c_str(), NormalizeLineBreaks(text).c_str(), prompt);
  std::fflush(out);

  std::string line;
  const Answer read = ReadAnswer(in, line);
  const bool answered = read == Answer::kLine;
  std::fputc('\n', out);
  std::fflush(out);
  const std::string answer = Lowered(Trimmed(line));
  if (question) {
    if (answered && (answer.empty() || answer == "y" || answer == "yes")) return IDYES;
    if (buttons == MB_YESNOCANCEL && answered && answer != "n" && answer != "no") return IDCANCEL;
    return IDNO;
  }
  if (buttons == MB_OKCANCEL) {
    return answered && (answer.empty() || answer == "ok") ? IDOK : IDCANCEL;
  }
  return IDOK;
}

}  // namespace platform::posix
