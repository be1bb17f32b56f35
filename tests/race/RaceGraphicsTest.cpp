// The race scene's loaders: pictures shared by runners are read once, a stop request ends the
// loading at the next test, the headless back end loads on the main thread, and a missing file
// of the scene ends the game with the fatal file message.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "RacePhrases.h"
#include "engine/GlobalBlocks.h"
#include "engine/PackFile.h"
#include "platform/Files.h"
#include "platform/SjisLiteral.h"
#include "race/CommentaryWindow.h"
#include "race/RaceGraphics.h"
#include "race/RaceGraphicsThread.h"
#include "race/rules/CourseLayout.h"
#include "race/rules/RaceColours.h"
#include "race/rules/RunnerSprite.h"
#include "race/rules/ScrollLayer.h"
#include "tests/race/RaceFixture.h"
#include "tools/kit/PackWriter.h"

namespace qv::test {
namespace {

using namespace plat::literals;

// Sets up a stand-alone race and field, lets planRaceGraphics make a plan, runs one of the loaders
// and then looks at the bytes left in the shared memory blocks. The order matters: a runner's
// coat, colours and gear are set after ownField has written the profiles, and the plan is made
// after that, so a test that changes a runner plans again before it loads. What an earlier loading
// left in a block can still be there, so several tests first overwrite the place they check with a
// marker.
class RaceGraphicsTest : public RaceTest {
protected:
    // A field of its own at Tokyo whose runners have these coats, all in the plain mood.
    void fieldWithCoats(const std::vector<std::uint32_t>& coats) {
        RaceConditions& race = ownRace(0, 0, 1600);
        ownField(race, spreadField(static_cast<std::uint32_t>(coats.size())));
        // Mood and colours are the same for the whole field, so the coat alone decides which
        // runners can share a read.
        for (std::uint32_t i = 0; i < coats.size(); ++i) {
            setRunnerCoatGroup(i, coats[i]);
            setRunnerPaddockMood(i, 0);
            setRunnerColour(i, 1, 6);
            setRunnerColour(i, 2, 2);
        }
        // The last argument is 1 for side A of the course and 0 for side B.
        planRaceGraphics(0, 3, 1);
    }
    void TearDown() override {
        // A stop request stays set until it is withdrawn, and the stop test leaves it at 1;
        // without this reset the next loading in the same process would end before its first read.
        requestGraphicsThreadStop(0);
        RaceTest::TearDown();
    }
};

TEST_F(RaceGraphicsTest, RunnersOfOneCoatAndMoodShareOneRead) {
    struct Case {
        std::vector<std::uint32_t> coats;
        // Two reads per different coat plus three for the dress: coats 0, 1, 0, 1, 0 give 2 * 2 +
        // 3 = 7, while a read for each runner would give 5 * 2 + 3 = 13.
        std::uint32_t reads;
        const char* what;
    };
    // The walking set and the back-stretch set: one read each per different coat; the dress
    // table and the two sets' dress sheets once for the whole field.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, 2 + 3, "one coat"},
        {{0, 1, 0, 1, 0}, 4 + 3, "two coats"},
        {{0, 1, 2, 3, 4}, 10 + 3, "five coats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fieldWithCoats(c.coats);
        PackFile pack;
        ASSERT_TRUE(pack.openPackFile("RACEGRP.QVL"));
        // The count runs on from one loading to the next, so it is cleared right before the call
        // whose reads are expected.
        clearRaceGraphicsEntriesRead();
        loadParadeSprites(pack, 0);
        EXPECT_EQ(raceGraphicsEntriesRead(), c.reads);
    }
}

// All five runners share coat 2 and one mood, so runner 1's frames come from the same read as
// runner 0's. Only its jacket colour differs, 3 instead of 6: a copy that carried runner 0's
// finished silks along would show pink where blue is counted.
TEST_F(RaceGraphicsTest, SharedFramesAreCopiedAndEachRunnerWearsItsOwnSilks) {
    fieldWithCoats({2, 2, 2, 2, 2});
    setRunnerColour(1, 1, 3);
    planRaceGraphics(0, 3, 1);
    ASSERT_EQ(loadRaceGraphics(), 1);
    const std::uint8_t* first = memoryBlockPointer(WindowMem, RunnerFramePlaces::kStraightBody);
    // One runner's home-straight frames take 51'200 bytes, and the runners lie one after the other
    // in table order.
    const std::uint8_t* second = memoryBlockPointer(WindowMem, RunnerFramePlaces::kStraightBody + 51'200);
    std::uint32_t pink = 0, blue = 0, placeholders = 0;
    for (std::uint32_t i = 0; i < 51'200; ++i) {
        pink += first[i] == racingColourShade(6, 1);
        blue += second[i] == racingColourShade(3, 1);
        // Values 146 to 154 stand in the frames for parts that are still to be coloured, so one
        // left after the loading is a pixel that the silks missed.
        placeholders += first[i] >= 146 && first[i] <= 154;
    }
    EXPECT_GT(pink, 20u) << "runner 0's jacket in its pink";
    EXPECT_GT(blue, 20u) << "runner 1's jacket in its blue";
    EXPECT_EQ(placeholders, 0u);
}

TEST_F(RaceGraphicsTest, EachRunnerWearsItsOwnGearMarkingsSilkPatternAndNumber) {
    // Two runners of one coat: the second in a yellow hood and yellow leg wraps, with a blaze,
    // four socks and sky-blue hoops on its jacket.
    fieldWithCoats({0, 0});
    // Gear value 5 comes out as racing colour 4 in the frames, which is why the checks below count
    // colour 4 for yellow.
    setRunnerGear(1, 1, 5);
    setRunnerGear(1, 2, 5);
    setRunnerFaceMarking(1, 2);
    for (std::uint32_t leg = 0; leg < 4; ++leg) setRunnerLegMarking(1, leg, 1);
    setRunnerPatternPicture(1, 2, 1);
    setRunnerColour(1, 4, 8);
    planRaceGraphics(0, 3, 1);
    ASSERT_EQ(loadRaceGraphics(), 1);
    struct Place {
        const MemoryBlock& block;
        // The stride leads from the first runner's frames to the second's, and bytes is how much
        // of each is compared. The two are equal in each place because the runners' frames lie
        // without a gap.
        std::uint32_t offset, stride, bytes;
        const char* what;
    };
    const Place places[] = {
        {WindowMem, 0, 102'400, 102'400, "walking into the gate"},
        {WindowMem, RunnerFramePlaces::kFiveBody, 51'200, 51'200, "back stretch"},
        {WindowMem, RunnerFramePlaces::kStraightBody, 51'200, 51'200, "home straight"},
    };
    // Counts the pixels that have one of the three shades of a racing colour, since a dyed part is
    // shaded and a single shade would miss much of it.
    const auto count = [](const std::uint8_t* frames, std::uint32_t bytes, std::uint32_t colour) {
        std::uint32_t n = 0;
        for (std::uint32_t k = 0; k < bytes; ++k) {
            for (int shade = 0; shade < 3; ++shade) n += frames[k] == racingColourShade(colour, shade);
        }
        return n;
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        const std::uint8_t* plain = memoryBlockPointer(p.block, p.offset);
        const std::uint8_t* dressed = memoryBlockPointer(p.block, p.offset + p.stride);
        // The first runner wears colours 6 and 2 only, so a single pixel of 4 or 8 on it would
        // mean that the second runner's dress had spilled over.
        EXPECT_EQ(count(plain, p.bytes, 4), 0u) << "no gear on the first runner";
        EXPECT_GT(count(dressed, p.bytes, 4), 40u) << "the hood and the wraps in yellow";
        EXPECT_EQ(count(plain, p.bytes, 8), 0u);
        EXPECT_GT(count(dressed, p.bytes, 8), 20u) << "the jacket's hoops in sky blue";
        // Both runners have the same coat and mood, so the bare horses are equal and the differing
        // pixels come from what is put on them.
        std::uint32_t differ = 0;
        for (std::uint32_t k = 0; k < p.bytes; ++k) differ += plain[k] != dressed[k];
        EXPECT_GT(differ, 200u) << "markings, gear, pattern and number";
    }
}

TEST_F(RaceGraphicsTest, TheWinnersCloseUpIsItsCoatInItsSilksBeforeTheGroundOfItsSideAndSurface) {
    struct Case {
        std::uint32_t sideA, surface, going;
        int entry;
        const char* what;
    };
    // Side B has no dirt picture: both surfaces take its turf picture.
    const Case cases[] = {
        {1, 0, 0, 603, "side A, turf"},
        {1, 1, 1, 607, "side A, dirt, going 1"},
        {0, 1, 2, 611, "side B, dirt, heavy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceConditions& race = ownRace(0, c.surface, 1600, c.going);
        ownField(race, spreadField(5));
        // Runner 2 is the winner, with a coat group other than 0, so that frames taken from the
        // start of the entry would not pass.
        setRunnerCoatGroup(2, 3);
        setRunnerColour(2, 1, 6);
        planRaceGraphics(0, 3, c.sideA);
        PackFile pack;
        ASSERT_TRUE(pack.openPackFile("RACEGRP.QVL"));
        loadWinnerGraphics(pack, 2);
        std::vector<std::uint8_t> ground(800 * kCloseUpGroundRows), dirt(800 * kCloseUpGroundRows);
        ASSERT_EQ(pack.readPackEntry(c.entry, ground.data(), static_cast<std::uint32_t>(ground.size())), ground.size());
        // Side A's dirt picture for the same going, needed only by the side B case: going 2 reads
        // entry 608, which must differ from the 611 that was loaded.
        pack.readPackEntry(606 + static_cast<int>(c.going), dirt.data(), static_cast<std::uint32_t>(dirt.size()));
        const std::uint8_t* loaded = memoryBlockPointer(WindowMem, race_pictures::kCloseUpGround);
        EXPECT_TRUE(std::equal(ground.begin(), ground.end(), loaded));
        if (c.sideA == 0) {
            EXPECT_FALSE(std::equal(dirt.begin(), dirt.end(), loaded)) << "not the dirt of side A";
        }
        // The winner's coat (the fourth block of the entry) in its own pink jacket.
        std::vector<std::uint8_t> coats(5 * 5 * kCloseUpFrameBytes);
        pack.readPackEntry(c.sideA != 0 ? 599 : 600, coats.data(), static_cast<std::uint32_t>(coats.size()));
        const std::uint8_t* frames = memoryBlockPointer(TempMem, RunnerFramePlaces::kCloseUpBody);
        std::uint32_t pink = 0, placeholders = 0, shapeDiffers = 0;
        for (std::uint32_t k = 0; k < 5 * kCloseUpFrameBytes; ++k) {
            pink += frames[k] == racingColourShade(6, 1);
            placeholders += frames[k] >= 146 && frames[k] <= 154;
            // Dyeing changes the values of pixels but not which of them are empty, so the loaded
            // frames are compared with the archive's by outline only.
            shapeDiffers += (frames[k] != 0) != (coats[3 * 5 * kCloseUpFrameBytes + k] != 0);
        }
        EXPECT_GT(pink, 100u);
        EXPECT_EQ(placeholders, 0u);
        EXPECT_EQ(shapeDiffers, 0u) << "the frames of coat group 3";
    }
}

TEST_F(RaceGraphicsTest, TheTurnsEndPartIsItsSurfacesPictureMirroredWithTheTurn) {
    struct Case {
        std::uint32_t sideA, surface;
        int entry;
        const char* what;
    };
    const Case cases[] = {
        {1, 0, kTurnEndPartTurf, "side A, turf"},
        {0, 0, kTurnEndPartTurf, "side B, turf: mirrored"},
        {1, 1, kTurnEndPartDirt, "side A, dirt"},
        {0, 1, kTurnEndPartDirt, "side B, dirt: mirrored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ownField(ownRace(0, c.surface, 1600), spreadField(2));
        planRaceGraphics(0, 3, c.sideA);
        // The marker keeps the part loaded by the previous case from passing for this one's.
        std::fill_n(turnEndPartPixels(), kTurnEndPartBytes, std::uint8_t{0xEE});
        PackFile pack;
        ASSERT_TRUE(pack.openPackFile("RACEGRP.QVL"));
        loadRaceSprites(pack);
        std::vector<std::uint8_t> part(kTurnEndPartBytes);
        ASSERT_EQ(pack.readPackEntry(c.entry, part.data(), part.size()), part.size());
        const std::uint8_t* turn = memoryBlockPointer(GraphMem, race_pictures::kTurn);
        // The corner lies at kTurnEndPartX in the picture as stored; mirroring the turn for side B
        // brings it to the left edge, column 0.
        const std::int32_t cornerX = c.sideA != 0 ? kTurnEndPartX : 0;
        for (std::int32_t y = 0; y < kTurnEndPartH; ++y) {
            const auto row = part.begin() + y * kTurnEndPartW;
            // The entry holds the side A view, so for side B each expected row is reversed in
            // place before it is compared.
            if (c.sideA == 0) std::reverse(row, row + kTurnEndPartW);
            const std::uint8_t* loaded = turnEndPartPixels() + y * kTurnEndPartW;
            ASSERT_TRUE(std::equal(row, row + kTurnEndPartW, loaded)) << "row " << y << " of the entry";
            ASSERT_TRUE(
                std::equal(loaded, loaded + kTurnEndPartW, turn + (kTurnEndPartY + y) * kTurnPictureWidth + cornerX))
                << "row " << y << " joins the loaded turn's corner";
        }
    }
}

TEST_F(RaceGraphicsTest, AnArchiveWithoutTheEndPartLeavesThePicturesOwnCorner) {
    // An archive of the Tokyo turf turn (scenery kind 4) alone, every pixel saying where it lies.
    std::vector<std::uint8_t> picture(race_pictures::kTurnBytes);
    // The values run from 1 to 251 and start again, so no pixel is 0 and the zeroed end part below
    // cannot be mistaken for a loaded one.
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(1 + i % 251);
    kit::PackWriter writer;
    // Empty entries fill the numbers before the turn, because an entry is found by its position in
    // the archive.
    for (int entry = 0; entry <= race_pictures::kTurnPictures + 4; ++entry) {
        writer.addEntry(entry == race_pictures::kTurnPictures + 4 ? std::span<const std::uint8_t>(picture)
                                                                  : std::span<const std::uint8_t>());
    }
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(writer.build(archive));
    for (std::uint32_t sideA : {1u, 0u}) {
        SCOPED_TRACE(sideA != 0 ? "side A" : "side B");
        ownField(ownRace(0, 0, 1600), spreadField(2));
        planRaceGraphics(0, 3, sideA);
        // The archive has a picture for kind 4 only; with another kind the plan would point the
        // loader at an entry without data.
        ASSERT_EQ(raceGraphicsPlan().sceneKind, 4u);
        std::fill_n(turnEndPartPixels(), kTurnEndPartBytes, std::uint8_t{0});
        PackFile pack;
        ASSERT_TRUE(pack.openPackMemory(archive));
        loadRaceSprites(pack);
        const std::uint8_t* turn = memoryBlockPointer(GraphMem, race_pictures::kTurn);
        const std::int32_t cornerX = sideA != 0 ? kTurnEndPartX : 0;
        for (std::int32_t y = 0; y < kTurnEndPartH; ++y) {
            const std::uint8_t* loaded = turnEndPartPixels() + y * kTurnEndPartW;
            ASSERT_TRUE(
                std::equal(loaded, loaded + kTurnEndPartW, turn + (kTurnEndPartY + y) * kTurnPictureWidth + cornerX))
                << "row " << y;
        }
        // The rows above compare two loaded buffers, which could both be wrong in the same way, so
        // this ties the first pixel to the source. On side B it is the last pixel of the picture's
        // row kTurnEndPartY, as mirroring puts that one first.
        EXPECT_EQ(turnEndPartPixels()[0], sideA != 0 ? picture[kTurnEndPartY * kTurnPictureWidth + kTurnEndPartX]
                                                     : picture[kTurnPictureWidth * (kTurnEndPartY + 1) - 1]);
    }
}

// Checks the archive itself, without a loader: for each of the 23 scenery kinds the end part must
// equal the corner of the turn picture, so that laying it over the corner changes no pixel.
TEST_F(RaceGraphicsTest, EveryKindsTurnEndsInItsSurfacesEndPartWithoutASeam) {
    PackFile pack;
    ASSERT_TRUE(pack.openPackFile("RACEGRP.QVL"));
    std::vector<std::uint8_t> turn(race_pictures::kTurnBytes), part(kTurnEndPartBytes);
    for (std::uint32_t kind = 0; kind < 23; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(pack.readPackEntry(race_pictures::kTurnPictures + static_cast<int>(kind), turn.data(), turn.size()),
                  turn.size());
        ASSERT_EQ(pack.readPackEntry(turnEndPartEntry(kind), part.data(), part.size()), part.size());
        for (std::int32_t y = 0; y < kTurnEndPartH; ++y) {
            const auto corner = turn.begin() + (kTurnEndPartY + y) * kTurnPictureWidth + kTurnEndPartX;
            ASSERT_TRUE(std::equal(corner, corner + kTurnEndPartW, part.begin() + y * kTurnEndPartW)) << "row " << y;
        }
    }
}

TEST_F(RaceGraphicsTest, AStopRequestEndsTheLoadingAtTheNextTest) {
    fieldWithCoats({0, 1, 2, 3, 4});
    std::fill_n(memoryBlockPointer(WindowMem, 0), 16, std::uint8_t{0xEE});
    requestGraphicsThreadStop(1);
    clearRaceGraphicsEntriesRead();
    // A stopped loading returns 1 just as a finished one does, so the result cannot tell them
    // apart; the read count and the untouched marker do.
    EXPECT_EQ(loadRaceGraphics(), 1);
    EXPECT_EQ(raceGraphicsEntriesRead(), 0u);
    EXPECT_EQ(memoryBlockPointer(WindowMem, 0)[0], 0xEE) << "nothing was written";
}

TEST_F(RaceGraphicsTest, TheHeadlessBackEndLoadsOnTheMainThread) {
    fieldWithCoats({0, 1, 2, 3, 4});
    // Clears the gate's 192 * 320 bytes, so that a gate loaded by an earlier test cannot satisfy
    // the check at the end.
    std::fill_n(memoryBlockPointer(GraphMem, race_pictures::kGate), 192 * 320, std::uint8_t{0});
    loadRaceGraphicsWhilePumping(nullptr);
    EXPECT_EQ(raceGraphicsThreadHandle(), nullptr) << "no worker was started";
    const std::uint8_t* gate = memoryBlockPointer(GraphMem, race_pictures::kGate);
    EXPECT_TRUE(std::any_of(gate, gate + 192 * 320, [](std::uint8_t b) { return b != 0; }));
}

TEST_F(RaceGraphicsTest, TheKitsCommentaryIsReadByTheWindow) {
    ASSERT_EQ(loadRaceMessages(), 1);
    CommentaryWindow window;
    initCommentaryWindow(window, nullptr, nullptr, {128, 340, 304, 120}, 3);
    // The expanded text carries one byte, 0xA2, ahead of the phrase. The literal is split there so
    // that the byte stays apart from the Shift-JIS conversion of the rest.
    EXPECT_EQ(std::string(expandCommentaryText(window, race_phrase::Off)),
              std::string("\xA2") + "スタートしました！"_sj.c_str());
    // The messages are held outside the window and would last beyond this test, so they are taken
    // away again.
    setRaceMessagesForTest(nullptr, 0);
}

// The parameter is the name of the one file to leave out of the program folder.
class RaceSceneFilesTest : public RaceTest, public testing::WithParamInterface<const char*> {};

TEST_P(RaceSceneFilesTest, AMissingFileEndsTheGameWithTheFileMessage) {
    const std::string missing = GetParam();
    ownField(ownRace(0, 0, 1600), spreadField(5));
    planRaceGraphics(0, 3, 1);
    const std::filesystem::path folder = std::filesystem::path(outDir()) / "program";
    std::filesystem::create_directories(folder);
    // Links to all the other files stand in for the program folder, so the real one stays
    // untouched. create_symlink throws if a link is already there, so the output folder must not
    // hold one from an earlier run.
    for (const auto& entry : std::filesystem::directory_iterator(QV_PROGRAM_DIR)) {
        if (entry.path().filename() == missing) continue;
        std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
    }
    plat::setProgramFolder(folder.string());
    // Each file has its own loader, and only the one that needs the missing file is run. The
    // result stays empty if the loader returns without ending the game.
    const auto exit = runUntilExit([&] {
        if (missing == "RACEGRP.QVL") loadRaceGraphicsWhilePumping(nullptr);
        if (missing == "RACEMSG.QVL") loadRaceMessages();
        if (missing == "RACETBL.QVL") loadCourseLayout(0);
    });
    // Put back before the assertion, which leaves the test when it fails; later tests would
    // otherwise look for their files in the incomplete folder.
    plat::setProgramFolder(QV_PROGRAM_DIR);
    ASSERT_TRUE(exit.has_value()) << "the game went on without " << missing;
    EXPECT_TRUE(logHas("ファイルをオープンできません。ゲームを終了します。"));
}

// A test name may not contain a dot, so the extension is cut off: the first seven characters of
// RACEGRP.QVL give RACEGRP.
INSTANTIATE_TEST_SUITE_P(SceneFiles, RaceSceneFilesTest, testing::Values("RACEGRP.QVL", "RACEMSG.QVL", "RACETBL.QVL"),
                         [](const auto& param) { return std::string(param.param).substr(0, 7); });

}  // namespace
}  // namespace qv::test
