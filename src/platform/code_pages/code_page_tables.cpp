/*
 * Converts text between a code page's bytes and UTF-16, and upper-cases single UTF-16 units. The
 * CodePage constructor expands the compact segments into two arrays, one indexed by code and one
 * by unit, so that ToUtf16 and FromUtf16 need only one lookup per character. Code page 65001
 * builds no arrays and goes through the strict UTF-8 functions instead. The converters clear their
 * output first and stop at the first bad input, so after false the output holds only a partial
 * result.
 */
#include "code_pages/code_page_tables.h"

#include <algorithm>

namespace platform::code_pages {

// The binary search relies on the ranges being sorted by first and not overlapping.
char16_t UpperCaseUnit(char16_t unit) {
  const std::span<const CaseRange> ranges = UpperCaseRanges();
  // The last range that starts at or before the unit is the only one that can hold it.
  auto after = std::upper_bound(ranges.begin(), ranges.end(), unit,
                                [](char16_t u, const CaseRange& r) { return u < r.first; });
  if (after == ranges.begin()) return unit;
  const CaseRange& range = *(after - 1);
  // With a stride of 2 only every second unit maps: in a range from 0x101, 0x103 is changed and
  // 0x104 is returned as it is.
  if (unit > range.last || (unit - range.first) % range.stride != 0) return unit;
  // A downward step is stored as a large delta that wraps: 0x61 plus 0xFFE0 is 0x10041, and the
  // mask leaves 0x41.
  return static_cast<char16_t>((unit + range.delta) & 0xFFFF);
}

bool Utf8ToUtf16(std::string_view text, std::u16string& units) {
  units.clear();
  // Enough for any input, as no sequence gives more units than it has bytes; four bytes become two
  // units.
  units.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    char32_t point;
    if (lead < 0x80) {
      units.push_back(lead);
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      point = lead & 0x07u;
    } else {
      return false;
    }
    // Checked before the loop below reads ahead, so that a cut sequence at the end is never read
    // past the text.
    if (text.size() - i < length) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E8 A1 A8 goes from 0x8 to 0x221 to 0x8868.
      point = (point << 6) | (next & 0x3Fu);
    }
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    // The lead byte alone can't rule these out: E0 80 AF decodes to 0x2F, below the 0x800 that
    // three bytes must reach.
    if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    if (point >= 0x10000) {
      // U+1F600 leaves 0xF600, whose upper ten bits give 0xD83D and lower ten bits 0xDE00.
      point -= 0x10000;
      units.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
      units.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
    } else {
      units.push_back(static_cast<char16_t>(point));
    }
    i += length;
  }
  return true;
}

bool Utf16ToUtf8(std::u16string_view units, std::string& text) {
  text.clear();
  text.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t point = units[i];
    if (point >= 0xD800 && point <= 0xDBFF) {
      if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return false;
      // The increment consumes the low surrogate too, so the loop doesn't meet it again and refuse
      // it as a lone one.
      point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00u);
    } else if (point >= 0xDC00 && point <= 0xDFFF) {
      return false;
    }
    if (point < 0x80) {
      text.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
      text.push_back(static_cast<char>(0xC0 | (point >> 6)));
      text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
      text.push_back(static_cast<char>(0xE0 | (point >> 12)));
      text.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
      text.push_back(static_cast<char>(0xF0 | (point >> 18)));
      text.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
      text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
  }
  return true;
}

CodePage::CodePage(unsigned codePage) : m_number(codePage) {
  if (codePage == 65001) {
    // No byte counts as a lead byte here and ASCII stays as it is, which the members' defaults
    // already say.
    m_utf8 = true;
    return;
  }
  const CodePageData* data = FindCodePageData(codePage);
  if (data == nullptr) {
    // Number() then reports the code page really used, not the one asked for. The tables must hold
    // 1252, as its data is used without another null check.
    m_number = 1252;
    data = FindCodePageData(1252);
  }
  for (const ByteRange& range : data->leads) {
    // The counter is wider than a byte, so a range that ends at 0xFF still ends the loop.
    for (unsigned byte = range.low; byte <= range.high; ++byte) m_lead[byte] = true;
  }
  m_toUnit.assign(data->leads.empty() ? 256 : 65536, kNone);
  m_toCode.assign(65536, kNone);
  for (const Segment& segment : data->segments) {
    for (unsigned k = 0; k < segment.count; ++k) {
      const unsigned code = segment.first + k;
      const std::uint16_t unit = segment.literal ? data->literals[segment.value + k]
                                                 : static_cast<std::uint16_t>(segment.value + k);
      m_toUnit[code] = unit;
      // When several codes read as one unit, the lowest-placed segment entry met first keeps it;
      // the preferences below overwrite that choice and so must come after this loop.
      if (m_toCode[unit] == kNone) m_toCode[unit] = static_cast<std::uint16_t>(code);
    }
  }
  for (const Preference& preference : data->preferences)
    m_toCode[preference.unit] = preference.code;
  for (unsigned byte = 0; byte < 0x80; ++byte) {
    if (m_lead[byte] || m_toUnit[byte] != byte || m_toCode[byte] != byte) m_keepsAscii = false;
  }
}

bool CodePage::ToUtf16(std::string_view text, std::u16string& units) const {
  if (m_utf8) return Utf8ToUtf16(text, units);
  units.clear();
  units.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned code = static_cast<unsigned char>(text[i]);
    if (m_lead[code]) {
      if (i + 1 >= text.size()) return false;
      // The pair 0x95 0x5C becomes index 0x955C, the same numbering the segments use.
      code = (code << 8) | static_cast<unsigned char>(text[++i]);
    }
    const std::uint16_t unit = m_toUnit[code];
    if (unit == kNone) return false;
    units.push_back(static_cast<char16_t>(unit));
  }
  return true;
}

bool CodePage::FromUtf16(std::u16string_view units, std::string& text) const {
  if (m_utf8) return Utf16ToUtf8(units, text);
  text.clear();
  text.reserve(units.size());
  for (const char16_t unit : units) {
    const std::uint16_t code = m_toCode[unit];
    if (code == kNone) return false;
    // A code above 0xFF is a lead and a trail byte, written in that order; a smaller one is a
    // single byte.
    if (code > 0xFF) text.push_back(static_cast<char>(code >> 8));
    text.push_back(static_cast<char>(code & 0xFF));
  }
  return true;
}

}  // namespace platform::code_pages
