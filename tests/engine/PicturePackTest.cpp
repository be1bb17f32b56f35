// Picture packs: the index and pixels of a sound pack, and damaged packs that must read as
// empty pictures instead of reading past their data.
#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "engine/PicturePack.h"
#include "tests/engine/PictureFixtures.h"

namespace {

using namespace picturetest;

// From memory and from the file, each picture read where its record says whatever was read
// before it: in reverse order, then one again.
TEST(PicturePack, ReadsSizesAndPixelsOfEachPicture) {
    const std::vector<Picture> pictures = {{3, 2, 100}, {1, 1, 7}, {4, 5, 900}};
    const Bytes file = picturePack(pictures);
    for (const bool onDisk : {false, true}) {
        SCOPED_TRACE(onDisk ? "from the file" : "from memory");
        ProgramFolder folder;
        qv::PicturePackFile pack;
        if (onDisk) {
            folder.write("MAINGRP.QVL", file);
            ASSERT_TRUE(pack.openPicturePack("MAINGRP.QVL"));
        } else {
            ASSERT_TRUE(pack.openPicturePackMemory(file));
        }
        ASSERT_EQ(pack.pictureCount(), 3u);
        EXPECT_TRUE(pack.isPackWhole());
        for (const std::uint32_t i : {2u, 1u, 0u, 2u}) {
            std::int32_t w = -1, h = -1;
            EXPECT_EQ(pack.picturePackSize(i, w, h), pictures[i].width * pictures[i].height * 2);
            EXPECT_EQ(w, static_cast<std::int32_t>(pictures[i].width));
            EXPECT_EQ(h, static_cast<std::int32_t>(pictures[i].height));
            const Bytes expected = pictures[i].bytes();
            Bytes out(64, 0xEE);
            EXPECT_EQ(pack.readPicturePixels(i, out.data(), out.size()), expected.size());
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin())) << "picture " << i;
            EXPECT_EQ(out[expected.size()], 0xEE) << "nothing past the picture";
        }
        // Beyond the last picture: nothing read, sizes 0.
        std::int32_t w = 9, h = 9;
        EXPECT_EQ(pack.picturePackSize(3, w, h), 0u);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        Bytes out(64, 0xEE);
        EXPECT_EQ(pack.readPicturePixels(3, out.data(), out.size()), 0u);
    }
}

TEST(PicturePack, APictureLargerThanTheBufferIsNotRead) {
    const Bytes file = picturePack({{8, 8, 1}});
    qv::PicturePackFile pack;
    ASSERT_TRUE(pack.openPicturePackMemory(file));
    Bytes out(127, 0xEE);
    EXPECT_EQ(pack.readPicturePixels(0, out.data(), out.size()), 0u);
    EXPECT_EQ(out, Bytes(127, 0xEE));
}

TEST(PicturePack, AMissingFileDoesNotOpen) {
    ProgramFolder folder;
    qv::PicturePackFile pack;
    EXPECT_FALSE(pack.openPicturePack("MAINGRP.QVL"));
    EXPECT_EQ(pack.pictureCount(), 0u);
}

TEST(PicturePack, OpensByTheGamesNameFromTheProgramFolder) {
    ProgramFolder folder;
    folder.write("button.qvl", picturePack({{2, 2, 5}}));
    qv::PicturePackFile pack;
    ASSERT_TRUE(pack.openPicturePack("BUTTON.QVL"));
    EXPECT_EQ(pack.pictureCount(), 1u);
}

constexpr std::uint32_t kAny = 0xFFFFFFFF;

struct DamagedPack {
    const char* name;
    void (*damage)(Bytes& file);
    std::uint32_t count;     // pictures that remain (kAny: whatever fits the file)
    std::uint32_t emptyOne;  // the picture that must read as empty (kAny: none is known)
};

// The pack of the table: pictures 4x2, 3x3 and 2x1.
const DamagedPack kDamaged[] = {
    // The pixels are then read as records: each either agrees with itself and lies in the
    // file, or reads as empty.
    {"count beyond the file", [](Bytes& f) { set32le(f, 0, 1000); }, kAny, kAny},
    {"huge count", [](Bytes& f) { set32le(f, 0, 0xFFFFFFFF); }, kAny, kAny},
    {"byte size not width x height x 2", [](Bytes& f) { set32le(f, 4 + 16 + 4, 16); }, 3, 1},
    {"width disagrees with the byte size", [](Bytes& f) { set32le(f, 4 + 16 + 8, 4); }, 3, 1},
    {"pixels past the end of the file", [](Bytes& f) { set32le(f, 4 + 32, 100); }, 3, 2},
    {"offset wraps round", [](Bytes& f) { set32le(f, 4 + 16, 0xFFFFFFF0); }, 3, 1},
    {"huge sides with a matching size",
     [](Bytes& f) {
         set32le(f, 4 + 16 + 4, 0);  // 0 bytes for a 0 x 65536 picture
         set32le(f, 4 + 16 + 8, 0);
         set32le(f, 4 + 16 + 12, 65536);
     },
     3, 1},
    {"cut inside the index", [](Bytes& f) { f.resize(4 + 16 + 8); }, 1, 0},
    {"cut inside the pixels", [](Bytes& f) { f.resize(f.size() - 1); }, 3, 2},
    {"only two bytes", [](Bytes& f) { f.resize(2); }, 0, 0},
    {"empty", [](Bytes& f) { f.clear(); }, 0, 0},
};

class PicturePackDamage : public testing::TestWithParam<DamagedPack> {};

TEST_P(PicturePackDamage, DamagedRecordsReadAsEmptyPictures) {
    const std::vector<Picture> pictures = {{4, 2, 10}, {3, 3, 20}, {2, 1, 30}};
    Bytes file = picturePack(pictures);
    GetParam().damage(file);
    qv::PicturePackFile pack;
    ASSERT_TRUE(pack.openPicturePackMemory(file));
    EXPECT_FALSE(pack.isPackWhole()) << "a damaged pack opens, but not as whole";
    if (GetParam().count != kAny) {
        EXPECT_EQ(pack.pictureCount(), GetParam().count);
    }
    EXPECT_LE(4 + 16 * std::uint64_t{pack.pictureCount()}, file.size() + (file.size() < 4 ? 4 : 0));
    for (std::uint32_t i = 0; i < pack.pictureCount(); ++i) {
        std::int32_t w = -1, h = -1;
        const std::uint32_t bytes = pack.picturePackSize(i, w, h);
        std::vector<std::uint8_t> out(bytes + 1, 0xEE);
        const std::uint32_t got = pack.readPicturePixels(i, out.data(), out.size());
        EXPECT_EQ(std::uint64_t{bytes}, std::uint64_t(w) * std::uint64_t(h) * 2);
        if (GetParam().emptyOne == kAny) {
            EXPECT_EQ(got, bytes) << i;
        } else if (i == GetParam().emptyOne) {
            EXPECT_EQ(bytes, 0u) << i;
            EXPECT_EQ(w, 0);
            EXPECT_EQ(h, 0);
            EXPECT_EQ(got, 0u);
        } else {
            EXPECT_EQ(bytes, pictures[i].width * pictures[i].height * 2) << i;
            EXPECT_EQ(got, bytes) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Packs, PicturePackDamage, testing::ValuesIn(kDamaged),
                         [](const testing::TestParamInfo<DamagedPack>& param) {
                             std::string name = param.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
