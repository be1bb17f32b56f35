#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "engine/PackFile.h"
#include "tests/engine/PictureFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kFill = 0x5A;

// The literal table of the hand-made archives: code c is byte c + 100 (mod 256), so that a
// decoded byte shows which code was read.
std::uint8_t literal(int code) { return static_cast<std::uint8_t>(code + 100); }

// Bits written as text, "0 1 1 0", most significant first; the last byte is padded with 0.
Bytes bits(const std::string& text) {
    Bytes out;
    int used = 0;
    for (char c : text) {
        if (c != '0' && c != '1') continue;
        if (used % 8 == 0) out.push_back(0);
        if (c == '1') out.back() = static_cast<std::uint8_t>(out.back() | (0x80 >> (used % 8)));
        ++used;
    }
    return out;
}

// The code of v as text: k ones, a zero, then v - (2^(k+1) - 2) in k + 1 bits.
std::string code(std::uint64_t v) {
    int k = 0;
    while (v + 2 >= (std::uint64_t{4} << k)) ++k;
    std::string text(static_cast<std::size_t>(k), '1');
    text += '0';
    std::uint64_t rest = v - ((std::uint64_t{2} << k) - 2);
    for (int b = k; b >= 0; --b) text += ((rest >> b) & 1) ? '1' : '0';
    return text + " ";
}

std::string copy(std::uint64_t distance, std::uint64_t length) {
    return code(distance + 256) + code(length - 3);
}

struct RawEntry {
    std::uint32_t stored;
    std::uint32_t unpacked;
    Bytes data;
};

RawEntry packed(const std::string& bitText, std::uint32_t unpacked) {
    Bytes data = bits(bitText);
    // Stored size only tells plain from packed; keep it different from the unpacked size.
    return {static_cast<std::uint32_t>(data.size()) + 1000, unpacked, data};
}

// A packed entry whose stored size is that of its bits (padded by a byte where it would equal
// the unpacked size and read as plain), as in a whole archive.
RawEntry packedWhole(const std::string& bitText, std::uint32_t unpacked) {
    Bytes data = bits(bitText);
    if (data.size() == unpacked) data.push_back(0);
    return {static_cast<std::uint32_t>(data.size()), unpacked, data};
}

RawEntry plain(const Bytes& data) {
    return {static_cast<std::uint32_t>(data.size()), static_cast<std::uint32_t>(data.size()),
            data};
}

void putBigEndian(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
}

// An archive: header with byte 15 = kFill and the literal table above, the directory, then
// the entries' data in order.
Bytes archive(const std::vector<RawEntry>& entries) {
    Bytes out(272 + 12 * std::max<std::size_t>(entries.size(), 1), 0);
    out[15] = kFill;
    for (int c = 0; c < 256; ++c) out[16 + c] = literal(c);
    if (entries.empty()) putBigEndian(out, 272 + 8, 272);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        putBigEndian(out, 272 + 12 * i, entries[i].stored);
        putBigEndian(out, 272 + 12 * i + 4, entries[i].unpacked);
        putBigEndian(out, 272 + 12 * i + 8, static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), entries[i].data.begin(), entries[i].data.end());
    }
    return out;
}

// Decodes entry i of bytes held in memory; the output buffer has a sentinel tail so that a
// write past the entry shows.
Bytes decode(const Bytes& file, int i, std::size_t sentinel = 8) {
    qv::PackFile pack;
    EXPECT_TRUE(pack.openPackMemory(file));
    std::uint32_t size = pack.packEntrySize(i);
    Bytes out(size + sentinel, 0xEE);
    EXPECT_EQ(pack.readPackEntry(i, out.data(), size), size);
    for (std::size_t k = size; k < out.size(); ++k) EXPECT_EQ(out[k], 0xEE) << "past the end";
    out.resize(size);
    return out;
}

struct CodeCase {
    const char* bitText;
    int value;
};

TEST(PackCodes, VariableLengthCodesDecodeToTheirValues) {
    const CodeCase cases[] = {
        {"0 0", 0},           {"0 1", 1},          {"1 0 0 0", 2},     {"1 0 1 1", 5},
        {"1 1 0 0 0 0", 6},   {"1 1 0 1 1 1", 13}, {"1110 0000", 14},  {"1111110 1111111", 253},
    };
    for (const CodeCase& c : cases) {
        Bytes out = decode(archive({packed(c.bitText, 1)}), 0);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], literal(c.value)) << c.bitText;
    }
}

TEST(PackCopies, DistanceOneRepeatsTheLastByte) {
    // A literal, then distance 1 length 5: the byte six times in all.
    Bytes out = decode(archive({packed(code(7) + copy(1, 5), 6)}), 0);
    EXPECT_EQ(out, Bytes(6, literal(7)));
}

TEST(PackCopies, OverlappingAndDistantCopies) {
    // "abc" then distance 3 length 7 repeats the pattern; then distance 10 length 3.
    std::string stream = code(0) + code(1) + code(2) + copy(3, 7) + copy(10, 3);
    Bytes out = decode(archive({packed(stream, 13)}), 0);
    const std::uint8_t a = literal(0), b = literal(1), c = literal(2);
    EXPECT_EQ(out, (Bytes{a, b, c, a, b, c, a, b, c, a, a, b, c}));
}

struct CopyCase {
    int lead;      // literals before the copies, all different
    int distance;  // the first copy
    int length;
    int distance2;  // a second copy straight after it, or 0
    int length2;
    int trailing;  // literals after the copies: the room left behind them
};

