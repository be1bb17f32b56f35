// The picture files the kit writes, read back through the game's own readers: every pack
// with its full count and each picture's size and pixels, every window-group picture with its
// size and strips that fit PackMem, the faces through the face cache and the four cursors.
// Golden pictures show the toolkit's frames, panels and buttons as the toolkit lays them out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/PicturePack.h"
#include "engine/Surface.h"
#include "engine/SurfacePrimitives.h"
#include "engine/TextCanvas.h"
#include "platform/CursorFiles.h"
#include "platform/Files.h"
#include "tests/support/GoldenPng.h"
#include "tools/kit/CursorWriter.h"
#include "tools/kit/IdNames.h"
#include "tools/kit/PictureArt.h"
#include "tools/kit/PictureWriters.h"
#include "tools/kit/PortraitArt.h"
#include "tools/kit/WinnerPortraitArt.h"
#include "tools/kit/WorldInputs.h"

namespace {

namespace fs = std::filesystem;

const std::string kPictureKitData = std::string(QV_SOURCE_DIR) + "/data";

// The picture files as the build's kit wrote them into the program folder.
class PictureKit : public testing::Test {
protected:
    void SetUp() override {
        saved_ = plat::programFolder();
        plat::setProgramFolder(QV_PROGRAM_DIR);
        ASSERT_TRUE(fs::exists(fs::path(QV_PROGRAM_DIR) / "MAINGRP.QVL"))
            << "the kit has not filled the program folder " << QV_PROGRAM_DIR;
    }
    void TearDown() override { plat::setProgramFolder(saved_); }

private:
    std::string saved_;
};

using KitPackBuild = bool (*)(const std::string&, std::vector<kit::KitPicture>&, std::string&);
using KitGroupBuild = bool (*)(const std::string&, std::vector<kit::GroupPicture>&, std::string&);

// What the kit builds of a file, built once in a process: each build paints the whole file, and
// several tests look at it. Empty, with the failure added, when the build fails.
template <typename Picture>
const std::vector<Picture>& builtPictures(bool (*build)(const std::string&, std::vector<Picture>&, std::string&)) {
    static std::map<decltype(build), std::vector<Picture>> built;
    const auto found = built.find(build);
    if (found != built.end()) return found->second;
    std::vector<Picture>& pictures = built[build];
    std::string error;
    if (!build(kPictureKitData, pictures, error)) {
        ADD_FAILURE() << error;
        pictures.clear();
    }
    return pictures;
}

struct PackCase {
    const char* file;
    const char* table;  // its size table
    std::uint32_t first;
    std::uint32_t count;
    KitPackBuild build;
};
constexpr PackCase kKitPacks[] = {{"MAINGRP.QVL", "maingrp.tsv", 0, 692, kit::buildMainGraphics},
                                  {"TRACKGRP.QVL", "trackgrp.tsv", 692, 158, kit::buildTrackGraphics},
                                  {"BUTTON.QVL", "button.tsv", 850, 481, kit::buildButtonGraphics},
                                  {"ANIME.QVL", "anime.tsv", 1331, 288, kit::buildAnimeGraphics}};

TEST_F(PictureKit, EveryPackReadsBackWithItsCountSizesAndPixels) {
    for (const PackCase& c : kKitPacks) {
        SCOPED_TRACE(c.file);
        const std::vector<kit::KitPicture>& pictures = builtPictures(c.build);
        ASSERT_EQ(pictures.size(), c.count);
        qv::PicturePackFile pack;
        ASSERT_TRUE(pack.openPicturePack(c.file));
        ASSERT_EQ(pack.pictureCount(), c.count);
        std::vector<std::uint8_t> buffer;
        for (std::uint32_t i = 0; i < c.count; ++i) {
            std::int32_t w = 0, h = 0;
            const std::uint32_t bytes = pack.picturePackSize(i, w, h);
            ASSERT_EQ(w, pictures[i].width) << i;
            ASSERT_EQ(h, pictures[i].height) << i;
            ASSERT_GT(bytes, 0u) << i;
            buffer.assign(bytes, 0);
            ASSERT_EQ(pack.readPicturePixels(i, buffer.data(), buffer.size()), bytes);
            ASSERT_EQ(std::memcmp(buffer.data(), pictures[i].pixels.data(), bytes), 0) << i;
        }
    }
}

TEST_F(PictureKit, PicturesHaveTheSizesTheScreensNeed) {
    qv::MainPictureCache& cache = qv::mainPictureCache;
    std::vector<std::uint8_t> pool(qv::kGraphMemSize);
    ASSERT_EQ(qv::initPictureCache(cache, pool.data(), qv::kGraphMemSize), 1);
    const struct {
        std::int32_t id;
        int w, h;
    } sizes[] = {
        {113, 4, 4},   {128, 4, 4},    {687, 32, 32},  {132, 16, 16}, {133, 16, 16}, {134, 2, 2},  {149, 2, 2},
        {150, 32, 32}, {151, 4, 4},    {158, 4, 4},    {366, 32, 32}, {536, 4, 4},   {599, 24, 24}, {600, 248, 104},
        {593, 560, 112}, {872, 24, 24}, {891, 24, 24}, {892, 56, 24}, {966, 56, 24}, {1195, 48, 24}, {1153, 48, 24},
        {1104, 56, 24}, {1122, 48, 24}, {1123, 56, 24}, {1128, 56, 24}, {1134, 56, 24}, {1135, 48, 24}, {932, 16, 16}, {1039, 208, 48}, {847, 800, 176}, {1349, 200, 152}, {1618, 200, 152},
    };
    for (const auto& s : sizes) {
        std::int32_t w = 0, h = 0;
        EXPECT_EQ(qv::mainPictureSize(qv::PictureId::fromData(s.id), w, h), static_cast<std::uint32_t>(s.w * s.h * 2))
            << s.id;
        EXPECT_EQ(w, s.w) << s.id;
        EXPECT_EQ(h, s.h) << s.id;
    }
    qv::releasePictureCache(cache);
}

// Any group file's keys, as a test that reads the three files alike takes them.
using KitGroupKey = qv::NumberedId<struct KitGroupSpace, std::uint32_t, 0xFFFFFFFFu>;

struct GroupCase {
    const char* file;
    const char* table;  // its size table
    KitGroupBuild build;
    std::size_t pictures;
};
// The faces are left out: painting the 408 of them again takes over a minute under the
// sanitizers (PictureKitFaces below).
constexpr GroupCase kKitGroups[] = {{"MAINWIN.QVL", "mainwin.tsv", kit::buildMainWindowGroup, 169},
                                    {"HORSEGRP.QVL", "horsegrp.tsv", kit::buildHorseGroup, 332},
                                    {"RCWINGRP.QVL", "rcwingrp.tsv", kit::buildRaceWindowGroup, 488}};

// A group file's index: one strip per pack entry but the index's own, each within PackMem.
void expectStripsFitPackMem(const qv::GroupPictureFile& file) {
    ASSERT_GT(file.indexRecordCount(), 0);
    EXPECT_EQ(file.indexRecordCount(), file.packEntryCount() - 1);
    for (const qv::GroupIndexRecord& strip : file.groupIndex()) {
        ASSERT_LE(strip.width * strip.height * 2, qv::kPackMemSize) << "key " << strip.key;
    }
}

// A picture drawn through the reader, compared with the kit's pixels at every fifth column of
// every seventh row.
template <typename Key>
void expectDrawnAsPainted(qv::GroupPictureFileOf<Key>& file, Key key, const kit::KitPicture& painted) {
    const int w = painted.width, h = painted.height;
    qv::Surface surface;
    surface.setSurfaceSize(w, h);
    surface.createSurfaceBitmap();
    qv::TextCanvas canvas;
    canvas.attachCanvasToSurface(surface);
    file.drawGroupPicture(key, 0, 0, qv::kRasterCopy, canvas);
    for (int y = 0; y < h; y += 7)
        for (int x = 0; x < w; x += 5)
            ASSERT_EQ(*surface.surfacePixelAddress(x, y), painted.pixels[static_cast<std::size_t>(y * w + x)])
                << "key " << key << " at " << x << "," << y;
}

TEST_F(PictureKit, EveryWindowGroupPictureReadsBackInStripsThatFitPackMem) {
    std::vector<std::uint8_t> work(qv::kPackMemSize);
    for (const GroupCase& c : kKitGroups) {
        SCOPED_TRACE(c.file);
        const std::vector<kit::GroupPicture>& pictures = builtPictures(c.build);
        EXPECT_EQ(pictures.size(), c.pictures);
        // The three files read alike, each by its keys as the kit wrote them.
        qv::GroupPictureFileOf<KitGroupKey> file;
        file.openGroupFile(c.file, work.data(), work.size());
        expectStripsFitPackMem(file);
        for (std::size_t n = 0; n < pictures.size(); ++n) {
            const kit::GroupPicture& g = pictures[n];
            std::int32_t w = -1, h = -1;
            const auto key = KitGroupKey::fromData(g.key);
            file.groupPictureSize(key, w, h);
            ASSERT_EQ(w, g.picture.width) << "key " << g.key;
            ASSERT_EQ(h, g.picture.height) << "key " << g.key;
            // Every twentieth picture is drawn through the reader and compared pixel by pixel.
            if (n % 20 == 0) expectDrawnAsPainted(file, key, g.picture);
        }
    }
}

// The faces are painted one by one, only those compared pixel by pixel: painting all 408 again
// takes over a minute under the sanitizers (the build's kit paints them all, and
// PaintedPictures checks the shape of every face in the file). A suite of its own, so that
// ctest runs it beside the window groups.
using PictureKitFaces = PictureKit;

TEST_F(PictureKitFaces, EveryFaceReadsBackInStripsThatFitPackMemAsTheKitPaintsIt) {
    kit::WorldInputs world;
    std::string error;
    ASSERT_TRUE(kit::readWorldInputs(kPictureKitData, world, error)) << error;
    const kit::FaceCast cast = kit::faceCastOf(world);
    std::vector<std::uint8_t> work(qv::kPackMemSize);
    qv::GroupPictureFileOf<qv::FaceKey> file;
    file.openGroupFile("FACEGRP.QVL", work.data(), work.size());
    expectStripsFitPackMem(file);
    for (std::int32_t key = 0; key < kit::kFaceCount; ++key) {
        std::int32_t w = -1, h = -1;
        file.groupPictureSize(qv::FaceKey::fromData(key), w, h);
        ASSERT_EQ(w, kit::kFaceSize) << "key " << key;
        ASSERT_EQ(h, kit::kFaceSize) << "key " << key;
        if (key % 20 == 0) expectDrawnAsPainted(file, qv::FaceKey::fromData(key), kit::facePicture(key, cast));
    }
    std::int32_t w = -1, h = -1;
    file.groupPictureSize(qv::FaceKey::fromData(kit::kFaceCount), w, h);
    EXPECT_EQ(w, -1) << "the faces end at " << kit::kFaceCount - 1;
}

TEST_F(PictureKit, FacesAre240SquareAndThePoolHoldsThree) {
    qv::initFaceCache();
    ASSERT_GT(qv::facePictureCache.indexRecordCount(), 0);
    qv::Surface surface;
    surface.setSurfaceSize(240, 240);
    surface.createSurfaceBitmap();
    qv::TextCanvas canvas;
    canvas.attachCanvasToSurface(surface);
    for (std::int32_t key : {0, 82, 403, 407}) {
        std::int32_t w = 0, h = 0;
        const auto face = qv::FaceKey::fromData(key);
        EXPECT_EQ(qv::facePictureCache.pictureSize(face, w, h), 240u * 240 * 2) << key;
        EXPECT_EQ(qv::drawCacheEntry(qv::facePictureCache, face, 0, 0, qv::kRasterTransparent, canvas), 1) << key;
    }
    EXPECT_EQ(qv::facePictureCache.nodeCount(), 3);
    EXPECT_EQ(qv::facePictureCache.ensurePictureCached(qv::FaceKey::fromData(408)), 0) << "faces end at 407";
    qv::releaseFaceCache();
}

// The winner's portrait is laid together by the game from pictures at fixed places: a pattern
// that strays off the jacket or the sleeves would paint the background.
TEST(WinnerPortraitLayers, EveryLayerIsDrawnAndEveryPatternLiesOnItsGarment) {
    std::map<int, kit::KitPicture> drawn;
    kit::addWinnerPortraitLayers(drawn);
    ASSERT_EQ(drawn.size(), 488u);
    EXPECT_EQ(drawn.begin()->first, 0);
    EXPECT_EQ(drawn.rbegin()->first, 487);
    // Opaque pixels of a layer laid at its place on the 800 x 512 screen.
    std::vector<bool> garment(800 * 512, false);
    auto lay = [&](int key, int x0, int y0, const std::function<void(int, int)>& pixel) {
        const kit::KitPicture& p = drawn.at(key);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (p.pixels[static_cast<std::size_t>(y * p.width + x)] != 0) pixel(x0 + x, y0 + y);
            }
        }
    };
    for (int colour = 0; colour < 13; ++colour) {
        SCOPED_TRACE("colour " + std::to_string(colour));
        std::fill(garment.begin(), garment.end(), false);
        const auto mark = [&](int x, int y) { garment[static_cast<std::size_t>(y * 800 + x)] = true; };
        lay(53 + colour, 448, 166, mark);
        lay(274 + colour, 432, 178, mark);
        struct Layer {
            int key, x, y;
        };
        std::vector<Layer> patterns = {{474 + colour, 432, 166}};
        for (int i = 0; i < 16; ++i) patterns.push_back({66 + 16 * colour + i, 448, 166});
        for (int i = 0; i < 14; ++i) patterns.push_back({287 + 14 * colour + i, 432, 178});
        for (const Layer& l : patterns) {
            int strays = 0, inked = 0;
            lay(l.key, l.x, l.y, [&](int x, int y) {
                ++inked;
                if (!garment[static_cast<std::size_t>(y * 800 + x)]) ++strays;
            });
            EXPECT_GT(inked, 0) << "pattern " << l.key << " is empty";
            EXPECT_EQ(strays, 0) << "pattern " << l.key;
        }
    }
}

