/*
 * Keeps decoded pictures packed end to end in one block of pool memory and draws or copies them
 * from there. PictureCacheBase owns the pool, a list ordered from most to least recently used and
 * a map from id to node. Every draw or copy first calls ensureNumberCached, which on success
 * leaves the wanted node at first_, where the caller picks it up. A miss evicts from last_ until
 * the picture fits, then has the derived cache fill the pixels. MainPictureCache reads four
 * picture packs by id range; FacePictureCache stacks the strips of one key. Files and pool must be
 * set up through init before anything can be loaded.
 */
#include "engine/PictureCache.h"

#include <cstring>

#include "engine/TextCanvas.h"

namespace qv {

MainPictureCache mainPictureCache;
FacePictureCache facePictureCache;

namespace {

const char* const kPackNames[4] = {"MAINGRP.QVL", "TRACKGRP.QVL", "BUTTON.QVL", "ANIME.QVL"};
// Runs parallel to kPackNames, and packOf subtracts these values to turn an id into an index
// within its pack. The values have to ascend, because packOf searches from the last pack downwards
// and openFiles takes the difference of neighbours as a pack's range.
constexpr std::int32_t kPackFirstIds[4] = {kMainGraphicsFirst, kTrackGraphicsFirst, kButtonGraphicsFirst,
                                           kAnimeGraphicsFirst};

bool isMainPictureId(std::int32_t id) { return id >= 0 && id < kPictureIdCount; }

}  // namespace

// ---- the common cache ----

PictureCacheBase::~PictureCacheBase() { deleteAllNodes(); }

// Drops the nodes without moving pixels or touching freeBytes_, so it costs less than evicting one
// by one. Callers that go on using the pool must reset freeBytes_ themselves, as setPool and
// releaseAll do.
void PictureCacheBase::deleteAllNodes() {
    PictureCacheNode* node = first_;
    while (node != nullptr) {
        PictureCacheNode* next = node->next;
        delete node;
        node = next;
    }
    first_ = last_ = nullptr;
    count_ = 0;
    nodeOfId_.clear();
}

// The pool is set before the files open, and the result is that of openFiles alone: a null pool
// does not make it fail, but reserveCacheBytes then refuses every picture.
int PictureCacheBase::init(std::uint8_t* pool, std::uint32_t bytes) {
    setPool(pool, bytes);
    return openFiles();
}

// Forgets what was cached in the old pool but never frees that memory, which belongs to whoever
// passed it in. A null pool gets size 0 whatever bytes says.
void PictureCacheBase::setPool(std::uint8_t* pool, std::uint32_t bytes) {
    deleteAllNodes();
    poolStart_ = pool;
    poolSize_ = pool != nullptr ? bytes : 0;
    freeBytes_ = poolSize_;
    suspended_ = 0;
}

void PictureCacheBase::releaseAll() {
    deleteAllNodes();
    freeBytes_ = poolSize_;
    closeFiles();
}

// Returns 1 with the picture's node at first_, or 0 when the cache is suspended, the id is not
// valid or the load fails. Callers read first_ straight afterwards and must not hold on to its
// pixels pointer across another call, since an eviction can move the pixels or delete the node.
int PictureCacheBase::ensureNumberCached(std::int32_t id) {
    if (suspended_ != 0) return 0;
    if (isValidNumber(id) == 0) return 0;
    if (first_ != nullptr && first_->id == id) return 1;
    const auto found = nodeOfId_.find(id);
    if (found == nodeOfId_.end()) return loadIntoCache(id);
    // To the front.
    PictureCacheNode* node = found->second;
    // previous cannot be null here: a node at the front with this id has already returned above.
    node->previous->next = node->next;
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    } else {
        last_ = node->previous;
    }
    node->previous = nullptr;
    node->next = first_;
    first_->previous = node;
    first_ = node;
    return 1;
}