// Copies far enough back are made in wide pieces that may write past the copy's end while the
// output has room: whatever the room and overlap, the output is that of a byte-by-byte copy and
// nothing is written past the entry (decode's sentinel).
TEST(PackCopies, CopiesOfEveryDistanceAndRoomMatchAByteByByteCopy) {
    const CopyCase cases[] = {
        {20, 16, 3, 0, 0, 20},    // the shortest wide copy, room to spare
        {16, 16, 40, 0, 0, 20},   // from the very start, longer than its distance: pieces overlap it
        {17, 17, 33, 0, 0, 0},    // ending the entry: no room after it
        {30, 20, 17, 0, 0, 15},   // exactly the room its last wide piece needs
        {30, 20, 17, 0, 0, 14},   // a byte short of it
        {30, 20, 10, 0, 0, 5},    // far short of it
        {30, 15, 30, 0, 0, 20},   // from less than a wide piece back
        {40, 16, 5, 3, 4, 20},    // the next copy takes the bytes the wide pieces wrote over
        {40, 33, 17, 21, 18, 8},  // two wide copies in a row
        {300, 290, 200, 0, 0, 40},
    };
    for (const CopyCase& c : cases) {
        std::string stream;
        Bytes expected;
        for (int i = 0; i < c.lead; ++i) {
            const int lit = (i * 37 + 5) % 256;
            stream += code(static_cast<std::uint64_t>(lit));
            expected.push_back(literal(lit));
        }
        const auto copyBytes = [&](int distance, int length) {
            stream += copy(static_cast<std::uint64_t>(distance), static_cast<std::uint64_t>(length));
            for (int k = 0; k < length; ++k)
                expected.push_back(expected[expected.size() - static_cast<std::size_t>(distance)]);
        };
        copyBytes(c.distance, c.length);
        if (c.distance2 != 0) copyBytes(c.distance2, c.length2);
        for (int i = 0; i < c.trailing; ++i) {
            const int lit = (i * 11 + 3) % 256;
            stream += code(static_cast<std::uint64_t>(lit));
            expected.push_back(literal(lit));
        }
        const std::string label = "lead " + std::to_string(c.lead) + " distance " + std::to_string(c.distance) +
                                  " length " + std::to_string(c.length) + " trailing " + std::to_string(c.trailing);
        EXPECT_EQ(decode(archive({packed(stream, static_cast<std::uint32_t>(expected.size()))}), 0), expected) << label;
        EXPECT_EQ(
            decode(archive({packedWhole(stream, static_cast<std::uint32_t>(expected.size())), plain(Bytes(16, 0xFF))}),
                   0),
            expected)
            << label << " with more input after it";
    }
}

// Short literals are taken two at a time where both fit in one look: entries of every length
// ending on short and long literals in every order decode to their bytes, nothing past the end.
TEST(PackCodes, ShortAndLongLiteralsMixedDecodeToTheirValuesUpToTheLastByte) {
    // Codes of 2, 4, 6, 8, 10, 12, 14 and 16 bits.
    const int codes[] = {0, 2, 6, 14, 30, 62, 126, 254};
    for (std::size_t size = 1; size <= 12; ++size) {
        for (std::size_t start = 0; start < std::size(codes); ++start) {
            std::string stream;
            Bytes expected;
            for (std::size_t k = 0; k < size; ++k) {
                // Walks the lengths up and down so that every pair of neighbours occurs.
                const int value = codes[(start + k * (k + 1) / 2) % std::size(codes)] + static_cast<int>(k % 2);
                stream += code(static_cast<std::uint64_t>(value));
                expected.push_back(literal(value));
            }
            // At the end of the file, and with a whole word of input after the codes.
            const auto unpacked = static_cast<std::uint32_t>(size);
            EXPECT_EQ(decode(archive({packed(stream, unpacked)}), 0), expected) << size << " from " << start;
            EXPECT_EQ(decode(archive({packedWhole(stream, unpacked), plain(Bytes(16, 0xFF))}), 0), expected)
                << size << " from " << start << " with more input after it";
        }
    }
}

TEST(PackEntries, PlainEntryIsReturnedByteForByte) {
    Bytes data;
    for (int i = 0; i < 300; ++i) data.push_back(static_cast<std::uint8_t>(i * 7));
    EXPECT_EQ(decode(archive({plain(data)}), 0), data);
}

TEST(PackEntries, PackedInputCrossesTheBufferRefills) {
    // Far more than 2048 bytes of codes of every length from 2 to 16 bits.
    std::string stream;
    Bytes expected;
    for (int i = 0; i < 6000; ++i) {
        int c = (i * 37) % 256;
        stream += code(static_cast<std::uint64_t>(c));
        expected.push_back(literal(c));
    }
    RawEntry entry = packed(stream, static_cast<std::uint32_t>(expected.size()));
    ASSERT_GT(entry.data.size(), 2 * qv::kPackInputBufferSize);
    EXPECT_EQ(decode(archive({entry}), 0), expected);
}

TEST(PackEntries, EntriesReadInAnyOrder) {
    Bytes first = {1, 2, 3, 4};
    std::vector<RawEntry> entries = {plain(first), packed(code(3) + copy(1, 3), 4),
                                     packed(code(9) + code(8), 2)};
    Bytes file = archive(entries);
    qv::PackFile pack;
    ASSERT_TRUE(pack.openPackMemory(file));
    ASSERT_EQ(pack.packEntryCount(), 3);
    Bytes out(4);
    EXPECT_EQ(pack.readPackEntry(2, out.data(), out.size()), 2u);
    EXPECT_EQ(out[0], literal(9));
    EXPECT_EQ(out[1], literal(8));
    EXPECT_EQ(pack.readPackEntry(0, out.data(), out.size()), 4u);
    EXPECT_EQ(out, first);
    EXPECT_EQ(pack.readPackEntry(1, out.data(), out.size()), 4u);
    EXPECT_EQ(out, Bytes(4, literal(3)));
    EXPECT_EQ(pack.readPackEntry(2, out.data(), out.size()), 2u);
    EXPECT_EQ(out[0], literal(9));
}

TEST(PackDirectory, EntryCountComesFromTheFirstDataOffset) {
    // No entries: the first record's offset is 272.
    Bytes empty = archive({});
    qv::PackFile none;
    ASSERT_TRUE(none.openPackMemory(empty));
    EXPECT_EQ(none.packEntryCount(), 0);
    EXPECT_FALSE(none.isPackEntry(0));
    std::uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_EQ(none.readPackEntry(0, out, sizeof out), 0u);
    EXPECT_EQ(out[0], 9);

    // 272 + 12 * 3 + 5: the remainder is dropped, three entries.
    Bytes three = archive({plain({1}), plain({2}), plain({3})});
    Bytes padded(three.begin(), three.begin() + 272 + 36);
    padded.insert(padded.end(), 5, 0);
    padded.insert(padded.end(), three.begin() + 272 + 36, three.end());
    for (int i = 0; i < 3; ++i) putBigEndian(padded, 272 + 12 * i + 8, 272 + 36 + 5 + i);
    qv::PackFile pack;
    ASSERT_TRUE(pack.openPackMemory(padded));
    EXPECT_EQ(pack.packEntryCount(), 3);
    EXPECT_TRUE(pack.isPackEntry(2));
    EXPECT_FALSE(pack.isPackEntry(3));
    EXPECT_FALSE(pack.isPackEntry(-1));
    EXPECT_EQ(pack.packEntrySize(-1), 0u);
    EXPECT_EQ(pack.packEntrySize(3), 0u);
    EXPECT_EQ(pack.readPackEntry(2, out, sizeof out), 1u);
    EXPECT_EQ(out[0], 3);
}

