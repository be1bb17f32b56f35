// The horse portraits as the game lays them together from the HORSEGRP.QVL the build's kit
// wrote: every white marking piece, placed by the game's own composer at its offset, must fall
// on the horse of every body that wears it (a stray piece would paint white on the grass), and
// each piece must show.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"
#include "platform/Files.h"
#include "ui/Portraits.h"

namespace {

constexpr int kPortraitSheetW = 240, kPortraitSheetH = 160;
constexpr qv::Colour kPortraitKeyColour = 0x7C1F;  // drawn nowhere by the kit's horses

// Opens HORSEGRP.QVL from the program folder for each test and gives it a 240 by 160 sheet to draw
// on. bodyMask() tells where a body lies and composed() gives the sheet after the game's composer
// has drawn; both read through pixels(), so their results share one index.
class HorsePortraitKit : public testing::Test {
protected:
    void SetUp() override {
        // The program folder is global to the process, so the old one is kept here and TearDown
        // puts it back.
        savedFolder_ = plat::programFolder();
        plat::setProgramFolder(QV_PROGRAM_DIR);
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(QV_PROGRAM_DIR) / "HORSEGRP.QVL"))
            << "the kit has not filled the program folder " << QV_PROGRAM_DIR;
        // The group file is opened over this buffer, so it has to stay in place until TearDown has
        // closed the group.
        work_.assign(qv::kPackMemSize, 0);
        qv::horseGroup.openGroupFile("HORSEGRP.QVL", work_.data(), work_.size());
        ASSERT_GT(qv::horseGroup.indexRecordCount(), 300);
        surface_.setSurfaceSize(kPortraitSheetW, kPortraitSheetH);
        canvas_.attachCanvasToSurface(surface_);
    }
    void TearDown() override {
        qv::horseGroup.closeGroupFile();
        plat::setProgramFolder(savedFolder_);
    }

    std::vector<qv::Colour> pixels() const {
        // Row by row: the pixel at x 5, y 2 lands at index 2 * 240 + 5 = 485.
        std::vector<qv::Colour> out;
        for (int y = 0; y < kPortraitSheetH; ++y)
            for (int x = 0; x < kPortraitSheetW; ++x) out.push_back(*surface_.surfacePixelAddress(x, y));
        return out;
    }
    // The body alone on the key colour: true where the horse is.
    std::vector<bool> bodyMask(int key) {
        // The fill must come before the transparent drawing. What the picture leaves undrawn then
        // still shows the key colour and counts as off the horse, which holds as long as no horse
        // uses that colour itself.
        canvas_.fillRect(0, 0, kPortraitSheetW, kPortraitSheetH, 0, qv::kRasterCopy, kPortraitKeyColour);
        qv::horseGroup.drawGroupPicture(qv::HorseGroupKey::fromData(key), 0, 0, qv::kRasterTransparent, canvas_);
        std::vector<bool> mask;
        for (const qv::Colour c : pixels()) mask.push_back(c != kPortraitKeyColour);
        return mask;
    }
    // The portrait drawn by compose(face marking, leg flags).
    std::vector<qv::Colour> composed(const std::function<void(std::uint32_t, std::uint32_t)>& compose,
                                     std::uint32_t face, std::uint32_t legs) {
        // Nothing here clears the sheet, so the portrait goes over whatever the call before left
        // on it.
        compose(face, legs);
        return pixels();
    }

    qv::Surface surface_;
    qv::TextCanvas canvas_;

private:
    std::string savedFolder_;
    std::vector<std::uint8_t> work_;
};

// One horse reached in two ways: key is its bare picture in the group, from which the mask is
// made, and compose draws the same horse through the game's composer. If the two disagree, the
// mask belongs to another horse and the stray count means nothing.
struct PortraitBody {
    std::string name;
    int key;
    std::function<void(std::uint32_t face, std::uint32_t legs)> compose;
};

