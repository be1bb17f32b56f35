/*
 * Packs byte vectors with kit::PackWriter and checks the archive from two sides: its raw
 * directory, and what qv::PackFile reads back from it. Seeded generators supply noise, repeated
 * text, word mixtures and pictures, so that both plain and packed entries come up. Most tests go
 * through build and then recordOf or expectReadsBack; the code tests call the bit writer and the
 * literal table directly, and the last test goes through a file on disk.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/PackFile.h"
#include "tests/support/TempFolder.h"
#include "tools/kit/PackWriter.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The standard fixes the output sequence of mt19937, so a seed gives the same bytes on every
// platform and a failure can be repeated.
Bytes randomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 random(seed);
    Bytes out(n);
    for (auto& b : out) b = static_cast<std::uint8_t>(random());
    return out;
}

Bytes repeatedText(std::size_t n) {
    const std::string phrase = "The favourite pulls clear at the final furlong. ";
    // The phrase is 48 bytes long, so from offset 48 on each byte equals the one 48 places before
    // it.
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint8_t>(phrase[i % phrase.size()]);
    return out;
}

// Text from a small vocabulary in random order: repeats at many distances, as in the game's
// message scripts and tables.
Bytes wordSoup(std::size_t n, std::uint32_t seed) {
    const char* words[] = {"horse ", "race ", "stable ", "jockey ", "turf ", "dirt ", "mile ",
                           "1200m ", "\x82\xa0", "\x83\x41", "win ", "place "};
    std::mt19937 random(seed);
    Bytes out;
    while (out.size() < n) {
        const char* w = words[random() % std::size(words)];
        out.insert(out.end(), w, w + std::char_traits<char>::length(w));
    }
    // The loop adds whole words and may overshoot; the cut makes the size exactly n, even if it
    // splits a word.
    out.resize(n);
    return out;
}

// 16-bit pixels of a smooth picture with a few flat areas, as in the window-group strips.
Bytes pictureStrip(int width, int height) {
    Bytes out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // One block of 40 by 8 pixels in three, counted along a row or a column, is flat. At
            // (0, 0) the sum is 0, giving 0x0421; at (40, 0) it is 1, giving 5 << 5 = 0x00A0,
            // pushed low byte first as A0 00.
            std::uint16_t pixel = (x / 40 + y / 8) % 3 == 0
                                      ? 0x0421
                                      : static_cast<std::uint16_t>((x / 8) << 5 | (y / 4));
            out.push_back(static_cast<std::uint8_t>(pixel));
            out.push_back(static_cast<std::uint8_t>(pixel >> 8));
        }
    }
    return out;
}

struct Record {
    std::uint32_t stored, unpacked, offset;
};

// The directory starts at byte 272 with 12 bytes a record, so record 2 is at 272 + 24 = 296. The
// index is not checked against the archive; the caller must pass one that exists.
Record recordOf(const Bytes& archive, int i) {
    const std::uint8_t* r = archive.data() + 272 + 12 * i;
    return {qv::bigEndian32(r), qv::bigEndian32(r + 4), qv::bigEndian32(r + 8)};
}

Bytes build(const std::vector<Bytes>& entries) {
    kit::PackWriter writer;
    for (const Bytes& e : entries) writer.addEntry(e);
    Bytes archive;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_TRUE(writer.build(archive));
    return archive;
}

// Reads every entry back through the game's reader and checks the directory: plain entries
// hold their bytes as they are, packed ones are strictly smaller.
void expectReadsBack(const Bytes& archive, const std::vector<Bytes>& entries) {
    qv::PackFile pack;
    ASSERT_TRUE(pack.openPackMemory(archive));
    ASSERT_EQ(pack.packEntryCount(), static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int index = static_cast<int>(i);
        const Bytes& expected = entries[i];
        Record record = recordOf(archive, index);
        EXPECT_EQ(record.unpacked, expected.size());
        // Equal sizes are the only sign of a plain entry here; an empty entry, 0 and 0, counts as
        // plain too.
        if (record.stored == record.unpacked) {
            // The offset is widened before the addition, so a bad directory cannot wrap round 32
            // bits and pass. The check has to come before the comparison, which reads the archive
            // from that offset.
            ASSERT_LE(std::size_t{record.offset} + record.stored, archive.size());
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(),
                                   archive.begin() + record.offset))
                << "plain entry " << i;
        } else {
            EXPECT_LT(record.stored, record.unpacked) << "entry " << i;
        }
        ASSERT_EQ(pack.packEntrySize(index), expected.size());
        // The extra 0xEE byte lies just past the size given to the reader, so a write beyond the
        // entry's end shows. It also keeps the buffer non-empty for an empty entry.
        Bytes out(expected.size() + 1, 0xEE);
        ASSERT_EQ(pack.readPackEntry(index, out.data(), expected.size()), expected.size());
        EXPECT_EQ(out.back(), 0xEE);
        out.pop_back();
        EXPECT_TRUE(out == expected) << "entry " << i << " of " << expected.size() << " bytes";
    }
}

TEST(PackWriterCodes, CodesHaveTheReadersBitPatterns) {
    struct Case {
        std::uint64_t value;
        std::vector<std::uint8_t> bytes;  // the code's bits, padded with zeros
        int bits;
    };
    // A code is k ones, a zero, then k + 1 bits counting from 2^(k+1) - 2, which makes 2k + 2
    // bits. For 257, k is 7 and the group starts at 254: seven ones, a zero and 3 in eight bits,
    // 16 bits in all. The cases include both ends of the groups for k = 0, 1 and 2.
    const Case cases[] = {
        {0, {0x00}, 2},         // 0 0
        {1, {0x40}, 2},         // 0 1
        {2, {0x80}, 4},         // 1 0 0 0
        {5, {0xB0}, 4},         // 1 0 1 1
        {6, {0xC0}, 6},         // 1 1 0 0 0 0
        {13, {0xDC}, 6},        // 1 1 0 1 1 1
        {257, {0xFE, 0x03}, 16},  // 1111111 0 00000011
    };
    for (const Case& c : cases) {
        kit::pack::BitWriter writer;
        writer.putCode(c.value);
        EXPECT_EQ(writer.finish(), c.bytes) << c.value;
        EXPECT_EQ(kit::pack::codeBits(c.value), c.bits) << c.value;
    }
}

TEST(PackWriterCodes, LiteralTablePutsFrequentBytesFirst) {
    std::array<std::uint64_t, 256> frequency{};
    frequency['e'] = 50;
    frequency[' '] = 80;
    frequency['z'] = 1;
    auto table = kit::pack::literalTableFor(frequency);
    EXPECT_EQ(table[0], ' ');
    EXPECT_EQ(table[1], 'e');
    EXPECT_EQ(table[2], 'z');
    // Every byte appears once, so any byte can be a literal.
    std::array<int, 256> seen{};
    for (std::uint8_t b : table) ++seen[b];
    for (int count : seen) EXPECT_EQ(count, 1);
}

TEST(PackWriterRoundTrip, EveryKindOfEntryReadsBack) {
    struct Case {
        const char* name;
        std::vector<Bytes> entries;
    };
    Bytes runs;
    // Lengths grow from 100 to 1543 bytes. The byte value wraps at 256 (r = 20 gives 260, stored
    // as 4), yet all 40 values differ.
    for (int r = 0; r < 40; ++r)
        runs.insert(runs.end(), 100 + 37 * r, static_cast<std::uint8_t>(r * 13));
    std::vector<Bytes> many;
    // Every third entry is noise of 0 to 16 bytes, empty when i is a multiple of 51; the rest are
    // 1 to 89 bytes of words.
    for (int i = 0; i < 700; ++i) {
        many.push_back(i % 3 == 0 ? randomBytes(i % 17, i)
                                  : wordSoup(static_cast<std::size_t>(i % 90), i));
    }
    const Case cases[] = {
        {"no entries", {}},
        {"one empty entry", {Bytes{}}},
        {"empty entries between others", {Bytes{}, repeatedText(5000), Bytes{}, Bytes{7}, Bytes{}}},
        {"random data", {randomBytes(10000, 1), randomBytes(3, 2)}},
        {"repetitive text", {repeatedText(70000)}},
        {"word soup", {wordSoup(50000, 3), wordSoup(2049, 4)}},
        {"long run of one byte", {Bytes(300000, 0)}},
        {"runs of many bytes", {runs}},
        {"short entries",
         {Bytes{1}, Bytes{1, 1}, Bytes{1, 1, 1}, Bytes{2, 1, 2, 1}, Bytes{0, 0, 0, 0}}},
        {"pictures", {pictureStrip(800, 40), pictureStrip(240, 136)}},
        {"mixed", {randomBytes(4000, 5), repeatedText(4000), Bytes(4000, 0xFF), wordSoup(4000, 6)}},
        {"many entries", many},
    };
    for (const Case& c : cases) {
        // A failed ASSERT leaves only the helper, so the loop goes on to the next case; the trace
        // tells which one failed.
        SCOPED_TRACE(c.name);
        expectReadsBack(build(c.entries), c.entries);
    }
}

TEST(PackWriterRoundTrip, NoEntriesGivesAnEmptyDirectory) {
    Bytes archive = build({});
    // Even without entries the directory keeps one record, whose offset field is 272, its own
    // position.
    EXPECT_EQ(archive.size(), 272u + 12u);
    EXPECT_EQ(recordOf(archive, 0).offset, 272u);
}

TEST(PackWriterCompression, RepetitiveDataShrinksAndRandomDataStaysPlain) {
    struct Case {
        const char* name;
        Bytes data;
        double atMost;  // stored size over unpacked size
    };
    const Case cases[] = {
        {"repetitive text", repeatedText(100000), 0.01},
        {"long run", Bytes(1 << 20, 0x42), 0.001},
        {"word soup", wordSoup(100000, 9), 0.5},
        {"picture", pictureStrip(800, 40), 0.2},
    };
    for (const Case& c : cases) {
        Bytes archive = build({c.data});
        Record record = recordOf(archive, 0);
        // For the repetitive text the limit is 0.01 * 100000 = 1000 stored bytes.
        EXPECT_LE(record.stored, c.atMost * static_cast<double>(c.data.size())) << c.name;
    }
    Bytes noise = randomBytes(20000, 11);
    Record record = recordOf(build({noise}), 0);
    EXPECT_EQ(record.stored, record.unpacked);
}

TEST(PackWriterCompression, MultiMegabyteInputs) {
    // Large entries go through the hash chains quickly enough for the build.
    std::vector<Bytes> entries = {wordSoup(2 << 20, 12), pictureStrip(800, 1024),
                                  randomBytes(1 << 20, 13)};
    Bytes archive = build(entries);
    // The input is about 4.8 million bytes and the limit 2097152. Noise kept plain takes 1048576
    // of that, so the words and the picture together must fit in the other half.
    EXPECT_LT(archive.size(), 2u << 20);
    expectReadsBack(archive, entries);
}

TEST(PackWriterFile, WritesAFileTheGameOpensByName) {
    const qvtest::TempProgramFolder root("packwriter");

    kit::PackWriter writer;
    Bytes first = repeatedText(9000);
    Bytes second = randomBytes(3000, 21);
    writer.addEntry(first);
    writer.addEntry(second);
    EXPECT_EQ(writer.entryCount(), 2u);
    ASSERT_TRUE(writer.writeFile((root / "MAINWIN.QVL").string()));
    // Nothing creates the folder "missing", so the writer has to report failure instead of making
    // it.
    EXPECT_FALSE(writer.writeFile((root / "missing" / "X.QVL").string()));

    qv::PackFile pack;
    // The name is bare and in lower case though the file was written in upper case, so the lookup
    // must ignore case.
    ASSERT_TRUE(pack.openPackFile("mainwin.qvl"));
    Bytes out(9000);
    EXPECT_EQ(pack.readPackEntry(0, out.data(), out.size()), 9000u);
    EXPECT_EQ(out, first);
    // The buffer still has room for 9000 bytes; the result must be the entry's own size, and only
    // those 3000 bytes are compared.
    EXPECT_EQ(pack.readPackEntry(1, out.data(), out.size()), 3000u);
    EXPECT_TRUE(std::equal(second.begin(), second.end(), out.begin()));
    pack.closePackFile();
}

}  // namespace