TEST(PackDamage, TruncatedPackedEntryIsFilledWithHeaderByte15) {
    // Every cut ends on a byte boundary, so no padding bits are read as codes.
    const std::string lead = code(4) + code(4);
    const std::string cuts[] = {
        lead,                                 // between codes
        lead + "1 1 1 1 1 1 1 1",             // inside a code's leading ones
        lead + "1 1 1 1 1 1 1 0",             // before a code's tail bits
        lead + code(257),                     // a copy without its length
    };
    for (const std::string& cut : cuts) {
        Bytes data = bits(cut);
        // The entry is the last thing in the file, so the input really ends here.
        RawEntry entry{static_cast<std::uint32_t>(data.size() + 1), 10, data};
        Bytes out = decode(archive({entry}), 0);
        ASSERT_EQ(out.size(), 10u);
        EXPECT_EQ(out[0], literal(4)) << cut;
        EXPECT_EQ(out[1], literal(4)) << cut;
        for (std::size_t k = 2; k < out.size(); ++k) EXPECT_EQ(out[k], kFill) << cut;
    }
    // Nothing at all after the data offset.
    RawEntry nothing{1, 5, {}};
    EXPECT_EQ(decode(archive({nothing}), 0), Bytes(5, kFill));
}

TEST(PackDamage, CopiesStayInsideTheOutput) {
    // Reaching back before the start is cut to the start.
    EXPECT_EQ(decode(archive({packed(code(1) + code(2) + copy(50, 3), 5)}), 0),
              (Bytes{literal(1), literal(2), literal(1), literal(2), literal(1)}));
    // Distance 0 would read the byte being written: it repeats the last byte instead.
    EXPECT_EQ(decode(archive({packed(code(1) + copy(0, 3), 4)}), 0), Bytes(4, literal(1)));
    // A copy running past the end stops at the end (the sentinel in decode checks it).
    EXPECT_EQ(decode(archive({packed(code(1) + copy(1, 1000), 4)}), 0), Bytes(4, literal(1)));
    // A copy before anything was written has nothing to copy: the rest is filled.
    EXPECT_EQ(decode(archive({packed(copy(1, 3) + code(1), 4)}), 0), Bytes(4, kFill));
    // Huge distances and lengths from long codes are clamped the same way.
    std::string huge = code(1) + code(0xFFFFFFFFull) + code(0xFFFFFFFFull);
    EXPECT_EQ(decode(archive({packed(huge, 3)}), 0), Bytes(3, literal(1)));
    // The longest distance code (64 bits) met with exactly 64 bits at hand: five 8-bit literals
    // leave 24 bits, which a refill tops up to 64. Nothing of the code's bits is shifted out
    // whole; the copy is cut to the start.
    std::string longest;
    Bytes expected;
    for (int k = 0; k < 5; ++k) {
        longest += code(14 + static_cast<std::uint64_t>(k));
        expected.push_back(literal(14 + k));
    }
    longest += code(0xFFFFFFFEull) + code(0);
    expected.insert(expected.end(), {expected[0], expected[1], expected[2]});
    EXPECT_EQ(decode(archive({packedWhole(longest, 8), plain(Bytes(16, 0xFF))}), 0), expected);
}

TEST(PackDamage, EndlessOnesEndTheEntry) {
    // A run of 1 bits longer than any code: damaged, the rest is filled.
    Bytes ones(64, 0xFF);
    EXPECT_EQ(decode(archive({{1, 6, ones}}), 0), Bytes(6, kFill));
}

TEST(PackDamage, OversizedEntryIsRefusedAndTheBufferUntouched) {
    Bytes file = archive({plain(Bytes(64, 1)), packed(code(1) + copy(1, 63), 64)});
    qv::PackFile pack;
    ASSERT_TRUE(pack.openPackMemory(file));
    for (int i = 0; i < 2; ++i) {
        Bytes out(64, 0xEE);
        EXPECT_EQ(pack.readPackEntry(i, out.data(), 63), 0u);
        EXPECT_EQ(out, Bytes(64, 0xEE));
        EXPECT_EQ(pack.readPackEntry(i, out.data(), 64), 64u);
        EXPECT_EQ(out[63], i == 0 ? 1 : literal(1));
    }
    // A record claiming 4 GiB is refused without touching anything.
    Bytes liar = archive({{0xFFFFFFFEu, 0xFFFFFFFFu, bits(code(1))}});
    pack.closePackFile();
    ASSERT_TRUE(pack.openPackMemory(liar));
    std::uint8_t small[16];
    EXPECT_EQ(pack.readPackEntry(0, small, sizeof small), 0u);
}

TEST(PackDamage, DirectoryOutsideTheFile) {
    // First offset inside the header: no entries, not a wrapped-around count.
    Bytes inside = archive({plain({1, 2})});
    putBigEndian(inside, 272 + 8, 16);
    qv::PackFile a;
    ASSERT_TRUE(a.openPackMemory(inside));
    EXPECT_EQ(a.packEntryCount(), 0);

    // A first offset that claims millions of records: only those inside the file count.
    Bytes claims = archive({plain({1, 2}), plain({3})});
    putBigEndian(claims, 272 + 8, 0x7FFFFFF0u);
    qv::PackFile b;
    ASSERT_TRUE(b.openPackMemory(claims));
    EXPECT_EQ(b.packEntryCount(), static_cast<int>((claims.size() - 272) / 12));
    std::uint8_t out[8];
    EXPECT_EQ(b.readPackEntry(0, out, sizeof out), 0u);  // its data lie past the end
    // The second record is intact.
    EXPECT_EQ(b.readPackEntry(1, out, sizeof out), 1u);
    EXPECT_EQ(out[0], 3);

    // A plain entry cut short keeps the rest of the buffer as it was.
    Bytes cut = archive({plain({1, 2, 3, 4})});
    cut.resize(cut.size() - 2);
    qv::PackFile c;
    ASSERT_TRUE(c.openPackMemory(cut));
    std::uint8_t four[4] = {9, 9, 9, 9};
    EXPECT_EQ(c.readPackEntry(0, four, sizeof four), 4u);
    EXPECT_EQ(four[1], 2);
    EXPECT_EQ(four[2], 9);
}

TEST(PackDamage, ShortHeaderFailsToOpen) {
    Bytes file = archive({plain({1})});
    Bytes shortHeader(file.begin(), file.begin() + 271);
    qv::PackFile pack;
    EXPECT_FALSE(pack.openPackMemory(shortHeader));
    EXPECT_EQ(pack.packEntryCount(), 0);
    // The header alone, without a first record: open, with no entries.
    Bytes headerOnly(file.begin(), file.begin() + 272);
    qv::PackFile bare;
    EXPECT_TRUE(bare.openPackMemory(headerOnly));
    EXPECT_EQ(bare.packEntryCount(), 0);
}