TEST_F(PictureKit, TheFourCursorsLoad) {
    const struct {
        const char* file;
        std::size_t frames;
        int hotX, hotY;
    } cursors[] = {{"CURSOR1.CUR", 1, 6, 1}, {"CURSOR2.ANI", 8, 1, 1}, {"CURSOR3.CUR", 1, 2, 28}, {"CURSOR4.CUR", 1, 12, 12}};
    for (const auto& c : cursors) {
        plat::CursorImage image;
        std::string error;
        ASSERT_TRUE(plat::loadCursorFile(c.file, image, error)) << c.file << ": " << error;
        EXPECT_EQ(image.frames.size(), c.frames) << c.file;
        EXPECT_EQ(image.frames[0].width, 32);
        EXPECT_EQ(image.frames[0].hotspotX, c.hotX) << c.file;
        EXPECT_EQ(image.frames[0].hotspotY, c.hotY) << c.file;
        // The hotspot lies on the drawn shape (or its outline), where the player aims.
        const std::uint32_t hot = image.frames[0].pixels[static_cast<std::size_t>(c.hotY * 32 + c.hotX)];
        EXPECT_NE(hot >> 24, 0u) << c.file;
    }
    plat::CursorImage waiting;
    std::string error;
    ASSERT_TRUE(plat::loadCursorFile("CURSOR2.ANI", waiting, error));
    EXPECT_TRUE(waiting.animated());
    EXPECT_NE(waiting.frames[0].pixels, waiting.frames[1].pixels) << "the ring turns";
}