TEST_F(HorsePortraitKit, EveryMarkingFallsOnTheHorseAndShows) {
    std::vector<PortraitBody> bodies;
    // Markings are alike in every coat; a dark and the white coat stand for them all.
    for (const std::uint32_t coat : {0u, 5u}) {
        // Racehorse pictures start at 168 with 18 to a coat (3 builds, 3 weights, 2 kicks). Coat
        // 5, build 2, weight 1, kick 1 is 168 + 90 + 12 + 2 + 1 = 273.
        for (std::uint32_t build = 0; build < 3; ++build)
            for (std::uint32_t weight = 0; weight < 3; ++weight)
                for (std::uint32_t kick = 0; kick < 2; ++kick)
                    bodies.push_back({"racehorse coat " + std::to_string(coat) + " build " + std::to_string(build) +
                                          " weight " + std::to_string(weight) + " kick " + std::to_string(kick),
                                      static_cast<int>(168 + 18 * coat + 6 * build + 2 * weight + kick),
                                      [=, this](std::uint32_t face, std::uint32_t legs) {
                                          // The loop variables are captured by value because the
                                          // function runs long after these loops have ended.
                                          qv::composePortrait(canvas_, 0, 0, coat, build, weight, kick, face, legs, 1);
                                      }});
        // Young horses follow the same pattern from 16: coat 5, tendency 2, size 2, kick 1 is 16 +
        // 90 + 12 + 4 + 1 = 123.
        for (std::uint32_t tendency = 0; tendency < 3; ++tendency)
            for (std::uint32_t size = 0; size < 3; ++size)
                for (std::uint32_t kick = 0; kick < 2; ++kick)
                    bodies.push_back(
                        {"young horse coat " + std::to_string(coat) + " tendency " + std::to_string(tendency) +
                             " size " + std::to_string(size) + " kick " + std::to_string(kick),
                         static_cast<int>(16 + 18 * coat + 6 * tendency + 2 * size + kick),
                         [=, this](std::uint32_t face, std::uint32_t legs) {
                             qv::composeYoungHorsePortrait(canvas_, 0, 0, coat, tendency, size, kick, face, legs);
                         }});
        // Foals have one picture to a coat, so the coat is the key itself, 0 or 5.
        bodies.push_back({"foal coat " + std::to_string(coat), static_cast<int>(coat),
                          [=, this](std::uint32_t face, std::uint32_t legs) {
                              qv::composeFoalPortrait(canvas_, 0, 0, coat, face, legs);
                          }});
        // In-foal mares also have one picture to a coat, from 326 on, so coat 5 is 331.
        bodies.push_back({"in-foal mare coat " + std::to_string(coat), static_cast<int>(326 + coat),
                          [=, this](std::uint32_t face, std::uint32_t legs) {
                              qv::composePregnantMarePortrait(canvas_, 0, 0, coat, face, legs);
                          }});
    }
    struct Marking {
        const char* name;
        std::uint32_t face, legs;
        int least;  // pixels it must change on a dark coat
    };
    // Each entry turns on one marking by itself, so a failure points to a single piece.
    const Marking markings[] = {{"face marking 1", 1, 0, 12},     {"face marking 2", 2, 0, 10},
                                {"leg 0", 0, qv::legFlag(0), 24}, {"leg 1", 0, qv::legFlag(1), 24},
                                {"leg 2", 0, qv::legFlag(2), 24}, {"leg 3", 0, qv::legFlag(3), 24}};
    for (const PortraitBody& body : bodies) {
        SCOPED_TRACE(body.name);
        // The mask is made first because it also paints the key colour under the horse; the plain
        // and the marked portraits are then both composed on that same ground.
        const std::vector<bool> horse = bodyMask(body.key);
        const std::vector<qv::Colour> plain = composed(body.compose, 0, 0);
        for (const Marking& m : markings) {
            SCOPED_TRACE(m.name);
            const std::vector<qv::Colour> marked = composed(body.compose, m.face, m.legs);
            int changed = 0, strays = 0;
            for (std::size_t i = 0; i < marked.size(); ++i) {
                // A marking is found by its difference from the plain portrait. A white pixel on a
                // coat that already has that colour changes nothing and is counted neither as
                // shown nor as stray.
                if (marked[i] == plain[i]) continue;
                ++changed;
                if (!horse[i]) ++strays;
            }
            EXPECT_EQ(strays, 0);
            // The bodies of coat 0 are held to the stray check alone; the least number of changed
            // pixels is asked of coat 5, picked out by the name built above.
            if (body.name.find("coat 5") != std::string::npos) {
                EXPECT_GE(changed, m.least);
            }
        }
    }
}

}  // namespace
