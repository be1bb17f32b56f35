// The picture caches: recency order, eviction that closes the gap, the one size a picture
// has (reserved and given back alike), suspension, and the main cache over the four packs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "engine/PictureCache.h"
#include "tests/engine/PictureFixtures.h"

namespace {

using namespace picturetest;

// A cache over pictures held in memory, keyed by ids of its own, counting what it loads.
class MemoryCache : public qv::KeyedPictureCache<qv::NumberedId<struct MemoryCacheSpace, std::int32_t, -1>> {
public:
    struct Entry {
        std::int32_t width;
        std::int32_t height;
        std::uint32_t bytes;  // what pictureSize claims
    };
    std::map<std::int32_t, Entry> entries;
    std::map<std::int32_t, int> loads;
    int opens = 0;
    int closes = 0;

    bool isValidNumber(std::int32_t id) override { return entries.count(id) != 0; }
    void loadPixels(std::int32_t id, qv::PictureCacheNode& node) override {
        ++loads[id];
        // Every byte tells its picture and place.
        for (std::uint32_t i = 0; i < node.bytes; ++i) node.pixels[i] = pattern(id, i);
    }
    int openFiles() override {
        ++opens;
        return 1;
    }
    void closeFiles() override { ++closes; }
    std::uint32_t numberedPictureSize(std::int32_t id, std::int32_t& w, std::int32_t& h) override {
        const Entry& e = entries.at(id);
        w = e.width;
        h = e.height;
        return e.bytes;
    }

    static std::uint8_t pattern(std::int32_t id, std::uint32_t i) {
        return static_cast<std::uint8_t>(id * 31 + i * 7 + (i >> 8));
    }

    std::vector<std::int32_t> order() const {
        std::vector<std::int32_t> ids;
        for (const qv::PictureCacheNode* n = firstNode(); n != nullptr; n = n->next) ids.push_back(n->id);
        return ids;
    }

    // The pool holds the cached pictures back to back, each with its own bytes intact, and
    // the free count is exactly what they leave.
    void expectConsistent() const {
        std::vector<const qv::PictureCacheNode*> nodes;
        std::uint64_t used = 0;
        for (const qv::PictureCacheNode* n = firstNode(); n != nullptr; n = n->next) {
            nodes.push_back(n);
            used += n->bytes;
            for (std::uint32_t i = 0; i < n->bytes; ++i) {
                if (n->pixels[i] != pattern(n->id, i)) {
                    ADD_FAILURE() << "picture " << n->id << " damaged at byte " << i;
                    return;
                }
            }
        }
        EXPECT_EQ(used + freeBytes(), poolSize());
        EXPECT_EQ(static_cast<std::size_t>(nodeCount()), nodes.size());
        // A picture of no bytes may share its address with the one reserved after it.
        std::sort(nodes.begin(), nodes.end(), [](auto* a, auto* b) {
            return a->pixels != b->pixels ? a->pixels < b->pixels : a->bytes < b->bytes;
        });
        std::uint8_t* expected = poolStart();
        for (const qv::PictureCacheNode* n : nodes) {
            EXPECT_EQ(n->pixels, expected) << "picture " << n->id << " leaves a hole";
            expected += n->bytes;
        }
    }
};

class PictureCacheTest : public testing::Test {
protected:
    void setPool(std::uint32_t bytes) {
        pool.assign(bytes, 0);
        ASSERT_EQ(qv::initPictureCache(cache, pool.data(), bytes), 1);
    }
    void add(std::int32_t id, std::int32_t w, std::int32_t h) {
        cache.entries[id] = {w, h, static_cast<std::uint32_t>(w * h * 2)};
    }
    int draw(std::int32_t id) { return qv::drawCacheEntry(cache, key(id), 0, 0, 0, board.canvas); }
    static MemoryCache::Key key(std::int32_t id) { return MemoryCache::Key::fromData(id); }