// The reads bear a damaged archive; the game refuses one that is not whole where it opens its
// files. Whole: entries, the directory in the file, each entry's data after it and inside.
TEST(PackDamage, OnlyAnArchiveWithItsDirectoryAndEveryEntryInsideIsWhole) {
    const Bytes sound = archive({plain({1, 2, 3}), plain({}), plain({4})});
    const struct {
        const char* what;
        void (*damage)(Bytes& file);
        bool whole;
    } cases[] = {
        {"sound, an empty entry among them", [](Bytes&) {}, true},
        {"cut inside the last entry", [](Bytes& f) { f.pop_back(); }, false},
        {"cut inside the directory", [](Bytes& f) { f.resize(272 + 20); }, false},
        {"the header alone", [](Bytes& f) { f.resize(272); }, false},
        {"zero-filled", [](Bytes& f) { std::fill(f.begin(), f.end(), 0); }, false},
        {"the first offset inside the header", [](Bytes& f) { putBigEndian(f, 272 + 8, 16); }, false},
        {"the first offset between two records", [](Bytes& f) { putBigEndian(f, 272 + 8, 272 + 30); }, false},
        {"an entry's data inside the directory", [](Bytes& f) { putBigEndian(f, 272 + 12 + 8, 272); }, false},
        {"an entry's stored size past the end", [](Bytes& f) { putBigEndian(f, 272 + 24, 1000); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = sound;
        c.damage(file);
        qv::PackFile pack;
        ASSERT_TRUE(pack.openPackMemory(file));
        EXPECT_EQ(pack.isWholeArchive(), c.whole);
        EXPECT_EQ(pack.wholeDirectory().size(), c.whole ? 3u : 0u);
    }
}

TEST(PackFileOnDisk, OpensByTheGamesNameFromTheProgramFolder) {
    const qvtest::TempProgramFolder root("pack");

    Bytes data(5000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i % 251);
    Bytes file = archive({plain(data), packed(code(5) + copy(1, 3000), 3001)});
    fs::create_directories(root / "Grp");
    std::ofstream(root / "Grp" / "mainwin.qvl", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));

    qv::PackFile pack;
    EXPECT_FALSE(pack.openPackFile("GRP\\MISSING.QVL"));
    ASSERT_TRUE(pack.openPackFile("GRP\\MAINWIN.QVL"));
    EXPECT_FALSE(pack.openPackFile("GRP\\MAINWIN.QVL"));  // already open
    Bytes out(5000);
    EXPECT_EQ(pack.readPackEntry(0, out.data(), out.size()), 5000u);
    EXPECT_EQ(out, data);
    EXPECT_EQ(pack.readPackEntry(1, out.data(), out.size()), 3001u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 3001), Bytes(3001, literal(5)));
    pack.closePackFile();
    EXPECT_FALSE(pack.isPackEntry(0));
}

// An archive larger than what is read whole at opening: each entry comes from the file in one
// read of its stored bytes, and decodes as the same bytes do from memory, a packed entry cut
// short by the end of the file among them, and one whose codes run on far past its stored size
// (read on from the file, in any order of reads).
TEST(PackFileOnDisk, ALargeArchiveReadsEachEntryAsFromMemory) {
    const qvtest::TempProgramFolder root("pack");
    Bytes big(static_cast<std::size_t>(qv::kPackHeldFileLimit) + 1000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 13 % 253);
    std::string stream;
    for (int i = 0; i < 6000; ++i) stream += code(static_cast<std::uint64_t>((i * 37) % 256));
    stream += copy(2, 700);
    const Bytes cut = bits(code(4) + code(9) + "1 1 1 1 1 1 1 0");
    std::string runOn;
    for (int i = 0; i < 6000; ++i) runOn += code(static_cast<std::uint64_t>((i * 91) % 256));
    const std::vector<RawEntry> entries = {
        plain(big),
        packed(stream, 6700),
        packed(code(3) + copy(1, 3), 4),
        RawEntry{100, 6000, bits(runOn)},
        // The last entry: its stored size runs past the end of the file.
        RawEntry{static_cast<std::uint32_t>(cut.size() + 50), 12, cut},
    };
    const Bytes file = archive(entries);
    ASSERT_GT(static_cast<std::int64_t>(file.size()), qv::kPackHeldFileLimit);
    fs::create_directories(root / "Grp");
    std::ofstream(root / "Grp" / "big.qvl", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

    qv::PackFile pack;
    ASSERT_TRUE(pack.openPackFile("GRP\\BIG.QVL"));
    ASSERT_EQ(pack.packEntryCount(), 5);
    for (const int i : {3, 4, 1, 3, 0, 2, 1}) {
        SCOPED_TRACE(i);
        const std::uint32_t size = pack.packEntrySize(i);
        Bytes out(size);
        EXPECT_EQ(pack.readPackEntry(i, out.data(), out.size()), size);
        EXPECT_EQ(out, decode(file, i));
    }

    // Kept from their second read, the entries of the archive without its damaged last entry
    // (whole) read the same, and again after the file changed on the disk: they are not read
    // again.
    const Bytes whole = archive({entries[0], packedWhole(stream, 6700), packedWhole(code(3) + copy(1, 3), 4)});
    const fs::path wholePath = root / "Grp" / "whole.qvl";
    std::ofstream(wholePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(whole.size()));
    qv::PackFile kept;
    kept.keepUnpackedEntries(std::size_t{1} << 20);
    ASSERT_TRUE(kept.openPackFile("GRP\\WHOLE.QVL"));
    ASSERT_TRUE(kept.isWholeArchive());
    for (const int round : {0, 1, 2}) {
        for (const int i : {1, 0, 2}) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", entry " << i);
            const std::uint32_t size = kept.packEntrySize(i);
            Bytes out(size);
            EXPECT_EQ(kept.readPackEntry(i, out.data(), out.size()), size);
            EXPECT_EQ(out, decode(whole, i));
        }
        if (round == 0) continue;
        Bytes zeros(whole.size(), 0);
        std::copy(whole.begin(), whole.begin() + 272 + 36, zeros.begin());
        std::fstream(wholePath, std::ios::binary | std::ios::in | std::ios::out)
            .write(reinterpret_cast<const char*>(zeros.data()), static_cast<std::streamsize>(zeros.size()));
    }
}