int PictureCacheBase::loadIntoCache(std::int32_t id) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The check that follows multiplies in 64 bits. A picture of 65536 by 32768 would need 2^32
    // bytes, which wraps to 0 in 32 bits and would match a reported size of 0.
    const std::uint32_t bytes = numberedPictureSize(id, width, height);
    // A picture has one size: the bytes reserved now are the bytes its eviction gives back,
    // so an entry whose byte size is not width * height * 2 is refused.
    if (width < 0 || height < 0 ||
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 2 != bytes) {
        return 0;
    }
    // Evictions happen in here, so first_ and last_ may change; the new node is linked only
    // afterwards, against the list as it then stands.
    std::uint8_t* pixels = reserveCacheBytes(bytes);
    if (pixels == nullptr) return 0;

    auto* node = new PictureCacheNode;
    node->width = width;
    node->height = height;
    node->pixels = pixels;
    node->id = id;
    node->bytes = bytes;
    node->next = first_;
    if (first_ != nullptr) {
        first_->previous = node;
    } else {
        last_ = node;
    }
    first_ = node;
    ++count_;
    nodeOfId_[id] = node;
    // The node is already linked and counted when its pixels are read. loadPixels returns nothing,
    // so the 1 below means that the picture has its place in the pool.
    loadPixels(id, *node);
    return 1;
}

// Free space is always one piece at the pool's end, so the total alone decides whether a picture
// fits. With a pool of 1000 bytes, 200 free and 300 wanted, evicting a last node of 250 leaves 450
// free; the address is start + 550 and 150 stay free. A request larger than the whole pool empties
// the cache before it returns null.
std::uint8_t* PictureCacheBase::reserveCacheBytes(std::uint32_t bytes) {
    if (poolStart_ == nullptr) return nullptr;
    while (freeBytes_ < bytes && last_ != nullptr) removeCacheNode(last_);
    if (freeBytes_ < bytes) return nullptr;
    std::uint8_t* address = poolStart_ + (poolSize_ - freeBytes_);
    freeBytes_ -= bytes;
    return address;
}

// Unlinks and deletes a node while keeping the used bytes contiguous. With A at 0 (300 bytes), B
// at 300 (200) and C at 500 (100), removing A moves 300 bytes down, and B then lies at 0 and C at
// 300.
void PictureCacheBase::removeCacheNode(PictureCacheNode* node) {
    if (node == nullptr) return;
    std::uint8_t* p = node->pixels;
    const std::uint32_t s = node->bytes;
    if (p != nullptr && s > 0) {
        // Must be computed before freeBytes_ grows, or the end would fall short and the topmost
        // pictures would not be moved.
        std::uint8_t* usedEnd = poolStart_ + (poolSize_ - freeBytes_);
        // Close the gap: everything above the picture moves down by its size.
        if (p + s < usedEnd) std::memmove(p, p + s, static_cast<std::size_t>(usedEnd - (p + s)));
        freeBytes_ += s;
        // The pixel pointers have to follow the bytes just moved; only pictures above the gap
        // shift.
        for (PictureCacheNode* other = first_; other != nullptr; other = other->next) {
            if (other != node && other->pixels > p) other->pixels -= s;
        }
    }
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else {
        first_ = node->next;
    }
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    } else {
        last_ = node->previous;
    }
    --count_;
    if (const auto found = nodeOfId_.find(node->id); found != nodeOfId_.end() && found->second == node) {
        nodeOfId_.erase(found);
    }
    delete node;
}

void PictureCacheBase::flush() {
    while (last_ != nullptr) removeCacheNode(last_);
}

// ---- the main cache over the four picture packs ----

bool MainPictureCache::isValidNumber(std::int32_t id) { return isMainPictureId(id); }

// Returns the pack that holds id and sets index to its place there; for an id out of range it
// returns null and leaves index alone. The search ends only because the first pack's first id is
// not above any valid id.
PicturePackFile* MainPictureCache::packOf(std::int32_t id, std::uint32_t& index) {
    if (!isMainPictureId(id)) return nullptr;
    int n = 3;
    while (id < kPackFirstIds[n]) --n;
    index = static_cast<std::uint32_t>(id - kPackFirstIds[n]);
    return &packs_[n];
}

