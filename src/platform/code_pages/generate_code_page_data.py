#!/usr/bin/env python3
"""Writes code_page_data.cpp: the ANSI code pages that Windows may give the game, and the simple
upper case of UTF-16 units, as the Windows build sees them through MultiByteToWideChar,
WideCharToMultiByte and CharUpperW.

Run once, when the tables change:  python3 generate_code_page_data.py > code_page_data.cpp

The characters come from Python's codecs (cpNNN) and its Unicode database. Windows treats a few
positions otherwise, and those rules are listed below: bytes 0x80 to 0x9F that a single-byte code
page leaves undefined stand for the control character of the same number; the end-user-defined
areas of the double-byte code pages map to the Private Use Area in order; a few bytes that the
codecs define are undefined on Windows. Where one character has several codes, Windows writes the
one its own rule names (REVERSE_PREFERENCE). The Windows unit tests check every entry against the
system's own conversion.
"""

import sys
import unicodedata

SINGLE_BYTE = [874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258]
DOUBLE_BYTE = {  # lead byte ranges, trail byte ranges
    932: ([(0x81, 0x9F), (0xE0, 0xFC)], [(0x40, 0x7E), (0x80, 0xFC)]),
    936: ([(0x81, 0xFE)], [(0x40, 0x7E), (0x80, 0xFE)]),
    949: ([(0x81, 0xFE)], [(0x41, 0x5A), (0x61, 0x7A), (0x81, 0xFE)]),
    950: ([(0x81, 0xFE)], [(0x40, 0x7E), (0xA1, 0xFE)]),
}

# Windows' own treatment of positions the codecs leave undefined (or define otherwise).
SINGLE_BYTE_EXTRA = {1255: {0xCA: 0x05BA}}
DOUBLE_BYTE_SINGLES = {936: {0x80: 0x20AC}, 949: {0x80: 0x0080}, 950: {0x80: 0x0080}}
UNDEFINED_ON_WINDOWS = {932: [0xA0, 0xFD, 0xFE, 0xFF]}
# End-user-defined areas: (first lead, last lead, first trail, last trail, first Private Use
# character); the valid positions of the area are numbered in code order. They stand before the
# codecs' own characters (code page 950 gives its rows C6A1 to C8FE to the Private Use Area).
PRIVATE_USE = {
    936: [(0xAA, 0xAF, 0xA1, 0xFE, 0xE000), (0xF8, 0xFE, 0xA1, 0xFE, 0xE234),
          (0xA1, 0xA7, 0x40, 0xA0, 0xE4C6)],
    949: [(0xC9, 0xC9, 0xA1, 0xFE, 0xE000), (0xFE, 0xFE, 0xA1, 0xFE, 0xE05E)],
    950: [(0xFA, 0xFE, 0x40, 0xFE, 0xE000), (0x8E, 0xA0, 0x40, 0xFE, 0xE311),
          (0x81, 0x8D, 0x40, 0xFE, 0xEEB8), (0xC6, 0xC6, 0xA1, 0xFE, 0xF6B1),
          (0xC7, 0xC8, 0x40, 0xFE, 0xF70F)],
}
# Code page 936 numbers every other valid position that the codec leaves undefined, in code order,
# from this Private Use character on.
REMAINING_PRIVATE_USE = {936: 0xE766}


def in_ranges(byte, ranges):
    return any(low <= byte <= high for low, high in ranges)


def decode(code_page, data):
    try:
        text = data.decode(f"cp{code_page}")
    except UnicodeDecodeError:
        return None
    return ord(text) if len(text) == 1 and ord(text) < 0x10000 else None


def single_byte_table(code_page):
    table = {}
    for byte in range(256):
        unit = decode(code_page, bytes([byte]))
        if unit is None and 0x80 <= byte <= 0x9F:
            unit = byte
        unit = SINGLE_BYTE_EXTRA.get(code_page, {}).get(byte, unit)
        if unit is not None:
            table[byte] = unit
    return table


def double_byte_table(code_page):
    leads, trails = DOUBLE_BYTE[code_page]
    table = {}
    for byte in range(256):
        if in_ranges(byte, leads):
            continue
        unit = DOUBLE_BYTE_SINGLES.get(code_page, {}).get(byte, decode(code_page, bytes([byte])))
        if unit is not None and byte not in UNDEFINED_ON_WINDOWS.get(code_page, []):
            table[byte] = unit
    positions = [(lead << 8) | trail for lead in range(256) if in_ranges(lead, leads)
                 for trail in range(256) if in_ranges(trail, trails)]
    assigned = {}
    for lead_low, lead_high, trail_low, trail_high, first in PRIVATE_USE.get(code_page, []):
        for code in positions:
            if lead_low <= code >> 8 <= lead_high and trail_low <= (code & 0xFF) <= trail_high:
                if code not in assigned:
                    assigned[code] = first
                    first += 1
    following = REMAINING_PRIVATE_USE.get(code_page)
    for code in positions:
        if code in assigned:
            table[code] = assigned[code]
            continue
        unit = decode(code_page, bytes([code >> 8, code & 0xFF]))
        if unit is None and following is not None:
            unit = following
            following += 1
        if unit is not None:
            table[code] = unit
    return table


def preferred(code_page, unit, codes):
    """The code Windows writes for a character that several codes read as."""
    if code_page == 932:
        # JIS X 0208 first, then the NEC row 13, then the IBM extensions before their NEC copies.
        rank = lambda c: (0 if (c >> 8) not in (0x87, 0xED, 0xEE, 0xFA, 0xFB, 0xFC) else
                          1 if (c >> 8) == 0x87 else 2 if (c >> 8) >= 0xFA else 3, c)
        return min(codes, key=rank)
    if code_page == 950 and unit in (0x2550, 0x255E, 0x2561, 0x256A, 0x5341, 0x5345):
        return max(codes)  # the box drawing lines and two ideographs of the F9 row's extension
    return min(codes)


