// Archives read on two threads at once, as the race graphics' loader reads RACEGRP.QVL while the
// main thread draws from the other archives: each decodes from input of its own, also where a
// damaged entry's codes run on past its stored bytes and are read on from the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/PackFile.h"
#include "tests/support/TempFolder.h"

namespace {
namespace QV_UNITY_ID {

using Bytes = std::vector<std::uint8_t>;

// An archive of one entry whose stored size says one byte while its codes run on through the
// whole rest of the file (more than is read whole as it opens): two-bit literal codes, four to
// a byte, for literals 0 and 1.
Bytes runOnArchive(std::uint32_t dataBytes) {
    constexpr std::uint32_t kDataOffset = qv::kPackHeaderSize + qv::kPackDirectoryEntrySize;
    Bytes file(kDataOffset + dataBytes, 0);
    // What a decoder that stopped early would fill the rest with: no literal of the codes.
    file[qv::kPackFillByteOffset] = 0xAB;
    for (std::uint32_t c = 0; c < 256; ++c) file[qv::kPackLiteralTableOffset + c] = static_cast<std::uint8_t>(c);
    const std::uint32_t record[3] = {1, 4 * dataBytes, kDataOffset};
    for (int field = 0; field < 3; ++field) {
        for (int b = 0; b < 4; ++b) {
            file[qv::kPackHeaderSize + field * 4 + b] = static_cast<std::uint8_t>(record[field] >> (24 - 8 * b));
        }
    }
    // Only the low bit of each two-bit code varies: 0x55 masks the literal bits.
    for (std::uint32_t k = 0; k < dataBytes; ++k)
        file[kDataOffset + k] = static_cast<std::uint8_t>((k * 7 + k / 5) & 0x55);
    return file;
}

TEST(ArchivesOnTwoThreads, EntriesRunningOnPastTheirStoredBytesDecodeFromInputOfTheirOwn) {
    const qvtest::TempProgramFolder root("pack-threads");
    const Bytes file = runOnArchive(static_cast<std::uint32_t>(qv::kPackHeldFileLimit) + 4096);
    std::ofstream(root / "RUNON.QVL", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    const auto decodeAll = [](int times, Bytes& out) {
        qv::PackFile pack;
        if (!pack.openPackFile("RUNON.QVL")) return 0;
        int same = 0;
        Bytes first;
        for (int t = 0; t < times; ++t) {
            out.assign(pack.packEntrySize(0), 0xEE);
            pack.readPackEntry(0, out.data(), out.size());
            if (t == 0) first = out;
            same += out == first;
        }
        return same;
    };
    Bytes alone;
    ASSERT_EQ(decodeAll(1, alone), 1);
    ASSERT_EQ(alone.size(), 4 * (file.size() - qv::kPackHeaderSize - qv::kPackDirectoryEntrySize));
    EXPECT_TRUE(std::all_of(alone.begin(), alone.end(), [](std::uint8_t b) { return b <= 1; }))
        << "every code up to the end of the file is decoded";

    constexpr int kTimes = 4;
    Bytes onWorker, onMain;
    int sameOnWorker = 0;
    std::thread worker([&] { sameOnWorker = decodeAll(kTimes, onWorker); });
    const int sameOnMain = decodeAll(kTimes, onMain);
    worker.join();
    EXPECT_EQ(sameOnWorker, kTimes);
    EXPECT_EQ(sameOnMain, kTimes);
    EXPECT_TRUE(onWorker == alone) << "the worker's entry differs from one decoded alone";
    EXPECT_TRUE(onMain == alone) << "the main thread's entry differs from one decoded alone";
}

}  // namespace QV_UNITY_ID
}  // namespace
