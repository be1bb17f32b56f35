// A runner's dress stamped from its overlay sheet: each piece at its place in every frame, the
// gear in its variant's colour, and nothing from a place that leaves the frame or a sheet too
// short for its piece.
#include <gtest/gtest.h>

#include <vector>

#include "race/rules/RaceColours.h"
#include "race/rules/RunnerDress.h"

namespace qv::test {
namespace {

TEST(RunnerDress, PiecesAreStampedOnlyFromWholeSheetsInsideTheFrame) {
    // Two frames of 6 x 4; a 2 x 1 piece per frame: the hood (kind 1) in the cap placeholder,
    // the star (face 1) in a plain sprite index.
    constexpr std::int32_t kDressFrameW = 6, kDressFrameH = 4, kDressFrames = 2;
    struct Case {
        DressPlace place;
        std::uint32_t sheetBytes;
        std::uint32_t hood;  // gear variant
        bool stamped;
        const char* what;
    };
    const Case cases[] = {
        {{2, 1, 2, 1}, 8, 5, true, "a whole piece inside the frame"},
        {{5, 1, 2, 1}, 8, 5, false, "a place that leaves the frame"},
        {{2, 1, 2, 1}, 3, 5, false, "a sheet one byte short of the first piece"},
        {{2, 1, 2, 1}, 8, 0, false, "no gear worn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DressPlace places[kDressPieces] = {};
        places[kDressGear] = c.place;
        places[kDressFace] = c.place;
        // The hood's two frames, then the star's.
        const std::vector<std::uint8_t> sheet = {kCapLight, kCapLight + 2, kCapLight, kCapLight + 2, 60, 61, 60, 61};
        std::vector<std::uint8_t> frames(kDressFrameW * kDressFrameH * kDressFrames, 7);
        RunnerDress dress;
        dress.gear[0] = c.hood;
        dress.face = c.hood != 0 ? 1 : 0;
        dressRunnerFrames(frames.data(), kDressFrameW, kDressFrameH, kDressFrames, sheet.data(), c.sheetBytes, places,
                          dress);
        const std::size_t second = kDressFrameW * kDressFrameH;
        if (c.stamped) {
            // The gear goes over the marking, painted in yellow (variant 5).
            EXPECT_EQ(frames[1 * kDressFrameW + 2], racingColourShade(4, 2));
            EXPECT_EQ(frames[second + 1 * kDressFrameW + 3], racingColourShade(4, 0));
            EXPECT_EQ(frames[0], 7);
        } else {
            EXPECT_EQ(frames, std::vector<std::uint8_t>(frames.size(), 7));
        }
    }
}

TEST(RunnerDress, TheTableReadsBackAndRefusesAShortEntry) {
    DressTable written;
    written.places[kDressTurnB + 5][kDressNumbers + 15] = {-3, 70, 12, 9};
    std::vector<std::uint8_t> bytes(kDressTableBytes, 0);
    writeDressTable(written, bytes.data());
    DressTable read;
    ASSERT_TRUE(readDressTable(bytes.data(), kDressTableBytes, read));
    const DressPlace& p = read.places[kDressTurnB + 5][kDressNumbers + 15];
    EXPECT_EQ(p.x, -3);
    EXPECT_EQ(p.y, 70);
    EXPECT_EQ(p.w, 12);
    EXPECT_EQ(p.h, 9);
    DressTable untouched;
    untouched.places[0][0] = {1, 2, 3, 4};
    EXPECT_FALSE(readDressTable(bytes.data(), kDressTableBytes - 1, untouched));
    EXPECT_EQ(untouched.places[0][0].w, 3);
}

}  // namespace
}  // namespace qv::test