// ---- golden pictures of the toolkit's frames, panels and buttons ----

// Lays pieces out the way the toolkit's frame, panel and tile drawing does, by their numbers in
// the packs the kit wrote.
class Layout {
public:
    explicit Layout(qv::TextCanvas& canvas) : canvas_(canvas) {}

    void picture(std::int32_t id, int x, int y, int mode = qv::kRasterCopy) {
        qv::drawCachedPicture(qv::mainPictureCache, qv::PictureId::fromData(id), x, y, mode, canvas_);
    }
    void tile(int x, int y, int w, int h, std::int32_t id) {
        std::int32_t pw = 0, ph = 0;
        qv::mainPictureSize(qv::PictureId::fromData(id), pw, ph);
        const qv::Rect saved = canvas_.localClip();
        canvas_.setCanvasClip({x, y, w, h});
        for (int X = (x / pw) * pw; X < x + w; X += pw)
            for (int Y = (y / ph) * ph; Y < y + h; Y += ph) picture(id, X, Y);
        canvas_.setCanvasClip(saved);
    }
    void framedBox(int x, int y, int w, int h, int t, bool raised) {
        const int k = raised ? 0 : 1;
        const int s = t == 0 ? 4 : 2;
        auto id = [&](int base, int plainRaised, int plainSunk) {
            return t == 0 ? (raised ? plainRaised : plainSunk) : 27 * t + base + k;
        };
        tile(x + s, y + s, w - 2 * s, h - 2 * s, t == 0 ? 687 : 27 * t + 105 + k);
        for (int o = s; o < w - s; o += s) {
            picture(id(107, 113, 121), x + o, y);
            picture(id(109, 114, 122), x + o, y + h - s);
        }
        for (int o = s; o < h - s; o += s) {
            picture(id(113, 116, 124), x, y + o);
            picture(id(111, 115, 123), x + w - s, y + o);
        }
        picture(id(117, 118, 126), x, y);
        picture(id(115, 117, 125), x + w - s, y);
        picture(id(121, 120, 128), x, y + h - s);
        picture(id(119, 119, 127), x + w - s, y + h - s);
    }
    void panel(int x, int y, int w, int h, int t) {
        tile(x + 4, y + 4, w - 8, h - 8, t == 0 ? 687 : 27 * t + 123);
        const int p = 27 * (t - 1) + 132;
        const int top = t == 0 ? 113 : p + 19, bottom = t == 0 ? 114 : p + 20, right = t == 0 ? 115 : p + 21,
                  left = t == 0 ? 116 : p + 22;
        for (int o = 4; o < w - 4; o += 4) {
            picture(top, x + o, y);
            picture(bottom, x + o, y + h - 4);
        }
        for (int o = 4; o < h - 4; o += 4) {
            picture(left, x, y + o);
            picture(right, x + w - 4, y + o);
        }
        picture(t == 0 ? 118 : p + 24, x, y);
        picture(t == 0 ? 117 : p + 23, x + w - 4, y);
        picture(t == 0 ? 120 : p + 26, x, y + h - 4);
        picture(t == 0 ? 119 : p + 25, x + w - 4, y + h - 4);
    }
    void caption(int x, int y, int w, int h, const std::string& utf8, qv::Colour colour, bool pressed) {
        const std::string text = kit::sjis(utf8);
        const int n = static_cast<int>(text.size());
        canvas_.setTextColour(qv::kRasterTransparent, colour, 0);
        canvas_.printText(x + (w - 8 * n) / 2 + (pressed ? 1 : 0), y + (h - 16) / 2 + (pressed ? 1 : 0), text.c_str(),
                          0xFFFF);
    }
    void captionBox(int x, int y, int w, int h, const std::string& utf8, int t, bool pressed, qv::Colour colour) {
        framedBox(x, y, w, h, t, !pressed);
        caption(x, y, w, h, utf8, colour, pressed);
    }
    void text(int x, int y, const std::string& utf8, qv::Colour colour) {
        canvas_.setTextColour(qv::kRasterTransparent, colour, 0);
        canvas_.printText(x, y, kit::sjis(utf8).c_str(), 0xFFFF);
    }

private:
    qv::TextCanvas& canvas_;
};

