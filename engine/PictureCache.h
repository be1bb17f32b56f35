// Picture caches: the most recently used pictures kept in a fixed pool. Pictures sit one after
// another from the pool's start; making room evicts the least recently used picture and
// closes the gap, so the pool never has holes.
//
// The main cache serves the PictureIds 0-1618 of the four picture packs from GraphMem; the
// face cache serves the faces of FACEGRP.QVL from a pool of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/GroupPictureFile.h"
#include "engine/MemoryBlock.h"
#include "engine/PackFile.h"
#include "engine/PicturePack.h"
#include "engine/SurfacePrimitives.h"

namespace qv {

class TextCanvas;

struct PictureCacheNode {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t* pixels = nullptr;  // inside the pool
    std::int32_t id = -1;            // the PictureId or face key; -1 for none
    // The bytes reserved for the picture, which is also what its eviction gives back.
    std::uint32_t bytes = 0;
    PictureCacheNode* previous = nullptr;  // more recently used
    PictureCacheNode* next = nullptr;      // less recently used
    // Where the picture is not 0, worked out at its first transparent draw (the faces and the
    // message window's panel, drawn again and again): each run is then one copy.
    PixelRuns runs;
    bool runsMade = false;
};

// A cache by the number it keys a picture by; the game reaches it through KeyedPictureCache,
// by the cache's own id type.
class PictureCacheBase {
public:
    PictureCacheBase() = default;
    virtual ~PictureCacheBase();
    PictureCacheBase(const PictureCacheBase&) = delete;
    PictureCacheBase& operator=(const PictureCacheBase&) = delete;

    // initPictureCache: the pool, no nodes, not suspended; then openFiles' result.
    virtual int init(std::uint8_t* pool, std::uint32_t bytes);
    virtual int openFiles() = 0;
    virtual void closeFiles() = 0;
    // releasePictureCache: every node deleted (the pool is left as it is), then closeFiles.
    virtual void releaseAll();

    // Pool memory for a new picture, evicting from the least recent end while too little is
    // free; null (nothing reserved) when even the empty pool is too small.
    std::uint8_t* reserveCacheBytes(std::uint32_t bytes);
    void removeCacheNode(PictureCacheNode* node);
    // Evicts everything, least recent first.
    void flush();

    // While suspended the cache answers nothing and keeps what it holds (the race scene
    // borrows the pool meanwhile).
    void setSuspended(bool suspended) { suspended_ = suspended ? 1 : 0; }

    const PictureCacheNode* firstNode() const { return first_; }
    PictureCacheNode* firstNode() { return first_; }
    const PictureCacheNode* lastNode() const { return last_; }
    std::int32_t nodeCount() const { return count_; }
    std::uint8_t* poolStart() const { return poolStart_; }
    std::uint32_t poolSize() const { return poolSize_; }
    std::uint32_t freeBytes() const { return freeBytes_; }

protected:
    virtual bool isValidNumber(std::int32_t number) = 0;
    // Fills the node's pixels; the node holds node.bytes bytes of pool.
    virtual void loadPixels(std::int32_t number, PictureCacheNode& node) = 0;
    virtual std::uint32_t numberedPictureSize(std::int32_t number, std::int32_t& width, std::int32_t& height) = 0;

    // 1 when the picture is in the pool (now at the front of the recency list), else 0.
    int ensureNumberCached(std::int32_t number);
    int loadIntoCache(std::int32_t number);
    // What drawCacheEntry, drawCacheEntryRun and copyCacheEntry do, by the number.
    int drawNumber(std::int32_t number, int x, int y, int mode, TextCanvas& canvas);
    int drawNumberRun(std::int32_t number, int x, int y, int count, bool across, int mode, TextCanvas& canvas);
    int copyNumber(std::int32_t number, void* buffer, std::size_t capacity);

    // No nodes, not suspended, all of the pool free.
    void setPool(std::uint8_t* pool, std::uint32_t bytes);

private:
    void deleteAllNodes();

    PictureCacheNode* first_ = nullptr;
    PictureCacheNode* last_ = nullptr;
    // Each cached picture's node by its id, so that finding one never walks the recency list.
    std::unordered_map<std::int32_t, PictureCacheNode*> nodeOfId_;
    std::int32_t count_ = 0;
    std::int32_t suspended_ = 0;
    std::uint8_t* poolStart_ = nullptr;
    std::uint32_t poolSize_ = 0;
    std::uint32_t freeBytes_ = 0;
};

// A cache of the pictures of one id type (PictureId, FaceKey), which it alone takes.
template <typename KeyType>
class KeyedPictureCache : public PictureCacheBase {
public:
    using Key = KeyType;

    bool isValidId(Key key) { return isValidNumber(numberOf(key)); }
    // 1 when the picture is in the pool (now at the front of the recency list), else 0.
    int ensurePictureCached(Key key) { return ensureNumberCached(numberOf(key)); }
    // The picture's bytes, width and height; 0 when it cannot be had, the out values then left
    // as they were.
    std::uint32_t pictureSize(Key key, std::int32_t& width, std::int32_t& height) {
        return numberedPictureSize(numberOf(key), width, height);
    }
    int drawEntry(Key key, int x, int y, int mode, TextCanvas& canvas) {
        return drawNumber(numberOf(key), x, y, mode, canvas);
    }
    int drawEntryRun(Key key, int x, int y, int count, bool across, int mode, TextCanvas& canvas) {
        return drawNumberRun(numberOf(key), x, y, count, across, mode, canvas);
    }
    int copyEntry(Key key, void* buffer, std::size_t capacity) { return copyNumber(numberOf(key), buffer, capacity); }

