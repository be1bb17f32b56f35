#!/usr/bin/env python3
"""Writes platform/common/Cp932Table.inc, the game's CP932 <-> Unicode table.

Run once by hand (python3 tools/cp932/generate_table.py); the output is checked in. The
mapping comes from Python's own 'cp932' codec, which decodes by the standard CP932 mapping:
0x8160 is U+FF5E, 0x815F is U+FF3C, the NEC row 13 (0x8740..), the NEC-selected IBM rows
(0xED40..) and the IBM extensions (0xFA40..) are all there. Left out on purpose: the
user-defined area 0xF040-0xF9FC (private-use characters) and the single bytes 0x80, 0xA0,
0xFD-0xFF, which the codec passes through to private or control code points; none of them
is text.

Where several codes read as one character, the text is written the way Windows writes it:
the JIS X 0208 code first, then the NEC row 13, then the IBM extensions (0xFA40..), and the
NEC-selected IBM rows (0xED40..) never. The codec's encoder agrees except for that last
step, where it picks the NEC-selected code; we follow Windows there.
"""

import os
import sys

LEAD_BYTES = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAIL_BYTES = [t for t in range(0x40, 0xFD) if t != 0x7F]


def is_private_use(code_point):
    return 0xE000 <= code_point <= 0xF8FF


def decode_all():
    """Every CP932 code with its code point, in code order."""
    codes = {}
    for byte in list(range(0x00, 0x80)) + list(range(0xA1, 0xE0)):
        codes[byte] = ord(bytes([byte]).decode("cp932"))
    for lead in LEAD_BYTES:
        if 0xF0 <= lead <= 0xF9:  # user-defined characters
            continue
        for trail in TRAIL_BYTES:
            try:
                text = bytes([lead, trail]).decode("cp932")
            except UnicodeDecodeError:
                continue
            if len(text) != 1 or is_private_use(ord(text)):
                continue
            codes[lead * 256 + trail] = ord(text)
    return codes


def encode(code_point):
    data = chr(code_point).encode("cp932")
    return data[0] if len(data) == 1 else data[0] * 256 + data[1]


def rank(code):
    """Order of preference among codes that read as the same character."""
    lead = code >> 8
    if lead == 0x87:
        return 1  # NEC row 13
    if 0xFA <= lead <= 0xFC:
        return 2  # IBM extensions
    if 0xED <= lead <= 0xEE:
        return 3  # NEC-selected IBM extensions
    return 0


def preferred(code_point, candidates):
    choice = min(candidates, key=lambda code: (rank(code), code))
    codec = encode(code_point)
    assert codec in candidates, hex(code_point)
    # The only place the codec's encoder differs: it writes the NEC-selected code.
    assert codec == choice or (rank(codec) == 3 and rank(choice) == 2), hex(code_point)
    return choice


def build():
    codes = decode_all()
    candidates = {}
    for code, code_point in codes.items():
        candidates.setdefault(code_point, []).append(code)
    encode_pairs = {
        code_point: preferred(code_point, found) for code_point, found in candidates.items()
    }

    # Characters that plain Shift-JIS writes with these codes and that CP932 reads back as
    # their full-width look-alikes (WAVE DASH and 0x8160, MINUS SIGN and 0x817C, ...): the
    # codec's encoder accepts them one way, so text typed or pasted with them still converts.
    for code_point in range(0x80, 0x10000):
        if 0xD800 <= code_point <= 0xDFFF or is_private_use(code_point):
            continue
        if code_point in encode_pairs:
            continue
        try:
            code = encode(code_point)
        except UnicodeEncodeError:
            continue
        if code in codes:
            encode_pairs[code_point] = code

    for code_point, code in encode_pairs.items():
        assert code_point <= 0xFFFF and code in codes, (hex(code_point), hex(code))

    decode_only = sorted(
        (code, code_point)
        for code, code_point in codes.items()
        if encode_pairs[code_point] != code
    )
    encode_only = sorted(
        (code_point, code)
        for code_point, code in encode_pairs.items()
        if codes[code] != code_point
    )
    return codes, sorted(encode_pairs.items()), decode_only, encode_only