// Entries of a whole archive kept unpacked read back the very bytes unpacking gives, the
// capacity still refusing what does not fit, and are not unpacked again while kept: the
// archive's bytes changed after a read show which reads went back to them.
TEST(PackKeptEntries, AKeptEntryReadsAsUnpackedWithoutUnpackingAgain) {
    std::string stream = code(0) + code(1) + code(2) + copy(3, 7);
    const std::vector<RawEntry> entries = {
        plain({1, 2, 3, 4, 5, 6}),
        packedWhole(stream, 10),
        packedWhole(code(9) + "1 1 1 1 1 1 1 1", 8),  // damaged: the rest is the fill byte
        plain({}),
    };
    Bytes file = archive(entries);
    qv::PackFile pack;
    pack.keepUnpackedEntries(1000);
    ASSERT_TRUE(pack.openPackMemory(file));
    ASSERT_TRUE(pack.isWholeArchive());
    // An entry is kept at its second read: the first only notes it.
    std::vector<Bytes> first;
    for (const int read : {1, 2}) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << "read " << read << ", entry " << i);
            const Bytes expected = decode(file, i);
            Bytes out(expected.size() + 4, 0xEE);
            EXPECT_EQ(pack.readPackEntry(i, out.data(), expected.size()), expected.size());
            EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);
            EXPECT_EQ(Bytes(out.end() - 4, out.end()), Bytes(4, 0xEE)) << "nothing written past the entry";
            if (read == 1) first.push_back(expected);
        }
        EXPECT_EQ(pack.keptEntryBytes(), read == 1 ? 0u : 6u + 10u + 8u);
    }
    // Every byte after the directory changed: a read that went back to them would show it.
    for (std::size_t k = 272 + 12 * entries.size(); k < file.size(); ++k) file[k] = static_cast<std::uint8_t>(~file[k]);
    for (int i : {2, 0, 1, 3, 1}) {
        SCOPED_TRACE(i);
        Bytes out(first[static_cast<std::size_t>(i)].size(), 0xEE);
        EXPECT_EQ(pack.readPackEntry(i, out.data(), out.size()), out.size());
        EXPECT_EQ(out, first[static_cast<std::size_t>(i)]);
        if (out.empty()) continue;
        // The capacity is checked as before: a kept entry too large for it is refused untouched.
        Bytes small(out.size() - 1, 0xEE);
        EXPECT_EQ(pack.readPackEntry(i, small.data(), small.size()), 0u);
        EXPECT_EQ(small, Bytes(out.size() - 1, 0xEE));
    }
    // Closing forgets them: the archive opened again reads what it holds now.
    pack.closePackFile();
    EXPECT_EQ(pack.keptEntryBytes(), 0u);
    ASSERT_TRUE(pack.openPackMemory(file));
    Bytes out(6);
    EXPECT_EQ(pack.readPackEntry(0, out.data(), out.size()), 6u);
    EXPECT_EQ(out, (Bytes{0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9}));
}

// The budget bounds what is kept: the least recently read entry is put out first, an entry
// larger than the whole budget is never kept, a smaller budget puts out at once what no
// longer fits, and an archive that is not whole keeps nothing (a plain entry cut short
// leaves the rest of the buffer as it was, which a copy could not do).
TEST(PackKeptEntries, TheBudgetPutsOutTheLeastRecentlyReadAndOnlyWholeArchivesKeep) {
    Bytes file = archive({plain(Bytes(40, 1)), plain(Bytes(40, 2)), plain(Bytes(40, 3)), plain(Bytes(100, 4))});
    const std::size_t dataStart = 272 + 12 * 4;
    qv::PackFile pack;
    pack.keepUnpackedEntries(90);
    ASSERT_TRUE(pack.openPackMemory(file));
    Bytes out(100);
    // Whether entry i still reads as it was first read (kept) once the archive's bytes changed.
    const auto keptAsFirstRead = [&](int i, std::uint8_t first) {
        pack.readPackEntry(i, out.data(), out.size());
        return out[0] == first;
    };
    // Each entry read twice, so that the second read keeps it.
    const auto readTwice = [&](int i) {
        pack.readPackEntry(i, out.data(), out.size());
        pack.readPackEntry(i, out.data(), out.size());
    };
    readTwice(0);
    readTwice(1);
    pack.readPackEntry(0, out.data(), out.size());  // 0 now the more recently read
    readTwice(2);                                   // puts 1 out
    readTwice(3);                                   // larger than the budget: not kept
    EXPECT_EQ(pack.keptEntryBytes(), 80u);
    for (std::size_t k = dataStart; k < file.size(); ++k) file[k] = static_cast<std::uint8_t>(file[k] + 10);
    EXPECT_TRUE(keptAsFirstRead(0, 1));
    EXPECT_TRUE(keptAsFirstRead(2, 3));
    EXPECT_FALSE(keptAsFirstRead(1, 2)) << "put out by the third";
    EXPECT_FALSE(keptAsFirstRead(3, 4)) << "never kept";
    EXPECT_LE(pack.keptEntryBytes(), 90u);
    pack.keepUnpackedEntries(50);
    EXPECT_LE(pack.keptEntryBytes(), 50u);
    pack.keepUnpackedEntries(0);
    EXPECT_EQ(pack.keptEntryBytes(), 0u);

    Bytes cut = archive({plain({1, 2, 3, 4})});
    cut.resize(cut.size() - 2);
    qv::PackFile damaged;
    damaged.keepUnpackedEntries(1000);
    ASSERT_TRUE(damaged.openPackMemory(cut));
    ASSERT_FALSE(damaged.isWholeArchive());
    for (const std::uint8_t before : {9, 7}) {
        std::uint8_t four[4] = {before, before, before, before};
        EXPECT_EQ(damaged.readPackEntry(0, four, sizeof four), 4u);
        EXPECT_EQ(four[1], 2);
        EXPECT_EQ(four[2], before) << "the rest as it was, every time";
    }
    EXPECT_EQ(damaged.keptEntryBytes(), 0u);
}

