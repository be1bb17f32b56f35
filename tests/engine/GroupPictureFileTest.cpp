// Window-group files and the face cache: pictures stacked from strips, strips that do not fit
// the work buffer or disagree with their index, and damaged indexes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "tests/engine/PictureFixtures.h"

namespace {

using namespace picturetest;

constexpr std::size_t kPackMem = 65536;
// The files these tests build are drawn as the main window's file is.
using GroupFile = qv::GroupPictureFileOf<qv::MainWindowKey>;

class GroupFileTest : public testing::Test {
protected:
    void SetUp() override { emptyKeptEntryStore(); }
    void open(const Bytes& bytes) {
        archive = bytes;
        file.openGroupMemory(archive, work.data(), kPackMem);
    }

    Bytes archive;
    std::vector<std::uint8_t> work = std::vector<std::uint8_t>(kPackMem);
    GroupFile file;
};

TEST_F(GroupFileTest, StripsStackIntoOnePicture) {
    open(groupArchive({{7, {12, 100, 10}}, {7, {12, 100, 20}}, {7, {12, 40, 30}}, {9, {3, 3, 40}}}));
    EXPECT_EQ(file.indexRecordCount(), 4);
    std::int32_t w = 0, h = 0;
    file.groupPictureSize(qv::MainWindowKey::fromData(7), w, h);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 240);

    Board board(40, 260);
    file.drawGroupPicture(qv::MainWindowKey::fromData(7), 5, 10, 0, board.canvas);
    EXPECT_EQ(board.at(5, 10), (Picture{12, 100, 10}.at(0, 0)));
    EXPECT_EQ(board.at(16, 109), (Picture{12, 100, 10}.at(11, 99)));
    EXPECT_EQ(board.at(5, 110), (Picture{12, 100, 20}.at(0, 0)));
    EXPECT_EQ(board.at(5, 210), (Picture{12, 40, 30}.at(0, 0))) << "the third strip at y + 200";
    EXPECT_EQ(board.at(16, 249), (Picture{12, 40, 30}.at(11, 39)));
    EXPECT_EQ(board.at(5, 250), Board::kMarker) << "the next key's strip is not part of it";
    EXPECT_EQ(board.at(17, 10), Board::kMarker);
}

TEST_F(GroupFileTest, AKeyNotInTheIndexDrawsNothingAndLeavesTheSize) {
    open(groupArchive({{1, {4, 4, 10}}}));
    std::int32_t w = 33, h = 44;
    file.groupPictureSize(qv::MainWindowKey::fromData(2), w, h);
    EXPECT_EQ(w, 33);
    EXPECT_EQ(h, 44);
    Board board(8, 8);
    file.drawGroupPicture(qv::MainWindowKey::fromData(2), 0, 0, 0, board.canvas);
    EXPECT_EQ(board.at(0, 0), Board::kMarker);
}

TEST_F(GroupFileTest, AStripLargerThanTheWorkBufferIsLeftOutWithoutOverrunningIt) {
    // 200 x 200 pixels are 80,000 bytes: more than the 65,536 of the work buffer.
    open(groupArchive({{3, {8, 4, 10}}, {3, {200, 200, 20}}, {3, {8, 4, 30}}}));
    Board board(210, 220);
    file.drawGroupPicture(qv::MainWindowKey::fromData(3), 0, 0, 0, board.canvas);
    EXPECT_EQ(board.at(0, 0), (Picture{8, 4, 10}.at(0, 0)));
    EXPECT_EQ(board.at(0, 4), Board::kMarker) << "the big strip is not drawn";
    EXPECT_EQ(board.at(0, 204), (Picture{8, 4, 30}.at(0, 0))) << "later strips keep their place";
}

TEST_F(GroupFileTest, AStripWhoseEntryDisagreesWithTheIndexIsLeftOut) {
    Bytes bytes = groupArchive({{3, {8, 4, 10}}, {3, {8, 4, 20}}});
    // The index says 8 x 40 for the second strip, whose entry holds only 8 x 4.
    set32le(bytes, 272 + 36 + 12 + 8, 40);
    open(bytes);
    Board board(16, 60);
    file.drawGroupPicture(qv::MainWindowKey::fromData(3), 0, 0, 0, board.canvas);
    EXPECT_EQ(board.at(0, 0), (Picture{8, 4, 10}.at(0, 0)));
    EXPECT_EQ(board.at(0, 4), Board::kMarker);
    std::int32_t w = 0, h = 0;
    file.groupPictureSize(qv::MainWindowKey::fromData(3), w, h);
    EXPECT_EQ(h, 44);
}