void MainPictureCache::loadPixels(std::int32_t id, PictureCacheNode& node) {
    std::uint32_t index = 0;
    PicturePackFile* pack = packOf(id, index);
    if (pack != nullptr) pack->readPicturePixels(index, node.pixels, node.bytes);
}

int MainPictureCache::openFiles() {
    failedPack_ = nullptr;
    // A pack that cannot be opened ends the loop at once, while a damaged one lets the later packs
    // open too. failedPack_ keeps the first name noted, so an earlier damaged pack is named even
    // when a later one fails to open.
    for (int n = 0; n < 4; ++n) {
        if (!packs_[n].openPicturePack(kPackNames[n])) {
            if (failedPack_ == nullptr) failedPack_ = kPackNames[n];
            return 0;
        }
        // Every id of the pack's range is drawn somewhere. A damaged pack stays open for what
        // it holds; the start-up ends the game on it.
        const std::int32_t end = n < 3 ? kPackFirstIds[n + 1] : kPictureIdCount;
        const auto range = static_cast<std::uint32_t>(end - kPackFirstIds[n]);
        if (failedPack_ == nullptr && (!packs_[n].isPackWhole() || packs_[n].pictureCount() < range)) {
            failedPack_ = kPackNames[n];
        }
    }
    return failedPack_ == nullptr ? 1 : 0;
}

void MainPictureCache::closeFiles() {
    for (PicturePackFile& pack : packs_) pack.closePicturePack();
}

std::uint32_t MainPictureCache::numberedPictureSize(std::int32_t id, std::int32_t& width, std::int32_t& height) {
    std::uint32_t index = 0;
    PicturePackFile* pack = packOf(id, index);
    if (pack == nullptr) return 0;
    return pack->picturePackSize(index, width, height);
}

// ---- the face cache over FACEGRP.QVL ----

FacePictureCache::~FacePictureCache() { file_.closePackFile(); }

bool FacePictureCache::isValidNumber(std::int32_t key) {
    return findGroupKey(index_, static_cast<std::uint32_t>(key)) >= 0;
}

// Adds up the strips of one key: index record r describes pack entry r + 1. Two strips 64 wide, 40
// and 24 high, give 5120 + 3072 = 8192 bytes and a height of 64, which passes loadIntoCache's
// check because 64 * 64 * 2 is 8192.
std::uint32_t FacePictureCache::numberedPictureSize(std::int32_t key, std::int32_t& width, std::int32_t& height) {
    const int first = findGroupKey(index_, static_cast<std::uint32_t>(key));
    if (first < 0) return 0;
    const int count = groupRunLength(index_, first);
    std::uint64_t bytes = 0;
    std::uint64_t sum = 0;
    for (int r = first; r < first + count; ++r) {
        bytes += file_.packEntrySize(r + 1);
        sum += index_[static_cast<std::size_t>(r)].height;
    }
    const std::uint32_t firstWidth = index_[static_cast<std::size_t>(first)].width;
    // Sizes past 32 bits are damage; they come out as a picture the cache refuses.
    if (bytes > UINT32_MAX || sum > INT32_MAX || firstWidth > INT32_MAX) {
        width = height = -1;
        return 0;
    }
    width = static_cast<std::int32_t>(firstWidth);
    height = static_cast<std::int32_t>(sum);
    return static_cast<std::uint32_t>(bytes);
}

