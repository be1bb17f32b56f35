// The workout's picture loaders over the kit's RACEGRP.QVL: a horse's five running frames with
// the body six rows down and its white markings stamped on, the course behind the runs, and
// nothing read (the buffers left alone) when the file cannot be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/Files.h"
#include "stable/WorkoutScene.h"
#include "tests/game/SeasonFixture.h"
#include "tests/support/TempFolder.h"
#include "world/BaseHorses.h"

namespace qv::test {
namespace {

// Buffers are filled with this before a load, so a byte that still holds it afterwards counts as
// not written.
constexpr std::uint8_t kUntouched = 0xEE;
constexpr std::size_t kWorkoutRowBytes = 128;

class WorkoutLoadersTest : public SeasonUiTest {
protected:
    // Gives the loader a fresh, filled buffer of five frames and hands back both outcomes: the
    // loader's return value through result, and the buffer as the load left it.
    static std::vector<std::uint8_t> framesOf(std::uint32_t base, std::uint32_t& result) {
        std::vector<std::uint8_t> frames(5 * kWorkoutSceneFrameBytes, kUntouched);
        result = loadWorkoutFrames(base, frames.data());
        return frames;
    }
};

TEST_F(WorkoutLoadersTest, FramesCarryTheBodyBelowSixUntouchedRowsAndTheMarkings) {
    // Coat and face marking are set before the first load, so that plain is a known baseline for
    // the marked load further down.
    setBaseHorseCoatColour(0, 2);
    setBaseHorseFaceMarking(0, 0);
    std::uint32_t result = 0;
    const std::vector<std::uint8_t> plain = framesOf(0, result);
    ASSERT_EQ(result, 1u);
    for (std::size_t f = 0; f < 5; ++f) {
        const auto frame = plain.begin() + static_cast<std::ptrdiff_t>(f * kWorkoutSceneFrameBytes);
        // Each frame is checked from its own start: the first 6 * 128 = 768 bytes must still hold
        // the fill value.
        EXPECT_TRUE(std::all_of(frame, frame + 6 * kWorkoutRowBytes, [](std::uint8_t b) { return b == kUntouched; }))
            << "frame " << f << ": the rows above the body are not written";
        // Zero is excluded as well as the fill value, so a body area that was merely cleared does
        // not pass as a horse.
        EXPECT_TRUE(std::any_of(frame + 6 * kWorkoutRowBytes, frame + kWorkoutSceneFrameBytes,
                                [](std::uint8_t b) { return b != 0 && b != kUntouched; }))
            << "frame " << f << " shows a horse";
    }
    // The same base horse is loaded again with only its markings changed, so a difference from
    // plain comes from them.
    setBaseHorseFaceMarking(0, 2);
    setBaseHorseLegMarking(0, 1, 1);
    const std::vector<std::uint8_t> marked = framesOf(0, result);
    EXPECT_EQ(result, 1u);
    EXPECT_NE(marked, plain) << "the blaze and the sock are stamped on";
}

TEST_F(WorkoutLoadersTest, TheCourseIsReadAndAMissingFileReadsNothing) {
    std::vector<std::uint8_t> course(kWorkoutBackdropBytes, kUntouched);
    ASSERT_EQ(loadWorkoutBackdrop(course.data()), 1u);
    EXPECT_TRUE(std::none_of(course.begin(), course.end(), [](std::uint8_t b) { return b == kUntouched; }));

    std::vector<std::uint8_t> none(kWorkoutBackdropBytes, kUntouched);
    // Starts at 1 so that the 0 expected below has to come from the loader.
    std::uint32_t result = 1;
    std::vector<std::uint8_t> frames;
    {
        // Both loads have to run while this temporary folder object lives; the buffers are
        // declared outside the block so that they can be checked after it.
        const qvtest::TempProgramFolder empty("workout");
        EXPECT_EQ(loadWorkoutBackdrop(none.data()), 0u);
        frames = framesOf(0, result);
    }
    EXPECT_EQ(result, 0u);
    EXPECT_TRUE(std::all_of(none.begin(), none.end(), [](std::uint8_t b) { return b == kUntouched; }));
    EXPECT_TRUE(std::all_of(frames.begin(), frames.end(), [](std::uint8_t b) { return b == kUntouched; }));
}

}  // namespace
}  // namespace qv::test