    // The number a node holds for the key (PictureCacheNode::id).
    static std::int32_t numberOf(Key key) { return static_cast<std::int32_t>(key.number()); }
};

// The ranges of the four packs' PictureIds, by number: the main cache keys a picture by its
// PictureId's number.
constexpr std::int32_t kMainGraphicsFirst = 0;      // MAINGRP.QVL
constexpr std::int32_t kTrackGraphicsFirst = 692;   // TRACKGRP.QVL
constexpr std::int32_t kButtonGraphicsFirst = 850;  // BUTTON.QVL
constexpr std::int32_t kAnimeGraphicsFirst = 1331;  // ANIME.QVL
constexpr std::int32_t kPictureIdCount = 1619;

class MainPictureCache : public KeyedPictureCache<PictureId> {
public:
    ~MainPictureCache() override { closeFiles(); }

    // Stops at the first pack that cannot be opened; 0 then, and 0 as well when
    // a pack is not whole or holds fewer pictures than its range of ids.
    int openFiles() override;
    // The first pack openFiles failed on; null when all four opened whole.
    const char* failedPack() const { return failedPack_; }
    void closeFiles() override;
    PicturePackFile& pack(int n) { return packs_[n]; }

protected:
    bool isValidNumber(std::int32_t id) override;
    void loadPixels(std::int32_t id, PictureCacheNode& node) override;
    // mainPictureSize: from the pack of the id's range; 0 for ids above 1618, the out values
    // then left as they were.
    std::uint32_t numberedPictureSize(std::int32_t id, std::int32_t& width, std::int32_t& height) override;

private:
    // The pack of an id's range and the picture's index in it; null for an invalid id.
    PicturePackFile* packOf(std::int32_t id, std::uint32_t& index);

    PicturePackFile packs_[4];
    const char* failedPack_ = nullptr;
};

// The face pool: three 240 x 240 faces.
constexpr std::uint32_t kFacePoolSize = 345'600;
// FACEGRP.QVL's strips kept unpacked behind the pool (PackFile::keepUnpackedEntries), in the
// store every archive shares: the faces of a conversation come back after the pool has put
// them out.
constexpr std::size_t kFaceKeptBytes = kKeptEntriesBudget;

class FacePictureCache : public KeyedPictureCache<FaceKey> {
public:
    ~FacePictureCache() override;

    // 1 when FACEGRP.QVL opened whole (readGroupIndex, each strip fitting the
    // pool); a file whose index could be read still draws what it can otherwise.
    int openFiles() override;
    void closeFiles() override;
    // The pool block is freed first, the index after.
    void releaseAll() override;

    // initFaceCache: allocates the pool (without it the cache draws nothing), opens
    // FACEGRP.QVL and reads its index; openFiles' result, 0 without the pool.
    int initFaceCache();
    // The same over archive bytes held by the caller (tests).
    void initFaceCacheMemory(std::span<const std::uint8_t> bytes);
    int indexRecordCount() const { return static_cast<int>(index_.size()); }

protected:
    bool isValidNumber(std::int32_t key) override;
    void loadPixels(std::int32_t key, PictureCacheNode& node) override;
    // The sum of the strips' unpacked sizes; the width of the first strip and the summed
    // height. Nothing is written for a key that is not in the index.
    std::uint32_t numberedPictureSize(std::int32_t key, std::int32_t& width, std::int32_t& height) override;

private:
    bool readIndex(bool opened);

    std::vector<GroupIndexRecord> index_;
    MemoryBlock pool_;
    PackFile file_;
    std::span<const std::uint8_t> memory_;
};

extern MainPictureCache mainPictureCache;
extern FacePictureCache facePictureCache;

// The names the game calls.
int initPictureCache(PictureCacheBase& cache, std::uint8_t* pool, std::uint32_t bytes);
void flushPictureCache(PictureCacheBase& cache);
void releasePictureCache(PictureCacheBase& cache);
int initFaceCache();
void releaseFaceCache();
std::uint32_t mainPictureSize(PictureId id, std::int32_t& width, std::int32_t& height);

// Draws the picture at (x, y) of the canvas in the raster mode (not bracketed by
// beginDraw/endDraw); 0 when it cannot be had.
int drawCachedPicture(MainPictureCache& cache, PictureId id, int x, int y, int mode, TextCanvas& canvas);
// Draws count copies of the picture side by side, each its width right of the one before
// (across), or each its height below it, in the raster mode (not bracketed): the pixels and
// the marked area of drawing each copy in turn with drawCachedPicture, in one draw of the
// copies laid out together. 0 when the picture cannot be had or count is not above 0.
int drawCachedPictureRun(MainPictureCache& cache, PictureId id, int x, int y, int count, bool across, int mode,
                         TextCanvas& canvas);
// Copies the picture's width * height * 2 bytes into buffer; 0 when it cannot be had or does
// not fit capacity.
int copyCachedPicture(MainPictureCache& cache, PictureId id, void* buffer, std::size_t capacity);

// The same for any cache by its own id type: a face's FaceKey (from the people's records) for
// the face cache. An id of another type, or a bare number, is not taken.
template <typename Key>
int drawCacheEntry(KeyedPictureCache<Key>& cache, std::type_identity_t<Key> key, int x, int y, int mode,
                   TextCanvas& canvas) {
    return cache.drawEntry(key, x, y, mode, canvas);
}
template <typename Key>
int drawCacheEntryRun(KeyedPictureCache<Key>& cache, std::type_identity_t<Key> key, int x, int y, int count,
                      bool across, int mode, TextCanvas& canvas) {
    return cache.drawEntryRun(key, x, y, count, across, mode, canvas);
}
template <typename Key>
int copyCacheEntry(KeyedPictureCache<Key>& cache, std::type_identity_t<Key> key, void* buffer, std::size_t capacity) {
    return cache.copyEntry(key, buffer, capacity);
}

}  // namespace qv