class ToolkitGolden : public PictureKit {
protected:
    void SetUp() override {
        PictureKit::SetUp();
        pool.assign(qv::kGraphMemSize, 0);
        ASSERT_EQ(qv::initPictureCache(qv::mainPictureCache, pool.data(), qv::kGraphMemSize), 1);
    }
    void TearDown() override {
        qv::releasePictureCache(qv::mainPictureCache);
        PictureKit::TearDown();
    }
    void board(int w, int h, qv::Colour background) {
        surface.setSurfaceSize(w, h);
        surface.createSurfaceBitmap();
        canvas.attachCanvasToSurface(surface);
        canvas.fillRect(0, 0, w, h, qv::kFillSolid, qv::kRasterCopy, background);
    }

    std::vector<std::uint8_t> pool;
    qv::Surface surface;
    qv::TextCanvas canvas;
};

constexpr qv::Colour kWhiteText = 0x7FFF;
constexpr qv::Colour kBlackText = 0x0000;

TEST_F(ToolkitGolden, FrameThemes) {
    // Each theme: its panel, and on it a raised and a sunk framed box with the captions the
    // screens print on them.
    board(640, 400, 0x0C63);
    Layout layout(canvas);
    for (int t = 0; t < 16; ++t) {
        const int x = 8 + (t % 4) * 158, y = 8 + (t / 4) * 98;
        layout.panel(x, y, 150, 90, t == 0 ? 0 : t);
        const bool light = t == 0 || t == 3 || t == 4 || t == 8 || t == 14 || t == 15;
        // Themes 1 and 3 carry the list rows and the sort box: light backgrounds for dark text.
        const bool lightPanel = light || t == 1;
        const qv::Colour normal = t == 14 ? 0x5960 : t == 8 || t == 4 ? 0x1979 : light ? kBlackText : kWhiteText;
        const qv::Colour pressed = t == 10 ? 0x6800 : light ? normal : kBlackText;
        layout.text(x + 12, y + 8, "テーマ " + std::to_string(t), lightPanel ? kBlackText : kWhiteText);
        layout.captionBox(x + 12, y + 30, 56, 24, "決定", t, false, normal);
        layout.captionBox(x + 80, y + 30, 56, 24, "決定", t, true, pressed);
        layout.captionBox(x + 12, y + 58, 124, 24, "ｷｬﾝｾﾙ", t, false, normal);
    }
    EXPECT_TRUE(qvtest::matchesGolden("kit", "frame-themes", surface));
}