// An entry taken where the archive keeps it (a picture's strips drawn from there) is kept from
// its first read: its bytes are those unpacking gives, the fill of a damaged stream included;
// readPackEntry reads the same copy; the budget bounds it with the entries kept from their
// second read, the least recently read put out first. What cannot be kept is empty: an entry
// larger than the budget, no entry, an archive that is not whole.
TEST(PackKeptEntries, AnEntryTakenWhereItIsKeptIsKeptFromItsFirstRead) {
    const std::vector<RawEntry> entries = {
        plain({1, 2, 3, 4, 5, 6}),
        packedWhole(code(0) + code(1) + code(2) + copy(3, 7), 10),
        packedWhole(code(9) + "1 1 1 1 1 1 1 1", 8),  // damaged: the rest is the fill byte
        plain(Bytes(100, 4)),
        plain(Bytes(12, 5)),
    };
    Bytes file = archive(entries);
    std::vector<Bytes> unpacked;
    for (int i = 0; i < 5; ++i) unpacked.push_back(decode(file, i));
    qv::PackFile pack;
    pack.keepUnpackedEntries(30);
    ASSERT_TRUE(pack.openPackMemory(file));
    ASSERT_TRUE(pack.isWholeArchive());
    const auto taken = [&](int i) {
        const std::span<const std::uint8_t> bytes = pack.keptPackEntry(i);
        return Bytes(bytes.begin(), bytes.end());
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(taken(i), unpacked[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(pack.keptEntryBytes(), 6u + 10u + 8u);
    EXPECT_TRUE(pack.keptPackEntry(3).empty()) << "larger than the budget";
    EXPECT_TRUE(pack.keptPackEntry(5).empty());
    EXPECT_TRUE(pack.keptPackEntry(-1).empty());

    // Every byte after the directory changed: what went back to them would show it.
    for (std::size_t k = 272 + 12 * entries.size(); k < file.size(); ++k) file[k] = static_cast<std::uint8_t>(~file[k]);
    for (const int i : {2, 0, 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(taken(i), unpacked[static_cast<std::size_t>(i)]);
        Bytes out(unpacked[static_cast<std::size_t>(i)].size());
        EXPECT_EQ(pack.readPackEntry(i, out.data(), out.size()), out.size());
        EXPECT_EQ(out, unpacked[static_cast<std::size_t>(i)]) << "readPackEntry reads the kept copy";
    }
    // The fifth entry's 12 bytes put out the least recently read (entry 2, 8 bytes) and no more.
    EXPECT_EQ(taken(4), Bytes(12, static_cast<std::uint8_t>(~5)));
    EXPECT_EQ(pack.keptEntryBytes(), 6u + 10u + 12u);
    EXPECT_EQ(taken(0), unpacked[0]);
    EXPECT_EQ(taken(1), unpacked[1]);
    EXPECT_NE(taken(2), unpacked[2]) << "put out: unpacked again from the changed bytes";
    EXPECT_LE(pack.keptEntryBytes(), 30u);

    Bytes cut = archive({plain({1, 2, 3, 4})});
    cut.resize(cut.size() - 2);
    qv::PackFile damaged;
    damaged.keepUnpackedEntries(1000);
    ASSERT_TRUE(damaged.openPackMemory(cut));
    EXPECT_TRUE(damaged.keptPackEntry(0).empty()) << "not whole";
    EXPECT_EQ(damaged.keptEntryBytes(), 0u);
}

// An entry taken to be kept from its second read (a picture's strips) keeps nothing at its
// first, until an entry of the archive is read a second time, by either way of reading it:
// from then on every entry is kept from its first read, until the archive is opened again.
// readPackEntry keeps from the second read as before. What is kept reads the same bytes.
TEST(PackKeptEntries, EntriesAreKeptFromTheirFirstReadOnceOneComesBack) {
    const std::vector<RawEntry> entries = {
        plain({1, 2, 3, 4, 5, 6}),
        packedWhole(code(0) + code(1) + code(2) + copy(3, 7), 10),
        plain({7, 8, 9}),
        plain({4, 4, 4, 4}),
    };
    const Bytes file = archive(entries);
    struct Case {
        const char* name;
        bool secondByReadPackEntry;  // how entry 0 is read the second time
    };
    for (const Case c : {Case{"taken again", false}, Case{"read again", true}}) {
        SCOPED_TRACE(c.name);
        picturetest::emptyKeptEntryStore();
        qv::PackFile pack;
        pack.keepUnpackedEntries(1000);
        ASSERT_TRUE(pack.openPackMemory(file));
        const auto taken = [&](int i) {
            const std::span<const std::uint8_t> bytes = pack.keptPackEntry(i, false);
            return Bytes(bytes.begin(), bytes.end());
        };
        Bytes out(16);
        for (const int i : {0, 1}) {
            EXPECT_TRUE(pack.keptPackEntry(i, false).empty()) << i;
            EXPECT_EQ(pack.readPackEntry(i, out.data(), out.size()), decode(file, i).size());
        }
        EXPECT_EQ(pack.keptEntryBytes(), 0u);
        EXPECT_FALSE(pack.entriesComeBack());
        if (c.secondByReadPackEntry) {
            EXPECT_EQ(pack.readPackEntry(0, out.data(), out.size()), 6u);
        } else {
            EXPECT_EQ(taken(0), decode(file, 0));
        }
        EXPECT_TRUE(pack.entriesComeBack());
        EXPECT_EQ(pack.keptEntryBytes(), 6u);
        EXPECT_EQ(Bytes(pack.keptPackEntryIfKept(0).begin(), pack.keptPackEntryIfKept(0).end()), decode(file, 0));
        EXPECT_TRUE(pack.keptPackEntryIfKept(2).empty()) << "looking does not read";
        EXPECT_EQ(taken(2), decode(file, 2)) << "first read, kept";
        EXPECT_EQ(pack.keptEntryBytes(), 6u + 3u);
        EXPECT_EQ(pack.readPackEntry(3, out.data(), out.size()), 4u);
        EXPECT_EQ(pack.keptEntryBytes(), 6u + 3u) << "readPackEntry keeps from the second read";
        EXPECT_EQ(taken(1), decode(file, 1));

        pack.closePackFile();
        ASSERT_TRUE(pack.openPackMemory(file));
        EXPECT_FALSE(pack.entriesComeBack());
        EXPECT_TRUE(pack.keptPackEntry(2, false).empty()) << "opened again: from the second read";
        EXPECT_EQ(pack.keptEntryBytes(), 0u);
    }
}

// From a file too large to be held, each entry taken where it is kept comes from its own
// place in the file (a seek before each), and is not read again once kept.
TEST(PackKeptEntries, EntriesOfALargeFileAreTakenFromTheirPlaceInTheFile) {
    const qvtest::TempProgramFolder root("packkept");
    Bytes big(static_cast<std::size_t>(qv::kPackHeldFileLimit) + 1000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7 % 251);
    std::string stream;
    for (int i = 0; i < 3000; ++i) stream += code(static_cast<std::uint64_t>((i * 11) % 256));
    stream += copy(5, 900);
    const Bytes file = archive({packedWhole(stream, 3900), plain(big), packedWhole(code(3) + copy(1, 3), 4)});
    ASSERT_GT(static_cast<std::int64_t>(file.size()), qv::kPackHeldFileLimit);
    fs::create_directories(root / "Grp");
    const fs::path path = root / "Grp" / "kept.qvl";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    qv::PackFile pack;
    pack.keepUnpackedEntries(std::size_t{1} << 20);
    ASSERT_TRUE(pack.openPackFile("GRP\\KEPT.QVL"));
    ASSERT_TRUE(pack.isWholeArchive());
    for (const bool fileZeroed : {false, true}) {
        for (const int i : {2, 0, 1, 0}) {
            SCOPED_TRACE(testing::Message() << "zeroed " << fileZeroed << ", entry " << i);
            const std::span<const std::uint8_t> bytes = pack.keptPackEntry(i);
            EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), decode(file, i));
        }
        Bytes zeros(file.size(), 0);
        std::copy(file.begin(), file.begin() + 272 + 36, zeros.begin());
        std::fstream(path, std::ios::binary | std::ios::in | std::ios::out)
            .write(reinterpret_cast<const char*>(zeros.data()), static_cast<std::streamsize>(zeros.size()));
    }
}

// Writes bytes as the file at path, whole.
void writePackTestFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// An archive of three entries whose bytes tell its version apart; large, it is read entry by
// entry rather than whole as it opens.
Bytes versionedArchive(std::uint8_t version, bool large) {
    Bytes first(large ? static_cast<std::size_t>(qv::kPackHeldFileLimit) + 100 : 300);
    for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<std::uint8_t>(i * 7 + version);
    return archive({plain(first), packedWhole(code(version) + copy(1, 40), 41),
                    packedWhole(code(3) + code(version) + copy(2, 20), 22)});
}

// What an archive keeps outlasts its closing: the same file opened again, by another object,
// finds every entry kept (looked at before any read) with the bytes unpacking gives. A file
// changed in between (put in place by a rename, or rewritten in place with other bytes, of
// its size or another) is read anew: nothing of the old one is served.
TEST(PackKeptEntries, TheSameFileOpenedAgainReadsWhatItKeptAndAChangedOneIsReadAnew) {
    enum class Change { None, Renamed, RewrittenLonger };
    struct Case {
        const char* name;
        bool large;
        Change change;
    };
    const Case cases[] = {
        {"held whole, unchanged", false, Change::None},
        {"read by entry, unchanged", true, Change::None},
        {"held whole, put in place by a rename", false, Change::Renamed},
        {"read by entry, put in place by a rename", true, Change::Renamed},
        {"held whole, rewritten longer", false, Change::RewrittenLonger},
        {"read by entry, rewritten longer", true, Change::RewrittenLonger},
    };
    const qvtest::TempProgramFolder root("packreopen");
    std::uint8_t version = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes before = versionedArchive(++version, c.large);
        const fs::path path = root / "REOPEN.QVL";
        writePackTestFile(path, before);
        {
            qv::PackFile first;
            first.keepUnpackedEntries(std::size_t{1} << 20);
            ASSERT_TRUE(first.openPackFile("REOPEN.QVL"));
            ASSERT_TRUE(first.isWholeArchive());
            Bytes out(before.size());
            for (const int read : {1, 2}) {
                for (int i = 0; i < 3; ++i) first.readPackEntry(i, out.data(), out.size());
                EXPECT_EQ(first.keptEntryBytes() > 0, read == 2);
            }
        }
        Bytes now = before;
        if (c.change == Change::Renamed) {
            now = versionedArchive(++version, c.large);
            writePackTestFile(root / "next.qvl", now);
            fs::rename(root / "next.qvl", path);
        } else if (c.change == Change::RewrittenLonger) {
            now = versionedArchive(++version, c.large);
            now.push_back(0);
            writePackTestFile(path, now);
        }
        qv::PackFile again;
        again.keepUnpackedEntries(std::size_t{1} << 20);
        ASSERT_TRUE(again.openPackFile("REOPEN.QVL"));
        std::size_t sizes = 0;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const Bytes expected = decode(now, i);
            sizes += expected.size();
            const std::span<const std::uint8_t> kept = again.keptPackEntryIfKept(i);
            if (c.change == Change::None) {
                EXPECT_EQ(Bytes(kept.begin(), kept.end()), expected) << "kept across the close";
            } else {
                EXPECT_TRUE(kept.empty()) << "nothing kept of the changed file";
            }
            Bytes out(expected.size());
            EXPECT_EQ(again.readPackEntry(i, out.data(), out.size()), out.size());
            EXPECT_EQ(out, expected);
        }
        EXPECT_EQ(again.keptEntryBytes(), c.change == Change::None ? sizes : 0u);
    }
}

