// Window-group files and FACEGRP.QVL come from files on disk: any bytes must open, size and
// draw every picture without a crash, a hang or a write outside the work buffer or the pool;
// a file that opens whole has strips, each unpacking to exactly its pixels within the buffer.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static qv::Surface surface;
    static qv::TextCanvas canvas;
    if (!surface.hasBitmap()) {
        surface.setSurfaceSize(64, 64);
        surface.createSurfaceBitmap();
        canvas.attachCanvasToSurface(surface);
    }
    // A work buffer smaller than PackMem keeps the inputs small; the rule is the same.
    static std::vector<std::uint8_t> work(4096);
    const std::span<const std::uint8_t> bytes(data, size);

    // Any file's keys are read from its own index.
    using Key = qv::MainWindowKey;
    qv::GroupPictureFileOf<Key> file;
    const bool whole = file.openGroupMemory(bytes, work.data(), work.size());
    const auto& index = file.groupIndex();
    if (whole && index.empty()) __builtin_trap();
    for (std::size_t r = 0; whole && r < index.size(); ++r) {
        const std::uint64_t pixels = std::uint64_t{index[r].width} * index[r].height * 2;
        if (pixels == 0 || pixels > work.size() || file.packEntrySize(static_cast<int>(r) + 1) != pixels) {
            __builtin_trap();
        }
    }
    for (std::size_t r = 0; r < index.size() && r < 64; ++r) {
        std::int32_t w = -1, h = -1;
        file.groupPictureSize(Key::fromData(index[r].key), w, h);
        if (w < 0 || h < 0) __builtin_trap();
        file.drawGroupPicture(Key::fromData(index[r].key), -2, -2, 4, canvas);
    }
    file.closeGroupFile();

    // As the game's files do: the strips kept unpacked (within a budget some strips exceed) and
    // the backgrounds drawn from them, each twice.
    qv::GroupPictureFileOf<Key> keeping(1024);
    keeping.openGroupMemory(bytes, work.data(), work.size());
    for (std::size_t r = 0; r < keeping.groupIndex().size() && r < 64; ++r) {
        const Key key = Key::fromData(keeping.groupIndex()[r].key);
        keeping.drawKeptGroupPicture(key, -2, -2, 4, canvas);
        keeping.drawKeptGroupPicture(key, -2, -2, 4, canvas);
    }
    keeping.closeGroupFile();

    qv::facePictureCache.initFaceCacheMemory(bytes);
    for (int key = 0; key < 8; ++key) {
        qv::drawCacheEntry(qv::facePictureCache, qv::FaceKey::fromData(key), 0, 0, 0, canvas);
    }
    qv::releaseFaceCache();
    return 0;
}
