// Picture packs come from files on disk: any bytes must open and read without a crash or a
// read past a picture, and a cache over them must keep its pool whole whatever sizes the
// index claims; in a pack that counts as whole every picture has a width, a height and all its
// pixels.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/PictureCache.h"
#include "engine/PicturePack.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"

namespace {

// A cache over one pack held in memory, with a small pool so that eviction runs often; its
// pictures are keyed as the main cache's are.
class PackCache : public qv::KeyedPictureCache<qv::PictureId> {
public:
    explicit PackCache(qv::PicturePackFile& pack) : pack_(pack) {}
    bool isValidNumber(std::int32_t id) override {
        return id >= 0 && static_cast<std::uint32_t>(id) < pack_.pictureCount();
    }
    void loadPixels(std::int32_t id, qv::PictureCacheNode& node) override {
        pack_.readPicturePixels(static_cast<std::uint32_t>(id), node.pixels, node.bytes);
    }
    int openFiles() override { return 1; }
    void closeFiles() override {}
    std::uint32_t numberedPictureSize(std::int32_t id, std::int32_t& w, std::int32_t& h) override {
        return pack_.picturePackSize(static_cast<std::uint32_t>(id), w, h);
    }

private:
    qv::PicturePackFile& pack_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::PicturePackFile pack;
    if (!pack.openPicturePackMemory(std::span<const std::uint8_t>(data, size))) return 0;
    static std::vector<std::uint8_t> buffer(8192);
    const std::uint32_t count = pack.pictureCount();
    for (std::uint32_t i = 0; i <= count && i < 64; ++i) {
        std::int32_t w = 0, h = 0;
        const std::uint32_t bytes = pack.picturePackSize(i, w, h);
        if (std::uint64_t(bytes) != std::uint64_t(w) * std::uint64_t(h) * 2) __builtin_trap();
        const std::uint32_t got = pack.readPicturePixels(i, buffer.data(), buffer.size());
        if (got > bytes) __builtin_trap();
        if (pack.isPackWhole() && i < count && (bytes == 0 || (bytes <= buffer.size() && got != bytes))) {
            __builtin_trap();
        }
    }

    static qv::Surface surface;
    static qv::TextCanvas canvas;
    if (!surface.hasBitmap()) {
        surface.setSurfaceSize(32, 32);
        surface.createSurfaceBitmap();
        canvas.attachCanvasToSurface(surface);
    }
    std::vector<std::uint8_t> pool(4096);
    PackCache cache(pack);
    cache.init(pool.data(), static_cast<std::uint32_t>(pool.size()));
    for (std::uint32_t step = 0; step < 3 * count && step < 192; ++step) {
        const auto id = qv::PictureId::fromData((step * 7 + step / 5) % (count + 1));
        qv::drawCacheEntry(cache, id, -3, -3, 0, canvas);
        std::uint64_t used = 0;
        for (const qv::PictureCacheNode* n = cache.firstNode(); n != nullptr; n = n->next) used += n->bytes;
        if (used + cache.freeBytes() != cache.poolSize()) __builtin_trap();
    }
    cache.releaseAll();
    return 0;
}