void FacePictureCache::loadPixels(std::int32_t key, PictureCacheNode& node) {
    const int first = findGroupKey(index_, static_cast<std::uint32_t>(key));
    if (first < 0) return;
    const int count = groupRunLength(index_, first);
    std::uint32_t offset = 0;
    for (int r = first; r < first + count && offset < node.bytes; ++r) {
        const GroupIndexRecord& strip = index_[static_cast<std::size_t>(r)];
        // Strips of another width would not stack into one picture: the rest stays blank.
        if (strip.width != static_cast<std::uint32_t>(node.width)) break;
        // A strip is kept from its first read: the faces of a conversation come back again and
        // again. One that cannot be kept is read as before.
        std::uint32_t got = 0;
        // The span is valid only until an archive is next read, so it is copied out before the
        // next strip is asked for.
        const std::span<const std::uint8_t> kept = file_.keptPackEntry(r + 1);
        if (kept.empty()) {
            got = file_.readPackEntry(r + 1, node.pixels + offset, node.bytes - offset);
        } else if (kept.size() <= node.bytes - offset) {
            std::memcpy(node.pixels + offset, kept.data(), kept.size());
            got = static_cast<std::uint32_t>(kept.size());
        }
        // A strip that cannot be read, or is larger than the room left, ends the stacking, so
        // later strips never slide up into its place.
        if (got == 0) break;
        offset += got;
    }
    // The pool still holds bytes of earlier pictures here. Zero is also the transparent key, so
    // the blank part stays undrawn in the transparent mode.
    if (offset < node.bytes) std::memset(node.pixels + offset, 0, node.bytes - offset);
}

int FacePictureCache::openFiles() {
    // The budget stays with the file object across closing and opening, so setting it again on
    // each open does no harm. Without it keptPackEntry would have nothing to keep strips in.
    file_.keepUnpackedEntries(kFaceKeptBytes);
    const bool opened = memory_.empty() ? file_.openPackFile("FACEGRP.QVL")
                                        : file_.openPackMemory(memory_);
    return readIndex(opened) ? 1 : 0;
}

// Returns whether the file is whole, which is stricter than usable: a file whose index reads but
// which is not whole stays open with its index, though openFiles reports 0.
bool FacePictureCache::readIndex(bool opened) {
    bool whole = false;
    if (!opened || !readGroupIndex(file_, index_, kFacePoolSize, &whole)) {
        index_.clear();
        file_.closePackFile();
    }
    return whole;
}

void FacePictureCache::closeFiles() {
    file_.closePackFile();
}

// Leaves memory_ as it is, so initFaceCache clears it first to get back to the game file.
void FacePictureCache::releaseAll() {
    PictureCacheBase::releaseAll();
    setPool(nullptr, 0);  // forget the pool before it goes
    pool_.free();
    index_.clear();
    index_.shrink_to_fit();
    closeFiles();
}

int FacePictureCache::initFaceCache() {
    memory_ = {};
    releaseAll();
    if (pool_.allocate(kFacePoolSize) == 0) return 0;
    return init(pool_.data(), kFacePoolSize);
}

// The bytes are not copied; the caller must keep them alive until the cache is released. Empty
// bytes make openFiles use the game file instead.
void FacePictureCache::initFaceCacheMemory(std::span<const std::uint8_t> bytes) {
    releaseAll();
    memory_ = bytes;
    if (pool_.allocate(kFacePoolSize) == 0) return;
    init(pool_.data(), kFacePoolSize);
}

// ---- the names the game calls ----

int initPictureCache(PictureCacheBase& cache, std::uint8_t* pool, std::uint32_t bytes) {
    return cache.init(pool, bytes);
}

void flushPictureCache(PictureCacheBase& cache) { cache.flush(); }

void releasePictureCache(PictureCacheBase& cache) { cache.releaseAll(); }

int initFaceCache() { return facePictureCache.initFaceCache(); }

void releaseFaceCache() { facePictureCache.releaseAll(); }

std::uint32_t mainPictureSize(PictureId id, std::int32_t& width, std::int32_t& height) {
    return mainPictureCache.pictureSize(id, width, height);
}

int drawCachedPicture(MainPictureCache& cache, PictureId id, int x, int y, int mode, TextCanvas& canvas) {
    return cache.drawEntry(id, x, y, mode, canvas);
}