TEST_F(ToolkitGolden, StandardBoxes) {
    board(640, 300, 0x1CE7);
    Layout layout(canvas);
    // The quit question: an OK box of theme 9 with the text in white and the OK button.
    layout.panel(16, 16, 200, 72, 9);
    layout.text(24, 24, "Quorvel を終了します。", kWhiteText);
    layout.picture(966, 16 + 72, 16 + 32);
    // A Yes/No question: the two buttons one above the other.
    layout.panel(240, 16, 168, 112, 9);
    layout.text(248, 24, "セーブしますか？", kWhiteText);
    layout.picture(1195, 240 + 60, 16 + 32);
    layout.picture(1153, 240 + 60, 16 + 56);
    // A choice list: cancel button of frame style 14, rows of style 1, the second one chosen.
    layout.panel(432, 16, 192, 176, 9);
    layout.captionBox(440, 24, 176, 32, "ｷｬﾝｾﾙ", 14, false, 0x5960);
    const char* rows[] = {"環境設定", "セーブ", "ｽﾀｯﾌﾛｰﾙ", "中断"};
    for (int i = 0; i < 4; ++i) layout.captionBox(440, 56 + 32 * i, 176, 32, rows[i], 1, i == 1, kWhiteText);
    // The number pad with its keys, one of them held down.
    const int px = 16, py = 140;
    layout.picture(600, px, py, qv::kRasterTransparent);
    canvas.fillRect(px + 40, py + 12, 192, 24, qv::kFillSolid, qv::kRasterCopy, 8);
    layout.text(px + 40, py + 16, "００００１２３４", kWhiteText);
    for (int d = 0; d < 10; ++d) {
        layout.picture(d == 7 ? 882 + d : 872 + d, px + 8 + 24 * (d % 5), py + 48 + 24 * (d / 5), qv::kRasterTransparent);
    }
    layout.picture(1104, px + 128, py + 48, qv::kRasterTransparent);
    layout.picture(930, px + 128, py + 72, qv::kRasterTransparent);
    layout.picture(936, px + 184, py + 72, qv::kRasterTransparent);
    layout.picture(892, px + 184, py + 48, qv::kRasterTransparent);
    // The standard answers, normal and pressed, and the resize grip.
    const std::int32_t answers[][2] = {{970, 971}, {928, 929}, {1222, 1223}, {966, 967}};
    for (int i = 0; i < 4; ++i) {
        layout.picture(answers[i][0], 280 + 64 * i, 208);
        layout.picture(answers[i][1], 280 + 64 * i, 240);
    }
    layout.panel(544, 208, 80, 80, 9);
    layout.picture(599, 544 + 80 - 24, 208 + 80 - 24);
    EXPECT_TRUE(qvtest::matchesGolden("kit", "standard-boxes", surface));
}