// The store's budget as it was, however the test ends.
class KeptEntriesBudgetAsFound {
public:
    KeptEntriesBudgetAsFound() : budget_(qv::keptEntriesBudget()) {}
    ~KeptEntriesBudgetAsFound() { qv::setKeptEntriesBudget(budget_); }
    KeptEntriesBudgetAsFound(const KeptEntriesBudgetAsFound&) = delete;
    KeptEntriesBudgetAsFound& operator=(const KeptEntriesBudgetAsFound&) = delete;

private:
    std::size_t budget_;
};

// One budget bounds what every archive keeps together: the least recently read entry goes
// first, whichever archive it is of, its memory taken over by the next entry of its size
// (what the store holds, put out or kept, stays within the budget), and a smaller budget puts
// out at once what no longer fits.
TEST(PackKeptEntries, OneBudgetForEveryArchivePutsOutTheLeastRecentlyReadFirst) {
    const KeptEntriesBudgetAsFound restore;
    qv::setKeptEntriesBudget(100);
    const Bytes fileA = archive({plain(Bytes(40, 1)), plain(Bytes(40, 2))});
    const Bytes fileB = archive({plain(Bytes(40, 3)), plain(Bytes(40, 4))});
    qv::PackFile a, b;
    for (auto [pack, bytes] : {std::pair{&a, &fileA}, std::pair{&b, &fileB}}) {
        pack->keepUnpackedEntries(1000);
        ASSERT_TRUE(pack->openPackMemory(*bytes));
    }
    const auto keptNow = [&] {
        std::string which;
        for (auto [pack, name] : {std::pair{&a, 'a'}, std::pair{&b, 'b'}}) {
            for (int i = 0; i < 2; ++i) {
                if (!pack->keptPackEntryIfKept(i).empty()) which += std::string{name} + std::to_string(i) + " ";
            }
        }
        return which;
    };
    EXPECT_EQ(a.keptPackEntry(0).front(), 1);
    EXPECT_EQ(a.keptPackEntry(1).front(), 2);
    const std::uint8_t* firstKept = a.keptPackEntryIfKept(0).data();
    EXPECT_EQ(b.keptPackEntry(0).front(), 3);
    EXPECT_EQ(keptNow(), "a1 b0 ") << "a0, the least recently read, put out";
    EXPECT_EQ(b.keptPackEntryIfKept(0).data(), firstKept) << "in the memory a0 held";
    EXPECT_EQ(a.keptPackEntry(1).front(), 2);
    EXPECT_EQ(b.keptPackEntry(1).front(), 4);
    EXPECT_EQ(keptNow(), "a1 b1 ") << "b0 put out: a1 was read again since";
    EXPECT_EQ(a.keptEntryBytes() + b.keptEntryBytes(), 80u);
    EXPECT_LE(qv::allKeptEntryBytes() + qv::spareKeptEntryBytes(), 100u);
    qv::setKeptEntriesBudget(50);
    EXPECT_EQ(keptNow(), "b1 ");
    EXPECT_LE(qv::allKeptEntryBytes() + qv::spareKeptEntryBytes(), 50u);
    EXPECT_FALSE(a.keptPackEntry(0).empty());
    EXPECT_EQ(keptNow(), "a0 ") << "b1 put out for it";
    qv::setKeptEntriesBudget(30);
    EXPECT_TRUE(a.keptPackEntry(1).empty()) << "larger than the whole budget: never kept";
    Bytes out(40);
    EXPECT_EQ(a.readPackEntry(1, out.data(), out.size()), 40u);
    EXPECT_EQ(out, Bytes(40, 2));
    EXPECT_EQ(qv::allKeptEntryBytes(), 0u);
}