def upper_case_table():
    """The simple upper case of each UTF-16 unit that Windows maps: a character whose upper case
    is one character that lower-cases back to it."""
    table = {}
    for unit in range(1, 0x10000):
        if 0xD800 <= unit < 0xE000:
            continue
        char = chr(unit)
        upper = char.upper()
        if len(upper) != 1:
            upper = char.title()
        if len(upper) != 1 or upper == char or ord(upper) >= 0x10000:
            continue
        if upper.lower() != char:
            continue
        table[unit] = ord(upper)
    return table


def runs(table):
    """(first code, count, first character) for codes in a row that map to characters in a row,
    and single codes otherwise."""
    out = []
    for code in sorted(table):
        unit = table[code]
        if out and out[-1][0] + out[-1][1] == code and out[-1][2] + out[-1][1] == unit:
            out[-1][1] += 1
        else:
            out.append([code, 1, unit])
    return out


def emit_code_page(code_page, table, leads):
    segments, literals = [], []
    pending = []  # single codes gathered into one literal segment

    def flush():
        if pending:
            segments.append((pending[0][0], len(pending), len(literals), True))
            literals.extend(unit for _, unit in pending)
            pending.clear()

    for first, count, unit in runs(table):
        if count >= 4:
            flush()
            segments.append((first, count, unit, False))
        else:
            for i in range(count):
                if pending and pending[-1][0] + 1 != first + i:
                    flush()
                pending.append((first + i, unit + i))
    flush()
    lines = [f"// Code page {code_page}: {len(table)} codes in {len(segments)} segments."]
    lines.append(f"constexpr Segment kSegments{code_page}[] = {{")
    row = []
    for first, count, value, literal in segments:
        row.append(f"{{0x{first:04X}, {count}, 0x{value:04X}, {str(literal).lower()}}}")
    lines += wrap(row, "    ")
    lines.append("};")
    if literals:
        lines.append(f"constexpr std::uint16_t kLiterals{code_page}[] = {{")
        lines += wrap([f"0x{u:04X}" for u in literals], "    ")
        lines.append("};")
    lead_text = ", ".join(f"{{0x{a:02X}, 0x{b:02X}}}" for a, b in leads) if leads else ""
    return lines, literals, lead_text


def wrap(items, indent, width=100):
    lines, line = [], indent
    for item in items:
        piece = item + ","
        if len(line) + len(piece) + 1 > width and line.strip():
            lines.append(line.rstrip())
            line = indent
        line += piece + " "
    if line.strip():
        lines.append(line.rstrip())
    return lines


def main():
    out = ["// Generated by generate_code_page_data.py from Python's codecs and Unicode database;",
           "// do not edit. Run the script again to change the tables.",
           '#include "code_pages/code_page_tables.h"', "", "namespace platform::code_pages {",
           "namespace {", ""]
    pages = []
    for code_page in SINGLE_BYTE + sorted(DOUBLE_BYTE):
        double = code_page in DOUBLE_BYTE
        table = double_byte_table(code_page) if double else single_byte_table(code_page)
        inverse = {}
        for code, unit in table.items():
            inverse.setdefault(unit, []).append(code)
        preferences = sorted((unit, preferred(code_page, unit, codes)) for unit, codes in inverse.items()
                             if len(codes) > 1)
        lines, literals, lead_text = emit_code_page(
            code_page, table, DOUBLE_BYTE[code_page][0] if double else [])
        out += lines
        if preferences:
            out.append(f"// The code written for a character that several codes read as.")
            out.append(f"constexpr Preference kPreferences{code_page}[] = {{")
            out += wrap([f"{{0x{u:04X}, 0x{c:04X}}}" for u, c in preferences], "    ")
            out.append("};")
        out.append(f"constexpr ByteRange kLeads{code_page}[] = {{{lead_text}}};"
                   if double else "")
        pages.append((code_page, double, bool(literals), bool(preferences)))
        out.append("")
    upper = upper_case_table()
    ranges = []
    for unit in sorted(upper):
        delta = (upper[unit] - unit) & 0xFFFF
        if ranges:
            first, last, stride, d = ranges[-1]
            if d == delta and (unit - last == stride or (first == last and unit - last in (1, 2))):
                ranges[-1] = [first, unit, unit - first if first == last else stride, d]
                continue
        ranges.append([unit, unit, 1, delta])
    out.append(f"// Simple upper case: {len(upper)} units in {len(ranges)} ranges.")
    out.append("constexpr CaseRange kUpperCase[] = {")
    out += wrap([f"{{0x{a:04X}, 0x{b:04X}, {s}, 0x{d:04X}}}" for a, b, s, d in ranges], "    ")
    out.append("};")
    out += ["", "}  // namespace", "", "const CodePageData* FindCodePageData(unsigned codePage) {",
            "  static constexpr CodePageData kPages[] = {"]
    for code_page, double, literal, pref in pages:
        leads = f"kLeads{code_page}" if double else "{}"
        lits = f"kLiterals{code_page}" if literal else "{}"
        prefs = f"kPreferences{code_page}" if pref else "{}"
        out.append(f"      {{{code_page}, kSegments{code_page}, {lits}, {prefs}, {leads}}},")
    out += ["  };", "  for (const CodePageData& page : kPages) {",
            "    if (page.codePage == codePage) return &page;", "  }", "  return nullptr;", "}",
            "", "std::span<const CaseRange> UpperCaseRanges() { return kUpperCase; }", "",
            "}  // namespace platform::code_pages"]
    sys.stdout.write("\n".join(line for line in out) + "\n")


if __name__ == "__main__":
    main()