// A placeholder is the striped box a player sees where a screen's picture is not drawn yet.
// Every picture of the packs and the window-group files is drawn, those that code names among
// them (a name stands for its row's whole run), but the rows labelled "unused": ids that no
// screen shows, kept so that the numbering runs on. A named row is never one of them.
TEST_F(PictureKit, OnlyTheUnusedIdsAreLeftPlaceholders) {
    // Each file's pictures by id or key, with its size table.
    const auto expectDrawn = [](const char* table,
                                const std::vector<std::pair<int, const kit::KitPicture*>>& pictures) {
        SCOPED_TRACE(table);
        std::vector<kit::SizeRow> rows;
        std::string error;
        ASSERT_TRUE(kit::readSizeTable(kPictureKitData + "/pictures/" + table, rows, error)) << error;
        ASSERT_FALSE(pictures.empty());
        std::string left;
        for (const auto& [id, picture] : pictures) {
            const kit::SizeRow* row = kit::sizeRowOf(rows, id);
            ASSERT_NE(row, nullptr) << id;
            if (picture->placeholder && row->label != "unused") {
                left += " " + std::to_string(id) + " (" + row->label + ")";
            }
        }
        EXPECT_EQ(left, "") << "placeholders where a screen shows a picture";
    };
    for (const PackCase& c : kKitPacks) {
        std::vector<std::pair<int, const kit::KitPicture*>> pictures;
        const std::vector<kit::KitPicture>& built = builtPictures(c.build);
        for (std::size_t i = 0; i < built.size(); ++i) pictures.emplace_back(static_cast<int>(c.first + i), &built[i]);
        expectDrawn(c.table, pictures);
    }
    for (const GroupCase& c : kKitGroups) {
        std::vector<std::pair<int, const kit::KitPicture*>> pictures;
        for (const kit::GroupPicture& g : builtPictures(c.build)) {
            pictures.emplace_back(static_cast<int>(g.key), &g.picture);
        }
        expectDrawn(c.table, pictures);
    }

    // No name of data/pictures (the ids code uses) lies in an unused row.
    std::vector<kit::IdGroup> names;
    std::string error;
    ASSERT_TRUE(kit::readPictureNames(kPictureKitData, names, error)) << error;
    for (const kit::IdGroup& group : names) {
        // The packs' names are one space over their four tables; each group file's its own.
        std::vector<std::string> files;
        for (const PackCase& c : kKitPacks) {
            if (group.nameSpace.empty()) files.emplace_back(c.table);
        }
        if (!group.nameSpace.empty()) files.push_back(group.nameSpace + ".tsv");
        for (const std::string& file : files) {
            std::vector<kit::SizeRow> rows;
            ASSERT_TRUE(kit::readSizeTable(kPictureKitData + "/pictures/" + file, rows, error)) << error;
            for (const kit::NamedId& named : group.names) {
                const kit::SizeRow* row = kit::sizeRowOf(rows, static_cast<int>(named.number));
                if (row != nullptr) {
                    EXPECT_NE(row->label, "unused") << file << ": " << named.name;
                }
            }
        }
    }

    // The faces: the kit paints every key below kFaceCount, and the table holds no other.
    std::vector<kit::SizeRow> faces;
    ASSERT_TRUE(kit::readSizeTable(kPictureKitData + "/pictures/facegrp.tsv", faces, error)) << error;
    for (const kit::SizeRow& row : faces) EXPECT_LT(row.last, kit::kFaceCount) << row.label;
}

}  // namespace