// A background kept after its first drawing looks as the file draws it, whatever strips are
// left out, and is not read again until four others have been kept since.
TEST_F(GroupFileTest, AKeptPictureLooksAsDrawnFromTheFileAndIsDecodedOnce) {
    struct Case {
        const char* name;
        std::vector<Strip> strips;
        std::size_t disagreeing;  // 1 + the strip whose index record says 40 rows; 0 none
    };
    const Case cases[] = {
        {"strips stacked", {{7, {12, 100, 10}}, {7, {12, 100, 20}}, {7, {12, 40, 30}}, {9, {3, 3, 40}}}, 0},
        {"a strip too large for the work buffer", {{3, {8, 4, 10}}, {3, {200, 200, 20}}, {3, {8, 4, 30}}}, 0},
        {"a strip disagreeing with its index", {{3, {8, 4, 10}}, {3, {8, 4, 20}}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = groupArchive(c.strips);
        if (c.disagreeing != 0) set32le(bytes, 272 + 36 + 12 * (c.disagreeing - 1) + 8, 40);
        open(bytes);
        const auto key = qv::MainWindowKey::fromData(c.strips.front().key);
        Board fromFile(210, 260), kept(210, 260), keptAgain(210, 260);
        file.drawGroupPicture(key, 1, 2, 0, fromFile.canvas);
        file.drawKeptGroupPicture(key, 1, 2, 0, kept.canvas);
        file.drawKeptGroupPicture(key, 1, 2, 0, keptAgain.canvas);
        EXPECT_TRUE(kept.samePixels(fromFile));
        EXPECT_TRUE(keptAgain.samePixels(fromFile));
    }

    // Five one-strip pictures; the first one's pixels change in the file once it is kept.
    std::vector<Strip> five;
    for (std::uint32_t k = 1; k <= 5; ++k) five.push_back({k, {4, 2, static_cast<Colour>(10 * k)}});
    open(groupArchive(five));
    const Bytes firstPixels = Picture{4, 2, 10}.bytes();
    const auto at = std::search(archive.begin(), archive.end(), firstPixels.begin(), firstPixels.end());
    ASSERT_NE(at, archive.end());
    Board board(8, 4);
    file.drawKeptGroupPicture(qv::MainWindowKey::fromData(1), 0, 0, 0, board.canvas);
    const Colour original = board.at(0, 0);
    ++*at;
    file.drawGroupPicture(qv::MainWindowKey::fromData(1), 0, 0, 0, board.canvas);
    const Colour changed = board.at(0, 0);
    ASSERT_NE(changed, original);
    file.drawKeptGroupPicture(qv::MainWindowKey::fromData(1), 0, 0, 0, board.canvas);
    EXPECT_EQ(board.at(0, 0), original) << "drawn from the copy, not read again";
    for (std::uint32_t k = 2; k <= 4; ++k)
        file.drawKeptGroupPicture(qv::MainWindowKey::fromData(k), 0, 0, 0, board.canvas);
    file.drawKeptGroupPicture(qv::MainWindowKey::fromData(1), 0, 0, 0, board.canvas);
    EXPECT_EQ(board.at(0, 0), original) << "four kept: still the copy";
    file.drawKeptGroupPicture(qv::MainWindowKey::fromData(5), 0, 0, 0, board.canvas);
    for (std::uint32_t k = 2; k <= 4; ++k)
        file.drawKeptGroupPicture(qv::MainWindowKey::fromData(k), 0, 0, 0, board.canvas);
    file.drawKeptGroupPicture(qv::MainWindowKey::fromData(1), 0, 0, 0, board.canvas);
    EXPECT_EQ(board.at(0, 0), changed) << "the fifth put the oldest out: read again";
}

// A picture kept in the place of one put out (whose storage it takes over) looks as the file
// draws it, whether it is larger or smaller than the one before it, and whatever strips of
// either were left out.
TEST_F(GroupFileTest, APictureKeptInThePlaceOfAnotherLooksAsDrawnFromTheFile) {
    std::vector<Strip> strips = {
        {1, {40, 30, 10}},  {1, {40, 30, 11}},   {2, {8, 4, 20}},  {3, {200, 200, 30}}, {3, {16, 8, 31}},
        {4, {30, 50, 40}},  {5, {12, 6, 50}},    {5, {12, 6, 51}}, {5, {12, 6, 52}},    {6, {64, 20, 60}},
        {7, {10, 10, 70}},
    };
    Bytes bytes = groupArchive(strips);
    // Key 7's only strip disagrees with its index (10 x 40 there, 10 x 10 in its entry).
    set32le(bytes, 272 + 12 * (static_cast<std::size_t>(strips.size()) + 1) + 12 * 10 + 8, 40);
    open(bytes);
    for (const std::uint32_t n : {1u, 2u, 3u, 4u, 5u, 6u, 1u, 7u, 3u, 2u, 5u, 4u, 6u, 7u, 1u}) {
        const auto key = qv::MainWindowKey::fromData(n);
        Board fromFile(210, 260), kept(210, 260);
        file.drawGroupPicture(key, 1, 2, 0, fromFile.canvas);
        file.drawKeptGroupPicture(key, 1, 2, 0, kept.canvas);
        EXPECT_TRUE(kept.samePixels(fromFile)) << "key " << key;
    }
}

// The game's group files keep their strips unpacked (PackFile::keepUnpackedEntries). Drawn
// from what is kept, a picture looks as one read anew from the file, whatever strips are
// left out, and the work buffer, which other readers share, holds afterwards what the
// unpacking of each strip in turn would have left in it.
TEST_F(GroupFileTest, AFileKeepingItsStripsDrawsAndLeavesTheWorkBufferAsOneReadingThemAnew) {
    struct Case {
        const char* name;
        std::vector<Strip> strips;
        std::size_t disagreeing;  // 1 + the strip whose index record says 40 rows; 0 none
    };
    const Case cases[] = {
        {"strips stacked", {{7, {12, 100, 10}}, {7, {12, 100, 20}}, {7, {12, 40, 30}}, {9, {3, 3, 40}}}, 0},
        {"a large strip, then a smaller one", {{7, {100, 60, 10}}, {7, {20, 10, 20}}, {9, {50, 50, 30}}}, 0},
        {"a strip too large for the work buffer", {{7, {8, 4, 10}}, {7, {200, 200, 20}}, {9, {8, 4, 30}}}, 0},
        {"a strip disagreeing with its index", {{7, {8, 4, 10}}, {7, {8, 4, 20}}, {9, {8, 4, 30}}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = groupArchive(c.strips);
        if (c.disagreeing != 0) set32le(bytes, 272 + 36 + 12 * (c.disagreeing - 1) + 8, 40);
        // A budget for every strip, and one too small for some of them (those then unpacked
        // into the work buffer) that puts out strips of the same picture as it is drawn.
        for (const std::size_t budget : {std::size_t{1} << 20, std::size_t{3000}}) {
            SCOPED_TRACE(budget);
            open(bytes);
            std::vector<std::uint8_t> keptWork(kPackMem, 0xEE);
            GroupFile keeping(budget);
            keeping.openGroupMemory(archive, keptWork.data(), kPackMem);
            std::fill(work.begin(), work.end(), 0xEE);
            int draws = 0;
            for (const std::uint32_t n : {7u, 9u, 7u, 7u, 9u}) {
                const auto key = qv::MainWindowKey::fromData(n);
                Board fromFile(210, 260), kept(210, 260);
                file.drawGroupPicture(key, 1, 2, 0, fromFile.canvas);
                keeping.drawGroupPicture(key, 1, 2, 0, kept.canvas);
                EXPECT_TRUE(kept.samePixels(fromFile)) << "key " << key;
                EXPECT_TRUE(keptWork == work) << "key " << key;
                // Pictures drawn once (the first two) keep nothing: a strip is kept from its
                // second draw.
                if (++draws <= 2) {
                    EXPECT_EQ(keeping.keptEntryBytes(), 0u) << "key " << key;
                }
            }
            EXPECT_GT(keeping.keptEntryBytes(), 0u);
            EXPECT_LE(keeping.keptEntryBytes(), budget);
        }
    }
}

// Once a picture of a keeping file has been drawn again (the game is running, not starting),
// a picture is kept from its first draw: drawn again, it is not unpacked a second time, and it
// looks as it did.
TEST_F(GroupFileTest, OncePicturesComeBackAPictureIsKeptFromItsFirstDraw) {
    open(groupArchive({{1, {4, 2, 10}}, {2, {6, 3, 20}}, {2, {6, 1, 30}}}));
    GroupFile keeping(std::size_t{1} << 20);
    std::vector<std::uint8_t> keptWork(kPackMem);
    keeping.openGroupMemory(archive, keptWork.data(), kPackMem);
    Board first(8, 8), again(8, 8);
    keeping.drawGroupPicture(qv::MainWindowKey::fromData(1), 0, 0, 0, first.canvas);
    EXPECT_EQ(keeping.keptEntryBytes(), 0u) << "drawn once";
    keeping.drawGroupPicture(qv::MainWindowKey::fromData(1), 0, 0, 0, again.canvas);
    ASSERT_TRUE(keeping.entriesComeBack());
    EXPECT_TRUE(again.samePixels(first));
    const std::size_t pictureOne = keeping.keptEntryBytes();
    EXPECT_EQ(pictureOne, 4u * 2 * 2);

    Board second(8, 8);
    keeping.drawGroupPicture(qv::MainWindowKey::fromData(2), 1, 1, 0, second.canvas);
    EXPECT_EQ(keeping.keptEntryBytes(), pictureOne + 6 * 4 * 2) << "kept from its first draw";
    Board fromFile(8, 8);
    file.drawGroupPicture(qv::MainWindowKey::fromData(2), 1, 1, 0, fromFile.canvas);
    EXPECT_TRUE(second.samePixels(fromFile));
    // The archive's pixels changed: a picture drawn from what is kept does not show it.
    const Bytes stripPixels = Picture{6, 3, 20}.bytes();
    const auto at = std::search(archive.begin(), archive.end(), stripPixels.begin(), stripPixels.end());
    ASSERT_NE(at, archive.end());
    ++*at;
    Board secondAgain(8, 8);
    keeping.drawGroupPicture(qv::MainWindowKey::fromData(2), 1, 1, 0, secondAgain.canvas);
    EXPECT_TRUE(secondAgain.samePixels(fromFile)) << "drawn from the copy, not unpacked again";
}

// A file that keeps its strips draws the backgrounds straight from them instead of from a copy
// of its own: each looks as the file draws it, and the work buffer, which other readers share,
// changes as it does beside a kept copy, only when the picture is not among the four last
// drawn so; a budget too small for some strips (read aside then) changes neither. Drawn again,
// a background is not unpacked again.
TEST_F(GroupFileTest, ABackgroundDrawnFromTheKeptStripsLooksAndLeavesTheWorkBufferAsAKeptCopy) {
    const std::vector<Strip> strips = {
        {1, {40, 30, 10}}, {1, {40, 30, 11}}, {2, {8, 4, 20}},  {3, {200, 200, 30}}, {3, {16, 8, 31}},
        {4, {40, 50, 40}}, {5, {12, 6, 50}},  {5, {12, 6, 51}}, {6, {64, 20, 60}},   {6, {10, 10, 61}},
    };
    Bytes bytes = groupArchive(strips);
    // Key 6's last strip disagrees with its index (10 x 40 there, 10 x 10 in its entry).
    set32le(bytes, 272 + 12 * (strips.size() + 1) + 12 * 9 + 8, 40);
    for (const std::size_t budget : {std::size_t{1} << 20, std::size_t{3000}}) {
        SCOPED_TRACE(budget);
        open(bytes);
        std::vector<std::uint8_t> keptWork(kPackMem, 0xEE);
        std::fill(work.begin(), work.end(), 0xEE);
        GroupFile keeping(budget);
        keeping.openGroupMemory(archive, keptWork.data(), kPackMem);
        for (const std::uint32_t n : {1u, 2u, 1u, 3u, 4u, 5u, 4u, 1u, 6u, 2u, 2u, 6u, 3u, 5u, 4u, 1u, 6u}) {
            const auto key = qv::MainWindowKey::fromData(n);
            Board copied(210, 260), kept(210, 260);
            file.drawKeptGroupPicture(key, 1, 2, 0, copied.canvas);
            keeping.drawKeptGroupPicture(key, 1, 2, 0, kept.canvas);
            EXPECT_TRUE(kept.samePixels(copied)) << "key " << key;
            EXPECT_TRUE(keptWork == work) << "key " << key;
        }
        EXPECT_LE(keeping.keptEntryBytes(), budget);
    }

    GroupFile keeping(std::size_t{1} << 20);
    std::vector<std::uint8_t> keptWork(kPackMem);
    open(groupArchive({{1, {4, 2, 10}}, {2, {6, 3, 20}}}));
    keeping.openGroupMemory(archive, keptWork.data(), kPackMem);
    Board first(8, 8), again(8, 8);
    keeping.drawKeptGroupPicture(qv::MainWindowKey::fromData(1), 0, 0, 0, first.canvas);
    EXPECT_EQ(keeping.keptEntryBytes(), 4u * 2 * 2) << "kept from its first draw";
    const Bytes stripPixels = Picture{4, 2, 10}.bytes();
    const auto at = std::search(archive.begin(), archive.end(), stripPixels.begin(), stripPixels.end());
    ASSERT_NE(at, archive.end());
    ++*at;
    keeping.drawKeptGroupPicture(qv::MainWindowKey::fromData(1), 0, 0, 0, again.canvas);
    EXPECT_TRUE(again.samePixels(first)) << "drawn from what is kept, not unpacked again";
}
TEST_F(GroupFileTest, AnIndexPromisingMoreStripsThanEntriesIsRefused) {
    // Three index records but only one strip entry.
    std::vector<Bytes> entries(2);
    for (int r = 0; r < 3; ++r) {
        put32le(entries[0], 1);
        put32le(entries[0], 2);
        put32le(entries[0], 2);
    }
    entries[1] = Picture{2, 2, 5}.bytes();
    open(plainArchive(entries));
    EXPECT_EQ(file.indexRecordCount(), 0);
    Board board(4, 4);
    file.drawGroupPicture(qv::MainWindowKey::fromData(1), 0, 0, 0, board.canvas);
    EXPECT_EQ(board.at(0, 0), Board::kMarker);
}

// The start-up ends the game on a group file that does not open whole: every strip of its
// index has a size, unpacks to exactly its pixels and fits the work buffer.
TEST_F(GroupFileTest, OnlyAFileWhoseEveryStripIsSoundOpensWhole) {
    const std::vector<Strip> sound = {{7, {12, 100, 10}}, {7, {12, 40, 30}}, {9, {3, 3, 40}}};
    EXPECT_TRUE(file.openGroupMemory(groupArchive(sound), work.data(), kPackMem));
    const struct {
        const char* what;
        Bytes bytes;
        std::size_t work;
    } cases[] = {
        {"a strip larger than the work buffer", groupArchive(sound), 12 * 100 * 2 - 1},
        {"a strip of no size", groupArchive({{7, {12, 100, 10}}, {8, {0, 5, 1}}}), kPackMem},
        {"an index of no strips", groupArchive({}), kPackMem},
        {"cut inside the last strip",
         [&] {
             Bytes b = groupArchive(sound);
             b.pop_back();
             return b;
         }(),
         kPackMem},
        {"zero-filled", Bytes(groupArchive(sound).size(), 0), kPackMem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        archive = c.bytes;
        EXPECT_FALSE(file.openGroupMemory(archive, work.data(), c.work));
    }
}

TEST_F(GroupFileTest, AMissingOrDamagedFileDrawsNothing) {
    ProgramFolder folder;
    file.openGroupFile("MAINWIN.QVL", work.data(), kPackMem);
    EXPECT_EQ(file.indexRecordCount(), 0);
    open(Bytes(100, 0xFF));
    EXPECT_EQ(file.indexRecordCount(), 0);
    Board board(4, 4);
    file.drawGroupPicture(qv::MainWindowKey::kNone, 0, 0, 0, board.canvas);
    EXPECT_EQ(board.at(0, 0), Board::kMarker);
}

// ---- faces ----

class FaceCacheTest : public testing::Test {
protected:
    void TearDown() override { qv::releaseFaceCache(); }
    void init(const std::vector<Strip>& strips) {
        archive = groupArchive(strips);
        qv::facePictureCache.initFaceCacheMemory(archive);
    }
    Bytes archive;
};

// A 240 x 240 face in two strips, as the kit writes them.
std::vector<Strip> face(std::uint32_t key, Colour seed) {
    return {{key, {240, 136, seed}}, {key, {240, 104, static_cast<Colour>(seed + 1000)}}};
}

TEST_F(FaceCacheTest, AFaceIsStoredAsOnePictureOfItsStrips) {
    init(face(12, 100));
    std::int32_t w = 0, h = 0;
    EXPECT_EQ(qv::facePictureCache.pictureSize(qv::FaceKey::fromData(12), w, h), 240u * 240 * 2);
    EXPECT_EQ(w, 240);
    EXPECT_EQ(h, 240);
    Board board(240, 240);
    ASSERT_EQ(qv::drawCacheEntry(qv::facePictureCache, qv::FaceKey::fromData(12), 0, 0, 0, board.canvas), 1);
    EXPECT_EQ(board.at(0, 0), (Picture{240, 136, 100}.at(0, 0)));
    EXPECT_EQ(board.at(239, 135), (Picture{240, 136, 100}.at(239, 135)));
    EXPECT_EQ(board.at(0, 136), (Picture{240, 104, 1100}.at(0, 0)));
    EXPECT_EQ(qv::drawCacheEntry(qv::facePictureCache, qv::FaceKey::fromData(13), 0, 0, 0, board.canvas), 0);
}

TEST_F(FaceCacheTest, ThePoolHoldsThreeFacesAndTheFourthEvictsTheOldest) {
    std::vector<Strip> strips;
    for (std::uint32_t key = 0; key < 4; ++key) {
        const auto one = face(key, static_cast<Colour>(key * 50));
        strips.insert(strips.end(), one.begin(), one.end());
    }
    init(strips);
    Board board(240, 240);
    for (std::int32_t key = 0; key < 3; ++key)
        qv::drawCacheEntry(qv::facePictureCache, qv::FaceKey::fromData(key), 0, 0, 0, board.canvas);
    EXPECT_EQ(qv::facePictureCache.nodeCount(), 3);
    EXPECT_EQ(qv::facePictureCache.freeBytes(), 0u);
    qv::drawCacheEntry(qv::facePictureCache, qv::FaceKey::fromData(3), 0, 0, 0, board.canvas);
    EXPECT_EQ(qv::facePictureCache.nodeCount(), 3);
    EXPECT_EQ(qv::facePictureCache.lastNode()->id, 1) << "face 0 was the least recent";
    EXPECT_EQ(board.at(0, 0), (Picture{240, 136, 150}.at(0, 0)));
    // Face 0 had again, its strips from what the file keeps unpacked, is the same face.
    Board again(240, 240);
    qv::drawCacheEntry(qv::facePictureCache, qv::FaceKey::fromData(0), 0, 0, 0, again.canvas);
    EXPECT_EQ(again.at(7, 5), (Picture{240, 136, 0}.at(7, 5)));
    EXPECT_EQ(again.at(239, 239), (Picture{240, 104, 1000}.at(239, 103)));
}

TEST_F(FaceCacheTest, StripsOfAnotherWidthAreRefused) {
    // 240 x 100 over 200 x 120 gives 48,000 + 48,000 bytes, but a 240 x 220 picture would be
    // 105,600: the sizes disagree and nothing is reserved.
    init({{5, {240, 100, 1}}, {5, {200, 120, 2}}});
    Board board(240, 240);
    EXPECT_EQ(qv::drawCacheEntry(qv::facePictureCache, qv::FaceKey::fromData(5), 0, 0, 0, board.canvas), 0);
    EXPECT_EQ(qv::facePictureCache.nodeCount(), 0);
    EXPECT_EQ(board.at(0, 0), Board::kMarker);
}

TEST_F(FaceCacheTest, StripsOfAnotherWidthWithMatchingSizesStayInsideTheirPicture) {
    // 240 x 100, 480 x 50 and 0 x 50: 48,000 + 48,000 + 0 bytes is exactly 240 x 200 x 2, so
    // the face is had, but only the strips of its own width fill it.
    init({{5, {240, 100, 1}}, {5, {480, 50, 2}}, {5, {0, 50, 3}}});
    Board board(240, 240);
    ASSERT_EQ(qv::drawCacheEntry(qv::facePictureCache, qv::FaceKey::fromData(5), 0, 0, 0, board.canvas), 1);
    EXPECT_EQ(board.at(0, 0), (Picture{240, 100, 1}.at(0, 0)));
    EXPECT_EQ(board.at(0, 100), 0) << "left blank";
}

TEST_F(FaceCacheTest, WithoutFACEGRPNothingIsDrawn) {
    ProgramFolder folder;
    qv::initFaceCache();
    EXPECT_EQ(qv::facePictureCache.indexRecordCount(), 0);
    Board board(4, 4);
    EXPECT_EQ(qv::drawCacheEntry(qv::facePictureCache, qv::FaceKey::fromData(0), 0, 0, 0, board.canvas), 0);
}

}  // namespace