    MemoryCache cache;
    std::vector<std::uint8_t> pool;
    Board board{64, 64};
};

TEST_F(PictureCacheTest, DrawingTwiceLoadsOnceAndKeepsTheMostRecentInFront) {
    setPool(1000);
    add(1, 4, 4);
    add(2, 5, 5);
    EXPECT_EQ(draw(1), 1);
    EXPECT_EQ(draw(1), 1);
    EXPECT_EQ(cache.loads[1], 1);
    EXPECT_EQ(draw(2), 1);
    EXPECT_EQ(draw(1), 1);
    EXPECT_EQ(cache.order(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(cache.loads[1], 1);
    EXPECT_EQ(cache.loads[2], 1);
    cache.expectConsistent();
}

TEST_F(PictureCacheTest, APoolOfTwoPicturesEvictsTheLeastRecentAndClosesTheGap) {
    setPool(2 * 10 * 10 * 2);
    add(1, 10, 10);
    add(2, 10, 10);
    add(3, 10, 10);
    draw(1);
    draw(2);
    draw(3);
    EXPECT_EQ(cache.order(), (std::vector<std::int32_t>{3, 2}));
    EXPECT_EQ(cache.lastNode()->id, 2);
    EXPECT_EQ(cache.lastNode()->pixels, pool.data()) << "B moved to the pool's start";
    EXPECT_EQ(cache.firstNode()->pixels, pool.data() + 200) << "C follows it";
    cache.expectConsistent();
}

// A long run of draws of pictures of several sizes, more than the pool holds, against a plain
// model of the cache: the list in order of use, the least recent put out while the pictures do
// not fit. After every draw the cache's order is the model's, a picture is loaded exactly when
// the model did not hold it, and the pool stays whole; a flush in the middle empties both.
TEST_F(PictureCacheTest, ManyDrawsKeepTheOrderOfUseAndLoadOnlyWhatWasPutOut) {
    constexpr std::uint32_t kModelPool = 2000;
    setPool(kModelPool);
    constexpr std::int32_t kModelIds = 12;
    for (std::int32_t id = 0; id < kModelIds; ++id) add(id, 4 + id % 5, 3 + id % 4);
    std::vector<std::int32_t> model;
    std::map<std::int32_t, int> expectedLoads;
    const auto bytesOf = [&](std::int32_t id) { return cache.entries.at(id).bytes; };
    std::uint32_t seed = 12345;
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        if (step == 300) {
            cache.flush();
            model.clear();
        }
        seed = seed * 1103515245u + 12345u;
        // Mostly the few pictures drawn lately, now and then one long put out.
        const std::int32_t id = (seed >> 16) % 4 != 0 && !model.empty()
                                    ? model[(seed >> 20) % std::min<std::size_t>(model.size(), 3)]
                                    : static_cast<std::int32_t>((seed >> 8) % kModelIds);
        const auto at = std::find(model.begin(), model.end(), id);
        if (at != model.end()) {
            model.erase(at);
        } else {
            ++expectedLoads[id];
            std::uint32_t used = 0;
            for (const std::int32_t held : model) used += bytesOf(held);
            while (!model.empty() && used + bytesOf(id) > kModelPool) {
                used -= bytesOf(model.back());
                model.pop_back();
            }
        }
        model.insert(model.begin(), id);
        ASSERT_EQ(draw(id), 1);
        ASSERT_EQ(cache.order(), model);
        ASSERT_EQ(cache.loads, expectedLoads);
        cache.expectConsistent();
    }
}

TEST_F(PictureCacheTest, EvictionGivesBackWhatWasReservedThroughAnyMixOfSizes) {
    setPool(3000);
    const std::int32_t sides[][2] = {{10, 10}, {3, 7}, {20, 30}, {1, 1}, {0, 5}, {11, 13}, {25, 25}};
    for (std::int32_t id = 0; id < 7; ++id) add(id, sides[id][0], sides[id][1]);
    // A long walk over the ids in an uneven order keeps evicting from the middle of the pool.
    for (int step = 0; step < 200; ++step) {
        const std::int32_t id = (step * 5 + step / 3) % 7;
        EXPECT_EQ(draw(id), 1) << "step " << step;
        EXPECT_EQ(cache.firstNode()->id, id);
        cache.expectConsistent();
        if (HasFailure()) return;
    }
}

TEST_F(PictureCacheTest, APictureWhoseSizesDisagreeIsRefusedAndEvictsNothing) {
    setPool(400);
    add(1, 10, 10);
    draw(1);
    // Claims 40 bytes for a 10 x 10 picture: reserving 40 and evicting 200 would corrupt
    // the pool, so the picture is not had at all.
    cache.entries[2] = {10, 10, 40};
    cache.entries[3] = {10, 10, 400};
    cache.entries[4] = {-2, -5, 20};
    for (std::int32_t id : {2, 3, 4}) {
        EXPECT_EQ(draw(id), 0) << id;
        EXPECT_EQ(cache.loads[id], 0);
    }
    EXPECT_EQ(cache.order(), (std::vector<std::int32_t>{1}));
    cache.expectConsistent();
}

TEST_F(PictureCacheTest, APictureLargerThanThePoolEmptiesItAndIsNotLoaded) {
    setPool(300);
    add(1, 5, 5);
    add(2, 6, 6);
    add(3, 20, 20);
    draw(1);
    draw(2);
    EXPECT_EQ(draw(3), 0);
    EXPECT_EQ(cache.nodeCount(), 0);
    EXPECT_EQ(cache.freeBytes(), 300u);
    EXPECT_EQ(cache.loads[3], 0);
}

TEST_F(PictureCacheTest, ASuspendedCacheAnswersNothingAndKeepsItsPictures) {
    setPool(1000);
    add(1, 4, 4);
    add(2, 4, 4);
    draw(1);
    board.canvas.fillRect(0, 0, 64, 64, 0, 0, Board::kMarker);
    cache.setSuspended(true);
    EXPECT_EQ(draw(1), 0);
    EXPECT_EQ(draw(2), 0);
    EXPECT_EQ(cache.order(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(board.at(0, 0), Board::kMarker);
    cache.setSuspended(false);
    EXPECT_EQ(draw(2), 1);
}

TEST_F(PictureCacheTest, AnInvalidIdDrawsNothing) {
    setPool(1000);
    EXPECT_EQ(draw(77), 0);
    EXPECT_EQ(cache.nodeCount(), 0);
}

TEST_F(PictureCacheTest, DrawsThePicturesPixelsInTheRasterMode) {
    setPool(1000);
    add(5, 2, 2);
    ASSERT_EQ(qv::drawCacheEntry(cache, key(5), 10, 20, 0, board.canvas), 1);
    const qv::PictureCacheNode* node = cache.firstNode();
    Colour first;
    std::memcpy(&first, node->pixels, 2);
    EXPECT_EQ(board.at(10, 20), first);
    EXPECT_EQ(board.at(12, 20), Board::kMarker);
}

// A run of copies drawn in one go shows and marks what drawing each copy in turn does, in
// every mode, across and down, wherever the clip cuts it; a run too long to be laid out is
// drawn copy by copy, and a run of none or of a picture that cannot be had draws nothing.
TEST_F(PictureCacheTest, ARunOfCopiesDrawsAsEachCopyInTurn) {
    setPool(4000);
    add(5, 3, 2);
    add(6, 2, 1);
    struct Case {
        const char* what;
        std::int32_t id;
        int x, y, count;
        bool across;
        int mode;
        qv::Rect clip;
    };
    const Case cases[] = {
        {"across, copy", 5, 4, 6, 9, true, qv::kRasterCopy, {0, 0, 64, 64}},
        {"down, copy", 5, 10, 3, 12, false, qv::kRasterCopy, {0, 0, 64, 64}},
        {"across, cut by the clip", 5, -4, 6, 30, true, qv::kRasterCopy, {5, 0, 40, 64}},
        {"down, cut by the clip and the board", 6, 60, -3, 40, false, qv::kRasterCopy, {0, 2, 64, 30}},
        {"transparent", 5, 1, 1, 7, true, qv::kRasterTransparent, {0, 0, 64, 64}},
        {"exclusive or", 6, 2, 2, 20, false, qv::kRasterXor, {0, 0, 64, 64}},
        {"one copy", 6, 30, 30, 1, true, qv::kRasterCopy, {0, 0, 64, 64}},
        {"too long to be laid out", 6, 0, 5, 600'000, true, qv::kRasterCopy, {0, 0, 64, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board eachInTurn(64, 64), inOneGo(64, 64);
        const auto drawn = [&](Board& b, bool run) {
            b.canvas.setCanvasClip(c.clip);
            b.surface.lockDrawing(0);
            if (run) {
                EXPECT_EQ(qv::drawCacheEntryRun(cache, key(c.id), c.x, c.y, c.count, c.across, c.mode, b.canvas), 1);
            } else {
                std::int32_t w = 0, h = 0;
                cache.pictureSize(key(c.id), w, h);
                // Past the board nothing more is drawn.
                for (int k = 0; k < std::min(c.count, 100); ++k) {
                    const int step = k * (c.across ? w : h);
                    qv::drawCacheEntry(cache, key(c.id), c.across ? c.x + step : c.x, c.across ? c.y : c.y + step,
                                       c.mode, b.canvas);
                }
            }
            const qv::SurfaceArea area = b.surface.dirtyArea();
            b.surface.lockDrawing(1);
            return area;
        };
        const qv::SurfaceArea expected = drawn(eachInTurn, false);
        const qv::SurfaceArea got = drawn(inOneGo, true);
        EXPECT_TRUE(inOneGo.samePixels(eachInTurn));
        EXPECT_EQ(got.x, expected.x);
        EXPECT_EQ(got.y, expected.y);
        EXPECT_EQ(got.w, expected.w);
        EXPECT_EQ(got.h, expected.h);
    }
    Board untouched(64, 64), board2(64, 64);
    EXPECT_EQ(qv::drawCacheEntryRun(cache, key(5), 0, 0, 0, true, qv::kRasterCopy, board2.canvas), 0);
    EXPECT_EQ(qv::drawCacheEntryRun(cache, key(99), 0, 0, 4, true, qv::kRasterCopy, board2.canvas), 0);
    EXPECT_TRUE(board2.samePixels(untouched));
}

TEST_F(PictureCacheTest, CopyNeedsRoomForTheWholePicture) {
    setPool(1000);
    add(1, 3, 3);
    std::vector<std::uint8_t> buffer(18, 0);
    EXPECT_EQ(qv::copyCacheEntry(cache, key(1), buffer.data(), 17), 0);
    EXPECT_EQ(qv::copyCacheEntry(cache, key(1), buffer.data(), buffer.size()), 1);
    for (std::uint32_t i = 0; i < 18; ++i) EXPECT_EQ(buffer[i], MemoryCache::pattern(1, i));
}

TEST_F(PictureCacheTest, FlushEmptiesThePoolAndReleaseClosesTheFiles) {
    setPool(1000);
    add(1, 4, 4);
    add(2, 4, 4);
    draw(1);
    draw(2);
    qv::flushPictureCache(cache);
    EXPECT_EQ(cache.nodeCount(), 0);
    EXPECT_EQ(cache.freeBytes(), 1000u);
    draw(1);
    qv::releasePictureCache(cache);
    EXPECT_EQ(cache.nodeCount(), 0);
    EXPECT_EQ(cache.closes, 1);
    EXPECT_EQ(cache.firstNode(), nullptr);
}

// ---- the main cache over real pack files ----

class MainCacheTest : public testing::Test {
protected:
    void writePacks(bool withAll) {
        std::vector<Picture> maingrp(692, Picture{1, 1, 1});
        maingrp[5] = {6, 4, 500};
        std::vector<Picture> trackgrp(158, Picture{1, 1, 2});
        trackgrp[0] = {3, 3, 692};
        std::vector<Picture> anime(288, Picture{1, 1, 3});
        anime[287] = {5, 2, 1618};
        folder.write("MAINGRP.QVL", picturePack(maingrp));
        if (!withAll) return;
        folder.write("TRACKGRP.QVL", picturePack(trackgrp));
        folder.write("BUTTON.QVL", picturePack(std::vector<Picture>(481, Picture{2, 2, 4})));
        folder.write("ANIME.QVL", picturePack(anime));
    }
    void TearDown() override { qv::releasePictureCache(cache); }

    ProgramFolder folder;
    qv::MainPictureCache cache;
    std::vector<std::uint8_t> pool = std::vector<std::uint8_t>(100000);
    Board board{64, 64};
};

TEST_F(MainCacheTest, IdsReachTheirPacks) {
    writePacks(true);
    ASSERT_EQ(qv::initPictureCache(cache, pool.data(), 100000), 1);
    const struct {
        std::int32_t id;
        std::int32_t w, h;
        Colour seed;
    } cases[] = {{5, 6, 4, 500}, {692, 3, 3, 692}, {1618, 5, 2, 1618}};
    for (const auto& c : cases) {
        std::int32_t w = 0, h = 0;
        EXPECT_EQ(cache.pictureSize(qv::PictureId::fromData(c.id), w, h), static_cast<std::uint32_t>(c.w * c.h * 2))
            << c.id;
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        ASSERT_EQ(qv::drawCachedPicture(cache, qv::PictureId::fromData(c.id), 1, 1, 0, board.canvas), 1);
        const Picture picture{static_cast<std::uint32_t>(c.w), static_cast<std::uint32_t>(c.h), c.seed};
        EXPECT_EQ(board.at(1, 1), picture.at(0, 0)) << c.id;
        EXPECT_EQ(board.at(c.w, c.h), picture.at(static_cast<std::uint32_t>(c.w - 1), static_cast<std::uint32_t>(c.h - 1)));
    }
    // 1619 is beyond the last pack: nothing, and the out values stay as they were.
    std::int32_t w = 42, h = 43;
    EXPECT_EQ(cache.pictureSize(qv::PictureId::fromData(1619), w, h), 0u);
    EXPECT_EQ(w, 42);
    EXPECT_EQ(h, 43);
    EXPECT_EQ(qv::drawCachedPicture(cache, qv::PictureId::fromData(1619), 0, 0, 0, board.canvas), 0);
    EXPECT_EQ(qv::drawCachedPicture(cache, qv::PictureId::fromData(-1), 0, 0, 0, board.canvas), 0);
}

TEST_F(MainCacheTest, AMissingPackStopsTheOpeningAndItsPicturesDrawNothing) {
    writePacks(false);
    EXPECT_EQ(qv::initPictureCache(cache, pool.data(), 100000), 0);
    EXPECT_STREQ(cache.failedPack(), "TRACKGRP.QVL");
    EXPECT_EQ(qv::drawCachedPicture(cache, qv::PictureId::fromData(5), 0, 0, 0, board.canvas), 1);
    // TRACKGRP is missing: its pictures have size 0 and leave the board as it was.
    Board empty(16, 16);
    qv::drawCachedPicture(cache, qv::PictureId::fromData(692), 0, 0, 0, empty.canvas);
    qv::drawCachedPicture(cache, qv::PictureId::fromData(1618), 0, 0, 0, empty.canvas);
    EXPECT_EQ(empty.at(0, 0), Board::kMarker);
}

// The game draws every id of the packs' ranges: a pack short of its range, or one that is not
// whole, fails the opening and is named (the start-up ends the game on it); the packs still
// draw what they hold meanwhile.
TEST_F(MainCacheTest, APackShortOfItsRangeOrDamagedFailsTheOpeningByName) {
    const struct {
        const char* what;
        const char* file;
        Bytes bytes;
    } cases[] = {
        {"one picture short", "BUTTON.QVL", picturePack(std::vector<Picture>(480, Picture{2, 2, 4}))},
        {"a picture of no size", "TRACKGRP.QVL",
         [] {
             std::vector<Picture> pictures(158, Picture{1, 1, 2});
             pictures[10] = {0, 0, 0};
             return picturePack(pictures);
         }()},
        {"cut inside the pixels", "ANIME.QVL",
         [] {
             Bytes b = picturePack(std::vector<Picture>(288, Picture{1, 1, 3}));
             b.resize(b.size() - 1);
             return b;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writePacks(true);
        folder.write(c.file, c.bytes);
        EXPECT_EQ(qv::initPictureCache(cache, pool.data(), 100000), 0);
        EXPECT_STREQ(cache.failedPack(), c.file);
        EXPECT_EQ(qv::drawCachedPicture(cache, qv::PictureId::fromData(5), 0, 0, 0, board.canvas), 1);
        qv::releasePictureCache(cache);
    }
    writePacks(true);
    EXPECT_EQ(qv::initPictureCache(cache, pool.data(), 100000), 1);
    EXPECT_EQ(cache.failedPack(), nullptr);
}

}  // namespace
