// The code page tables that the Linux build converts names with, checked entry by entry against
// the system's own conversion and case mapping.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "code_pages/code_page_tables.h"

namespace {

using platform::code_pages::CodePage;

constexpr unsigned kCodePages[] = {874,  1250, 1251, 1252, 1253, 1254, 1255,
                                   1256, 1257, 1258, 932,  936,  949,  950};

// Strict conversion of one code: MB_ERR_INVALID_CHARS makes bytes with no meaning in the page fail
// instead of turning into a default character. Four units are ample for the one or two bytes the
// tests pass, and units is left untouched on failure.
bool SystemToUnits(unsigned codePage, const std::string& text, std::u16string& units) {
  wchar_t wide[4];
  const int count = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(),
                                        static_cast<int>(text.size()), wide, 4);
  if (count <= 0) return false;
  units.assign(wide, wide + count);
  return true;
}

TEST(CodePageTablesAgainstWindows, ReadEveryCodeAsTheSystemDoes) {
  for (const unsigned codePage : kCodePages) {
    SCOPED_TRACE(codePage);
    const CodePage page(codePage);
    CPINFO info;
    ASSERT_TRUE(GetCPInfo(codePage, &info));
    int mismatches = 0;
    // The page's own lead byte answer decides how a byte is tried. In 932, 0x95 is a lead byte and
    // gives 256 two-byte texts; in 1252 it gives a single one-byte text. Invalid trail bytes are
    // included, so refusals are compared too.
    for (unsigned byte = 0; byte < 256; ++byte) {
      EXPECT_EQ(page.IsLeadByte(static_cast<unsigned char>(byte)),
                IsDBCSLeadByteEx(codePage, static_cast<BYTE>(byte)) != FALSE)
          << byte;
      std::vector<std::string> texts;
      if (page.IsLeadByte(static_cast<unsigned char>(byte))) {
        for (unsigned trail = 0; trail < 256; ++trail) {
          texts.push_back({static_cast<char>(byte), static_cast<char>(trail)});
        }
      } else {
        // The explicit length keeps byte 0 as a one-byte text; built from a C string it would be
        // empty.
        texts.push_back(std::string(1, static_cast<char>(byte)));
      }
      for (const std::string& text : texts) {
        std::u16string ours;
        std::u16string system;
        const bool oursOk = page.ToUtf16(text, ours);
        const bool systemOk = SystemToUnits(codePage, text, system);
        // Both sides must refuse the code, or both accept it with equal units; what a refused
        // conversion leaves in its output is not compared.
        if (oursOk != systemOk || (oursOk && ours != system)) {
          // At most five codes are reported per page while the count goes on. The mask stops a
          // negative char from printing as ffffff95 instead of 95.
          if (++mismatches <= 5) ADD_FAILURE() << "code " << std::hex << (text[0] & 0xFF);
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(CodePageTablesAgainstWindows, WriteEveryUnitAsTheSystemDoes) {
  for (const unsigned codePage : kCodePages) {
    SCOPED_TRACE(codePage);
    const CodePage page(codePage);
    int mismatches = 0;
    for (unsigned unit = 1; unit < 0x10000; ++unit) {
      // Half of a surrogate pair is no character on its own, so there is nothing to compare.
      if (unit >= 0xD800 && unit < 0xE000) continue;
      const wchar_t wide = static_cast<wchar_t>(unit);
      char bytes[8];
      BOOL usedDefault = FALSE;
      // Without WC_NO_BEST_FIT_CHARS the system would write a lookalike for a character the page
      // lacks, and usedDefault would not reveal it.
      const int count = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, 8,
                                            nullptr, &usedDefault);
      std::string system;
      if (count > 0 && !usedDefault) system.assign(bytes, static_cast<std::size_t>(count));
      // A code the system writes but reads as another character names nothing the game can
      // open again; the tables leave such units out.
      std::u16string readBack;
      const bool roundTrip = !system.empty() && SystemToUnits(codePage, system, readBack) &&
                             readBack == std::u16string(1, static_cast<char16_t>(unit));
      std::string ours;
      const bool oursOk = page.FromUtf16(std::u16string(1, static_cast<char16_t>(unit)), ours);
      if (oursOk != roundTrip || (oursOk && ours != system)) {
        if (++mismatches <= 5) ADD_FAILURE() << "unit " << std::hex << unit;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(CodePageTablesAgainstWindows, UpperCaseEveryUnitAsTheSystemDoes) {
  int mismatches = 0;
  // Unit 0 is left out because CharUpperW takes a terminated string and would see an empty one.
  for (unsigned unit = 1; unit < 0x10000; ++unit) {
    wchar_t text[2] = {static_cast<wchar_t>(unit), 0};
    CharUpperW(text);
    if (platform::code_pages::UpperCaseUnit(static_cast<char16_t>(unit)) !=
        static_cast<char16_t>(text[0])) {
      if (++mismatches <= 5) ADD_FAILURE() << "unit " << std::hex << unit;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

std::wstring Wide(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Called once per system locale; found carries the address of the test's counter. Returning TRUE
// keeps the enumeration going, even after a failure.
BOOL CALLBACK CheckListed(LPWSTR name, DWORD, LPARAM found) {
  const LCID id = LocaleNameToLCID(name, 0);
  wchar_t value[16];
  // Locales without an identifier of their own are passed over, as are alternate sort orders,
  // whose names carry an underscore.
  if (id == 0 || id == LOCALE_CUSTOM_UNSPECIFIED ||
      std::wstring(name).find(L'_') != std::wstring::npos ||
      GetLocaleInfoEx(name, LOCALE_IDEFAULTANSICODEPAGE, value, 16) == 0) {
    return TRUE;
  }
  unsigned codePage = static_cast<unsigned>(std::wcstoul(value, nullptr, 10));
  // The system answers 0 for a locale that has only Unicode, which the table must list as UTF-8,
  // 65001.
  if (codePage == 0) codePage = 65001;
  if (codePage == 1252 || name[0] == L'\0') return TRUE;
  auto& count = *reinterpret_cast<int*>(found);
  for (const auto& entry : platform::code_pages::LocaleCodePages()) {
    if (Wide(entry.name) == name) {
      EXPECT_EQ(entry.codePage, codePage) << entry.name;
      ++count;
      return TRUE;
    }
  }
  ADD_FAILURE() << "a locale with its own ANSI code page is missing";
  return TRUE;
}

TEST(CodePageTablesAgainstWindows, KnowEveryLocaleWithAnAnsiCodePageOtherThan1252) {
  int found = 0;
  ASSERT_TRUE(
      EnumSystemLocalesEx(CheckListed, LOCALE_ALL, reinterpret_cast<LPARAM>(&found), nullptr));
  // The callback catches locales absent from the table; equal counts catch the reverse, an entry
  // that no enumerated locale matched.
  EXPECT_EQ(static_cast<std::size_t>(found), platform::code_pages::LocaleCodePages().size());
}

}  // namespace
