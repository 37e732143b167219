/*
 * Runs ShowTerminalDialog on substitute streams and checks the button it returns and the exact
 * text it prints. Show feeds one input string and captures the output; the case tables probe
 * answers near the empty line, because an answer wrongly taken as empty would mean Yes. The
 * endless-input test opens devices itself instead of using Show.
 */
#include "posix/terminal_dialog.h"

#include <cstdio>
#include <memory>

#include <gtest/gtest.h>

#include "platform/message_box.h"

namespace {

struct Outcome {
  int result;
  std::string shown;
};

Outcome Show(const char* text, unsigned type, std::string input, bool endInput = false) {
  // fmemopen reads from input's own bytes, so input must outlive the stream; endInput gives an
  // empty temporary file, whose first read is already the end.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(
      endInput ? std::tmpfile() : fmemopen(input.data(), input.size(), "r"), std::fclose);
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  const int result = platform::posix::ShowTerminalDialog("soundsetup", text, type, in.get(), out);
  // Closing flushes the stream and settles buffer and size, so both are read only afterwards; the
  // buffer must then be freed here.
  std::fclose(out);
  std::string shown(buffer, size);
  std::free(buffer);
  return {result, shown};
}

TEST(TerminalDialog, OnlyAnEmptyLineOrYesProceeds) {
  struct Case {
    const char* input;
    int result;
  } cases[] = {
      {"\n", IDYES},   {"y\n", IDYES}, {"YES\n", IDYES}, {"Yes\n", IDYES}, {"  y \n", IDYES},
      {"\r\n", IDYES}, {"n\n", IDNO},  {"no\n", IDNO},   {"yep\n", IDNO},  {"x\n", IDNO},
      {"nY\n", IDNO},  {"y", IDYES},   {"", IDNO},  // end of input is No
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show("Go?", MB_YESNO | MB_ICONEXCLAMATION, c.input).result, c.result)
        << '"' << c.input << '"';
  }
  EXPECT_EQ(Show("Go?", MB_YESNO, "", /*endInput=*/true).result, IDNO);
}

// Only a line that fits the 4,096 bytes of an answer is read as one: what a cut gave of a longer
// line, a run of blanks without the "n" behind it, would be the empty answer, which is Yes.
TEST(TerminalDialog, ALineLongerThanAnAnswerIsNo) {
  // Fills an answer exactly: a line end may still follow, but any other byte, the 4,097th, makes
  // ReadAnswer give kTooLong.
  const std::string blanks(4096, ' ');
  struct Case {
    std::string input;
    int result;
  } cases[] = {
      {blanks + "\n", IDYES},
      {blanks, IDYES},  // as long as an answer may be
      {blanks + "n\n", IDNO},
      {blanks + " \n", IDNO},
      {blanks + "y\n", IDNO},
      {"y" + blanks + "\n", IDNO},
      {std::string(4095, ' ') + "y\n", IDYES},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show("Go?", MB_YESNO, c.input).result, c.result) << c.input.size() << " bytes";
  }
  // Cut to its blanks, this line would be the empty answer, which is OK here.
  EXPECT_EQ(Show("Go?", MB_OKCANCEL, blanks + "x\n").result, IDCANCEL);
}

TEST(TerminalDialog, AnEndlessLineIsAnAnswerNotAWaitWithoutEnd) {
  // Zero bytes never end a line, so only the length limit stops the read.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> zeros(std::fopen("/dev/zero", "r"), std::fclose);
  ASSERT_NE(zeros, nullptr);
  std::FILE* out = std::fopen("/dev/null", "w");
  EXPECT_EQ(platform::posix::ShowTerminalDialog("soundsetup", "Go?", MB_YESNO, zeros.get(), out),
            IDNO);
  std::fclose(out);
}

TEST(TerminalDialog, ShowsCaptionAndTextWithEachLineBreakOnce) {
  // LF CR and CR LF each become one LF; the final LF is the one written after the answer is read.
  const Outcome outcome = Show("one\n\rtwo\r\nthree\nfour", MB_YESNO, "n\n");
  EXPECT_EQ(outcome.shown, "== soundsetup ==\none\ntwo\nthree\nfour\nYes/No [Yes]: \n");
}

TEST(TerminalDialog, AnAcknowledgementWaitsForALineOrTheEnd) {
  EXPECT_EQ(Show("Done", MB_ICONINFORMATION, "\n").result, IDOK);
  EXPECT_EQ(Show("Done", MB_ICONINFORMATION, "anything\n").result, IDOK);
  EXPECT_EQ(Show("Done", MB_ICONINFORMATION, "", true).result, IDOK);
  EXPECT_EQ(Show("Done", MB_ICONINFORMATION, "\n").shown,
            "== soundsetup ==\nDone\nPress Enter: \n");
}

}  // namespace