def check(codes, pairs):
    """The mappings the game depends on; a codec that differs stops the run."""
    expect = {
        0x5C: 0x005C, 0x7E: 0x007E, 0xA1: 0xFF61, 0xDF: 0xFF9F,
        0x815F: 0xFF3C, 0x8160: 0xFF5E, 0x8161: 0x2225, 0x817C: 0xFF0D,
        0x8191: 0xFFE0, 0x8192: 0xFFE1, 0x81CA: 0xFFE2,
        0x8740: 0x2460, 0xED40: 0x7E8A, 0xFA40: 0x2170,
    }
    for code, code_point in expect.items():
        assert codes.get(code) == code_point, hex(code)
    encoded = dict(pairs)
    # Where NEC and IBM both hold a character: JIS, then NEC row 13, then IBM.
    assert encoded[0x2252] == 0x81E0 and encoded[0x2160] == 0x8754
    assert encoded[0xFFE2] == 0x81CA and encoded[0x2170] == 0xFA40
    assert encoded[0x7E8A] == 0xFA5C and encoded[0x2235] == 0x81E6
    assert 0xEB9F not in codes  # the program glyphs live outside CP932
    for single in (0x80, 0xA0, 0xFD, 0xFE, 0xFF):
        assert single not in codes


def write(path, codes, pairs, decode_only, encode_only):
    out = []
    out.append("// Generated by tools/cp932/generate_table.py from the standard CP932 mapping.")
    out.append("// Do not edit; run the script again instead.")
    out.append("//")
    out.append("// cp932Encode: every code point CP932 holds, sorted, with the code it is written")
    out.append("// as (%d entries, %d of them one-way: plain Shift-JIS look-alikes)." %
               (len(pairs), len(encode_only)))
    out.append("// cp932DecodeOnly: the codes that read as a code point written with another code")
    out.append("// (NEC and IBM duplicates), sorted by code (%d entries)." % len(decode_only))
    out.append("// Every code of the table is either the code of a cp932Encode pair whose code point")
    out.append("// it reads as, or listed in cp932DecodeOnly. %d codes in all." % len(codes))
    out.append("")
    out.append("#include <cstdint>")
    out.append("")
    out.append("namespace plat::cp932table {")
    out.append("")
    out.append("struct Pair {")
    out.append("    std::uint16_t from;")
    out.append("    std::uint16_t to;")
    out.append("};")
    out.append("")
    out.append("// The one-way encodings: code point -> code, where the code reads as another code point.")
    out.append("inline constexpr Pair cp932EncodeOnly[] = {")
    for code_point, code in encode_only:
        out.append("    {0x%04X, 0x%04X}," % (code_point, code))
    out.append("};")
    out.append("")
    out.append("// {code point, code}")
    out.append("inline constexpr Pair cp932Encode[] = {")
    line = []
    for code_point, code in pairs:
        line.append("{0x%04X,0x%04X}," % (code_point, code))
        if len(line) == 6:
            out.append("    " + " ".join(line))
            line = []
    if line:
        out.append("    " + " ".join(line))
    out.append("};")
    out.append("")
    out.append("// {code, code point}")
    out.append("inline constexpr Pair cp932DecodeOnly[] = {")
    line = []
    for code, code_point in decode_only:
        line.append("{0x%04X,0x%04X}," % (code, code_point))
        if len(line) == 6:
            out.append("    " + " ".join(line))
            line = []
    if line:
        out.append("    " + " ".join(line))
    out.append("};")
    out.append("")
    out.append("}  // namespace plat::cp932table")
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(out) + "\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    path = os.path.join(root, "platform", "common", "Cp932Table.inc")
    codes, pairs, decode_only, encode_only = build()
    check(codes, pairs)
    write(path, codes, pairs, decode_only, encode_only)
    print("wrote %s: %d codes, %d encodings, %d decode-only" %
          (path, len(codes), len(pairs), len(decode_only)), file=sys.stderr)


if __name__ == "__main__":
    main()
