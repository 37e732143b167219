#!/usr/bin/env python3
"""Writes code_page_data.cpp: the ANSI code pages that Windows may give the game, and the simple
upper case of UTF-16 units, as the Windows build sees them through MultiByteToWideChar,
WideCharToMultiByte and CharUpperW.

Run in this folder when the tables change, with Debian 12's Python (the one in /usr/bin, not one
that PATH may name first):

    /usr/bin/python3 generate_code_page_data.py > code_page_data.cpp

The output is the committed file byte for byte, formatted as clang-format would format it: no
formatting step follows. `generate_code_page_data.py --check FILE` tells whether FILE is what this
script writes; a test of the build runs it on the committed file.

The characters come from Python's codecs (cpNNN) and its Unicode database, so the tables depend on
the Python that runs this: MADE_WITH below names the one that wrote the committed file (Python
3.10, with Unicode 13.0.0, gives other tables). Windows treats a few positions otherwise, and
those rules are listed below: bytes 0x80 to 0x9F that a single-byte code page leaves undefined
stand for the control character of the same number; the end-user-defined areas of the double-byte
code pages map to the Private Use Area in order; a few bytes that the codecs define are undefined
on Windows. Where one character has several codes, Windows writes the one its own rule names
(REVERSE_PREFERENCE). The Windows unit tests check every entry against the system's own
conversion.
"""

import difflib
import sys
import unicodedata

# The Python (major.minor) and Unicode database that wrote the committed tables: Debian 12's
# /usr/bin/python3, Python 3.11.2 with Unicode 14.0.0.
MADE_WITH = {"python": "3.11", "unicode": "14.0.0"}
COLUMN_LIMIT = 100  # .clang-format's ColumnLimit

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
    lines += layout(row, "    ")
    lines.append("};")
    if literals:
        lines.append(f"constexpr std::uint16_t kLiterals{code_page}[] = {{")
        lines += layout([f"0x{u:04X}" for u in literals], "    ")
        lines.append("};")
    lead_text = ", ".join(f"{{0x{a:02X}, 0x{b:02X}}}" for a, b in leads) if leads else ""
    return lines, literals, lead_text


def layout(items, indent):
    """The lines of a braced list's items, each followed by a comma, as the project's clang-format
    (Google style, 100 columns) lays them out, so that the file needs no formatting after this
    script. Fewer than five items stand one a line. More go into aligned columns: every column is
    as wide as its widest item, and a column but the last whose items differ in length by more
    than ten is not used. Of the column counts that fit the line, the most columns give the fewest
    lines, and the fewest columns that give as few lines are taken."""
    items = [item + "," for item in items]
    if len(items) < 5:
        return [indent + item for item in items]
    room = COLUMN_LIMIT - len(indent)
    chosen = None
    for columns in range(min(len(items), COLUMN_LIMIT // 3), 0, -1):
        rows = [items[i:i + columns] for i in range(0, len(items), columns)]
        lengths = [[len(row[c]) for row in rows if c < len(row)] for c in range(columns)]
        widths = [max(column) for column in lengths]
        uneven = any(max(column) - min(column) > 10 for column in lengths[:-1])
        total = sum(widths) + columns - 1
        if columns > 1 and (uneven or total > room):
            continue
        if chosen and len(rows) > len(chosen[0]):
            break
        chosen = rows, widths
    rows, widths = chosen
    return [indent + " ".join(item.ljust(width) for item, width in zip(row, widths)).rstrip()
            for row in rows]


def generate():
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
            out += layout([f"{{0x{u:04X}, 0x{c:04X}}}" for u, c in preferences], "    ")
            out.append("};")
        if double:
            out.append(f"constexpr ByteRange kLeads{code_page}[] = {{{lead_text}}};")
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
    out += layout([f"{{0x{a:04X}, 0x{b:04X}, {s}, 0x{d:04X}}}" for a, b, s, d in ranges], "    ")
    out.append("};")
    out += ["", "}  // namespace", "", "const CodePageData* FindCodePageData(unsigned codePage) {",
            "  static constexpr CodePageData kPages[] = {"]
    entries = []
    for code_page, double, literal, pref in pages:
        leads = f"kLeads{code_page}" if double else "{}"
        lits = f"kLiterals{code_page}" if literal else "{}"
        prefs = f"kPreferences{code_page}" if pref else "{}"
        entries.append(f"{{{code_page}, kSegments{code_page}, {lits}, {prefs}, {leads}}}")
    out += layout(entries, "      ")
    out += ["  };", "  for (const CodePageData& page : kPages) {",
            "    if (page.codePage == codePage) return &page;", "  }", "  return nullptr;", "}",
            "", "std::span<const CaseRange> UpperCaseRanges() { return kUpperCase; }", "",
            "}  // namespace platform::code_pages"]
    return "\n".join(out) + "\n"


def running_with():
    return {"python": "%d.%d" % sys.version_info[:2], "unicode": unicodedata.unidata_version}


def describe(versions):
    return f"Python {versions['python']} with Unicode {versions['unicode']}"


def check(path):
    """0 when the file at path is what generate() writes; 1, with the differences, when it is
    not; 77 (skipped) when it is not and this Python is not the one that wrote the tables, since
    then a hand edit cannot be told from a change of Python."""
    with open(path, encoding="utf-8", newline="") as f:
        committed = f.read()
    made = generate()
    if made == committed:
        return 0
    if running_with() != MADE_WITH:
        print(f"SKIP: {path} differs from what this {describe(running_with())} writes, and the "
              f"tables were written by {describe(MADE_WITH)} (Debian 12's /usr/bin/python3): run "
              "the check with that one to tell a hand edit from another Python", file=sys.stderr)
        return 77
    diff = list(difflib.unified_diff(committed.splitlines(), made.splitlines(), path,
                                     "generate_code_page_data.py", lineterm="", n=1))
    print(f"FAIL: {path} is not what generate_code_page_data.py writes "
          f"({sum(line[0] == '-' for line in diff[2:])} of its lines differ):", file=sys.stderr)
    print("\n".join(diff[:40]), file=sys.stderr)
    return 1


def main(arguments):
    if arguments[:1] == ["--check"] and len(arguments) == 2:
        return check(arguments[1])
    if arguments:
        print("usage: generate_code_page_data.py [--check FILE]", file=sys.stderr)
        return 2
    if running_with() != MADE_WITH:
        print(f"warning: the committed tables were written by {describe(MADE_WITH)}; this is "
              f"{describe(running_with())}: set MADE_WITH when its tables are meant",
              file=sys.stderr)
    sys.stdout.write(generate())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