int drawCachedPictureRun(MainPictureCache& cache, PictureId id, int x, int y, int count, bool across, int mode,
                         TextCanvas& canvas) {
    return cache.drawEntryRun(id, x, y, count, across, mode, canvas);
}

int copyCachedPicture(MainPictureCache& cache, PictureId id, void* buffer, std::size_t capacity) {
    return cache.copyEntry(id, buffer, capacity);
}

int PictureCacheBase::drawNumber(std::int32_t id, int x, int y, int mode, TextCanvas& canvas) {
    if (ensureNumberCached(id) == 0) return 0;
    PictureCacheNode* node = first_;
    const auto* pixels = reinterpret_cast<const Colour*>(node->pixels);
    if (mode == kRasterTransparent) {
        // The pixels stay as loaded while the node lives (a suspended pool is flushed first).
        if (!node->runsMade) {
            // The runs are worked out at the first transparent draw and reused until the node is
            // evicted, so pictures drawn only in other modes never pay for them.
            node->runs = pixelRunsOf(pixels, node->width, node->height);
            node->runsMade = true;
        }
        canvas.drawTransparentPixelRuns(x, y, node->width, node->height, pixels, node->runs);
        return 1;
    }
    canvas.drawPixels(x, y, node->width, node->height, mode, pixels);
    return 1;
}

int PictureCacheBase::drawNumberRun(std::int32_t id, int x, int y, int count, bool across, int mode,
                                    TextCanvas& canvas) {
    if (count <= 0 || ensureNumberCached(id) == 0) return 0;
    const PictureCacheNode* node = first_;
    const auto* pixels = reinterpret_cast<const Colour*>(node->pixels);
    const auto w = static_cast<std::size_t>(node->width);
    const auto h = static_cast<std::size_t>(node->height);
    // The copies never overlap, so laid out together they draw as drawn one after another.
    constexpr std::size_t kLaidOutLimit = std::size_t{1} << 20;
    // Counted in pixels: 640 by 480 three times is 921,600 and is laid out, four times is
    // 1,228,800 and is drawn copy by copy.
    const std::size_t total = w * h * static_cast<std::size_t>(count);
    if (w == 0 || h == 0 || total > kLaidOutLimit) {
        for (int k = 0; k < count; ++k) {
            const int step = k * (across ? node->width : node->height);
            drawNumber(id, across ? x + step : x, across ? y : y + step, mode, canvas);
        }
        return 1;
    }
    // Shared by all calls and only ever grown. Older pixels may lie in it, but the loops below
    // overwrite exactly the total pixels that are drawn.
    static plat::UnsetVector<Colour> laidOut;
    if (laidOut.size() < total) laidOut.resize(total);
    Colour* out = laidOut.data();
    if (across) {
        // Side by side, each output row is the same picture row repeated count times, so the
        // copying goes row by row; stacked copies can be taken whole.
        for (std::size_t row = 0; row < h; ++row) {
            for (int k = 0; k < count; ++k, out += w) std::memcpy(out, pixels + row * w, w * sizeof(Colour));
        }
    } else {
        for (int k = 0; k < count; ++k, out += w * h) std::memcpy(out, pixels, w * h * sizeof(Colour));
    }
    const int width = across ? node->width * count : node->width;
    const int height = across ? node->height : node->height * count;
    canvas.drawPixels(x, y, width, height, mode, laidOut.data());
    return 1;
}

// The picture is loaded and moved to the front even when the buffer is null or too small and 0
// comes back. Nothing is written to the buffer in that case.
int PictureCacheBase::copyNumber(std::int32_t id, void* buffer, std::size_t capacity) {
    if (ensureNumberCached(id) == 0) return 0;
    const PictureCacheNode* node = first_;
    if (buffer == nullptr || node->bytes > capacity) return 0;
    if (node->bytes > 0) std::memcpy(buffer, node->pixels, node->bytes);
    return 1;
}

}  // namespace qv