// Once the store keeps an entry of any archive the game is running: an entry taken to be kept
// from its second read is kept from its first, in an archive none of whose entries came back yet,
// so that a picture drawn once in the opening is not unpacked again when it comes back.
TEST(PackKeptEntries, OnceTheStoreKeepsAnEntryOfAnyArchiveEntriesAreKeptFromTheirFirstRead) {
    picturetest::emptyKeptEntryStore();
    const Bytes fileA = archive({plain({1, 2, 3})});
    const Bytes fileB = archive({plain({4, 5, 6, 7}), plain({8, 9})});
    qv::PackFile a, b;
    for (auto [pack, bytes] : {std::pair{&a, &fileA}, std::pair{&b, &fileB}}) {
        pack->keepUnpackedEntries(1000);
        ASSERT_TRUE(pack->openPackMemory(*bytes));
    }
    EXPECT_TRUE(b.keptPackEntry(0, false).empty()) << "the store keeps nothing: the start";
    EXPECT_EQ(b.keptEntryBytes(), 0u);
    EXPECT_EQ(a.keptPackEntry(0).front(), 1);
    const std::span<const std::uint8_t> taken = b.keptPackEntry(1, false);
    EXPECT_EQ(Bytes(taken.begin(), taken.end()), (Bytes{8, 9})) << "kept from its first read";
    EXPECT_FALSE(b.entriesComeBack());
    a.closePackFile();
    EXPECT_EQ(a.keptEntryBytes(), 0u);
    EXPECT_FALSE(b.keptPackEntry(0, false).empty()) << "the store still keeps b's entry";
    EXPECT_EQ(b.keptEntryBytes(), 4u + 2u);
}

// The strips of the pictures (a little under 64 KB each) are kept in slots of one size: a strip
// kept once the budget is reached takes over the slot of the one put out, whatever its exact
// size, and reads as unpacking gives.
TEST(PackKeptEntries, AStripPutOutLendsItsSlotToTheNextOfAnotherSize) {
    const KeptEntriesBudgetAsFound restore;
    qv::setKeptEntriesBudget(std::size_t{2} << 16);
    const std::vector<std::size_t> sizes = {40000, 64000, 51200, 65536};
    std::vector<RawEntry> entries;
    for (std::size_t k = 0; k < sizes.size(); ++k)
        entries.push_back(plain(Bytes(sizes[k], static_cast<std::uint8_t>(k + 1))));
    const Bytes file = archive(entries);
    qv::PackFile pack;
    pack.keepUnpackedEntries(std::size_t{1} << 20);
    ASSERT_TRUE(pack.openPackMemory(file));
    std::vector<const std::uint8_t*> places;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::span<const std::uint8_t> kept = pack.keptPackEntry(i);
        EXPECT_EQ(Bytes(kept.begin(), kept.end()), decode(file, i));
        places.push_back(kept.data());
        EXPECT_LE(qv::allKeptEntryBytes() + qv::spareKeptEntryBytes(), std::size_t{2} << 16);
    }
    EXPECT_EQ(places[2], places[0]) << "the slot of the first, put out";
    EXPECT_EQ(places[3], places[1]);
    EXPECT_TRUE(pack.keptPackEntryIfKept(0).empty());
    EXPECT_EQ(pack.keptPackEntryIfKept(3).size(), 65536u);
}

// An entry whose stored bytes cannot all be had (its file cut short after the archive opened
// whole) is never kept: it reads as before, and it is not served again, here or after the
// file is opened again.
TEST(PackKeptEntries, AnEntryCutShortOnTheDiskIsNeverKept) {
    const qvtest::TempProgramFolder root("packcut");
    const Bytes file = versionedArchive(9, true);
    const fs::path path = root / "CUT.QVL";
    writePackTestFile(path, file);
    qv::PackFile pack;
    pack.keepUnpackedEntries(std::size_t{1} << 20);
    ASSERT_TRUE(pack.openPackFile("CUT.QVL"));
    ASSERT_TRUE(pack.isWholeArchive());
    fs::resize_file(path, 272 + 36 + 1000);
    EXPECT_TRUE(pack.keptPackEntry(0).empty());
    EXPECT_TRUE(pack.keptPackEntry(2).empty());
    Bytes out(file.size());
    for (int k = 0; k < 3; ++k) pack.readPackEntry(0, out.data(), out.size());
    EXPECT_EQ(pack.keptEntryBytes(), 0u);
    pack.closePackFile();
    writePackTestFile(path, file);
    ASSERT_TRUE(pack.openPackFile("CUT.QVL"));
    EXPECT_TRUE(pack.keptPackEntryIfKept(0).empty());
    EXPECT_EQ(Bytes(pack.keptPackEntry(0).begin(), pack.keptPackEntry(0).end()), decode(file, 0));
}

TEST(PackBytes, BigEndian32) {
    const std::uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(qv::bigEndian32(bytes), 0x12345678u);
    const std::uint8_t top[] = {0xFF, 0, 0, 1};
    EXPECT_EQ(qv::bigEndian32(top), 0xFF000001u);
}

}  // namespace
