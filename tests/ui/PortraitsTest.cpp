// Horse portraits: which layers of HORSEGRP.QVL each kind of portrait draws and where. The
// group file here is made for the test: every key is a tiny picture in a colour of its own
// (key + 1), backgrounds 4 x 1, bodies 2 x 1 and markings 1 x 1, so that the pixels at the
// portrait's corner and at each marking's offset tell which key was drawn there.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/MemoryBlock.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"
#include "tools/kit/PackWriter.h"
#include "tools/kit/PictureFiles.h"
#include "ui/Portraits.h"
#include "ui/views/HorsePortraits.h"
#include "world/BaseHorses.h"
#include "world/HorseRecords.h"
#include "world/Mares.h"
#include "world/Ponies.h"
#include "world/Sires.h"

namespace {

using namespace qv;

// No picture has this colour: the keys end at 333, so their colours run from 1 to 334, and keyAt
// can tell an untouched pixel from a drawn one.
constexpr Colour kPaper = 0x7FFF;
constexpr int kX = 10, kY = 5;  // where every portrait is drawn

// A marking drawn: (key, dx, dy) from the portrait's corner.
struct Mark {
    int key, dx, dy;
    bool operator==(const Mark&) const = default;
};
using Marks = std::vector<Mark>;

// Keys listed here become 4 pixels wide and those of isMarkKey 1 pixel; the rest count as bodies
// and get 2. The helpers background() and marks() rely on these widths, so a new key must be put
// in the right group.
bool isBackgroundKey(std::uint32_t k) { return k == 14 || k == 15 || k == 166 || k == 167 || (k >= 320 && k <= 324); }
bool isMarkKey(std::uint32_t k) { return (k >= 8 && k <= 13) || (k >= 160 && k <= 165) || (k >= 312 && k <= 319); }

class PortraitsTest : public testing::Test {
protected:
    // The picture group, the canvas and the record tables must all be ready before a test draws. A
    // failed ASSERT leaves SetUp at once, and the test body is then not run.
    void SetUp() override {
        std::vector<kit::GroupPicture> pictures;
        for (std::uint32_t key = 0; key <= 333; ++key) {
            // These two numbers stay empty in the group, so the first background pair is 320 and
            // 321 and the second 323 and 324.
            if (key == 322 || key == 325) continue;
            const int w = isBackgroundKey(key) ? 4 : isMarkKey(key) ? 1 : 2;
            kit::KitPicture p;
            p.width = w;
            p.height = 1;
            p.pixels.assign(static_cast<std::size_t>(w), static_cast<std::uint16_t>(key + 1));
            pictures.push_back({key, p});
        }
        kit::PackWriter writer;
        const auto entries = kit::groupEntries(pictures);
        for (const auto& e : entries) writer.addEntry(e);
        ASSERT_TRUE(writer.build(archive_));
        work_.assign(kPackMemSize, 0);
        horseGroup.openGroupMemory(archive_, work_.data(), work_.size());
        ASSERT_GT(horseGroup.indexRecordCount(), 300);

        surface_.bindSurfaceToWindow(0, 240, 180, 0);
        ASSERT_EQ(surface_.createSurfaceBitmap(), 1);
        canvas_.attachCanvasToSurface(surface_);
        clear();

        // The tables this test allocates are freed again, so that no later test finds them.
        for (MemoryBlock* block : {&HorseMem, &AbroadHorseMem, &BaseHorseMem, &SireMem, &MareMem, &PonyMem}) {
            // A block that is already allocated belongs to someone else and stays out of the list,
            // so TearDown frees only what this fixture brought in. The check must come before the
            // allocate calls below, which would make every block look foreign.
            if (!block->isAllocated()) allocatedHere_.push_back(block);
        }
        ASSERT_TRUE(HorseTable::allocate());
        ASSERT_TRUE(AbroadHorseTable::allocate());
        ASSERT_TRUE(BaseHorseTable::allocate());
        ASSERT_TRUE(SireTable::allocate());
        ASSERT_TRUE(MareTable::allocate());
        ASSERT_TRUE(PonyTable::allocate());
    }
    void TearDown() override {
        // The group is closed while archive_ and work_, the buffers it was opened on, still exist.
        horseGroup.closeGroupFile();
        for (MemoryBlock* block : allocatedHere_) block->free();
    }

    void clear() { canvas_.fillRect(0, 0, 240, 180, 0, kRasterCopy, kPaper); }
    // The key drawn at a portrait offset, -1 for none.
    int keyAt(int dx, int dy) const {
        const Colour c = *surface_.surfacePixelAddress(kX + dx, kY + dy);
        // Undoes the key + 1 of SetUp: colour 321 is key 320, and colour 1 is key 0.
        return c == kPaper ? -1 : static_cast<int>(c) - 1;
    }
    // The background fills offsets 0 to 3 of the top row and the body covers 0 and 1 of them, so
    // offset 3 still shows the background while offset 0 shows the body.
    int background() const { return keyAt(3, 0); }
    int body() const { return keyAt(0, 0); }
    // Every marking drawn, found by scanning below the top row.
    std::vector<Mark> marks() const {
        std::vector<Mark> out;
        // Row 0 is skipped because the background and the body lie there. The scan goes row by row
        // and from left to right, so expected lists must be sorted by dy and then by dx, whatever
        // order the layers were drawn in.
        for (int dy = 1; dy + kY < 180; ++dy) {
            for (int dx = 0; dx + kX < 240; ++dx) {
                const int k = keyAt(dx, dy);
                if (k >= 0) out.push_back({k, dx, dy});
            }
        }
        return out;
    }

    TextCanvas canvas_;
    Surface surface_;

private:
    std::vector<std::uint8_t> archive_;
    std::vector<std::uint8_t> work_;
    std::vector<MemoryBlock*> allocatedHere_;
};

// The body key is 168 + 18 * coat + 6 * build + 2 * weight + kick. Coat 4, build 1, weight 2 and
// kick 1 give 168 + 72 + 6 + 4 + 1 = 251. The highest case, coat 7 with build 2 and kick 1, gives
// 307, still below the first marking at 312.
TEST_F(PortraitsTest, TheRacehorsePortraitComposesBackgroundBodyAndMarkings) {
    struct Case {
        const char* name;
        std::uint32_t coat, build, weight, kick, face, legs;
        int flag;
        int background, body;
        Marks marks;
    };
    // Leg bits 0 and 1 draw 312 and 313. Bits 2 and 3 draw 314 and 316, or 315 and 317 when kick
    // is 1. Face 1 is 318 and face 2 is 319. Coat 0 takes the background one above the usual, 321
    // for 320 and 324 for 323. The build moves the markings, and so may the kick: with build 0 it
    // shifts bits 2 and 3 from 144 and 160 to 142 and 158.
    const Case cases[] = {
        {"plain bay", 2, 1, 1, 0, 0, 0, 1, 320, 168 + 36 + 6 + 2, {}},
        {"white coat", 0, 0, 0, 0, 0, 0, 1, 321, 168, {}},
        {"second background", 2, 0, 0, 0, 0, 0, 0, 323, 168 + 36, {}},
        {"white, second background", 0, 2, 2, 1, 0, 0, 0, 324, 168 + 12 + 4 + 1, {}},
        {"build 0, all marks", 3, 0, 0, 0, 1, 0xF, 1, 320, 168 + 54,
         {{317 + 1, 32, 26}, {313, 80, 120}, {312, 91, 120}, {314, 144, 121}, {316, 160, 121}}},
        {"build 0, strong finish", 3, 0, 0, 1, 2, 0xC, 1, 320, 168 + 54 + 1,
         {{317 + 2, 40, 26}, {315, 142, 121}, {317, 158, 121}}},
        {"build 1, strong finish", 4, 1, 2, 1, 1, 0xF, 1, 320, 168 + 72 + 6 + 4 + 1,
         {{318, 28, 28}, {313, 80, 120}, {312, 91, 120}, {315, 146, 120}, {317, 162, 120}}},
        {"build 2", 7, 2, 0, 0, 2, 0x5, 1, 320, 168 + 126 + 12,
         {{319, 31, 22}, {312, 88, 120}, {314, 150, 120}}},
        {"build 2, strong finish, legs 1 and 3", 7, 2, 0, 1, 0, 0xA, 1, 320, 168 + 126 + 12 + 1,
         {{313, 77, 120}, {317, 164, 120}}},
        {"a face marking of 3 is not drawn", 1, 1, 0, 0, 3, 0, 1, 320, 168 + 18 + 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a fresh canvas the markings of the previous case would be found again by
        // marks().
        clear();
        composePortrait(canvas_, kX, kY, c.coat, c.build, c.weight, c.kick, c.face, c.legs, c.flag);
        EXPECT_EQ(background(), c.background);
        EXPECT_EQ(body(), c.body);
        EXPECT_EQ(marks(), c.marks);
    }
}

TEST_F(PortraitsTest, PregnantMaresFoalsAndYoungHorsesHaveTheirOwnLayers) {
    clear();
    // The body is 326 + coat, with no share for build, weight or kick, since the function takes
    // none of them.
    composePregnantMarePortrait(canvas_, kX, kY, 0, 2, 0xF);
    EXPECT_EQ(background(), 321);
    EXPECT_EQ(body(), 326);
    EXPECT_EQ(marks(), (Marks{{319, 36, 28}, {313, 80, 120}, {312, 91, 120}, {314, 148, 120}, {316, 164, 120}}));

    clear();
    // A foal's body key is the coat number itself, and coat 0 again moves the background up by
    // one, from 14 to 15.
    composeFoalPortrait(canvas_, kX, kY, 5, 1, 0xF);
    EXPECT_EQ(background(), 14);
    EXPECT_EQ(body(), 5);
    EXPECT_EQ(marks(), (Marks{{12, 36, 38}, {9, 84, 120}, {8, 96, 120}, {10, 136, 120}, {11, 152, 120}}));
    clear();
    composeFoalPortrait(canvas_, kX, kY, 0, 2, 0);
    EXPECT_EQ(background(), 15);
    EXPECT_EQ(body(), 0);
    EXPECT_EQ(marks(), (Marks{{13, 44, 40}}));

    struct Young {
        std::uint32_t tendency;
        Marks marks;
    };
    // Only the tendency differs between these rows. It moves the face marking and the legs drawn
    // from 162 and 163, while 160 and 161 stay in place.
    const Young young[] = {
        {0, {{164, 36, 28}, {161, 80, 120}, {160, 92, 120}, {162, 147, 120}, {163, 163, 120}}},
        {1, {{164, 32, 28}, {161, 80, 120}, {160, 92, 120}, {162, 152, 120}, {163, 168, 120}}},
        {2, {{164, 31, 29}, {161, 80, 120}, {160, 92, 120}, {162, 158, 120}, {163, 174, 120}}},
    };
    for (const Young& y : young) {
        SCOPED_TRACE(y.tendency);
        clear();
        composeYoungHorsePortrait(canvas_, kX, kY, 6, y.tendency, 2, 1, 1, 0xF);
        EXPECT_EQ(background(), 166);
        // Young bodies start at 16 and follow the racehorse pattern of 18 per coat: coat 6 gives
        // 108, weight 2 gives 4 and kick 1 gives 1. Tendency 2 therefore ends at 16 + 108 + 12 + 4
        // + 1 = 141.
        EXPECT_EQ(body(), static_cast<int>(16 + 108 + 6 * y.tendency + 4 + 1));
        EXPECT_EQ(marks(), y.marks);
    }
    clear();
    composeYoungHorsePortrait(canvas_, kX, kY, 0, 2, 0, 0, 2, 0);
    EXPECT_EQ(background(), 167);
    EXPECT_EQ(marks(), (Marks{{165, 39, 27}}));
}

TEST_F(PortraitsTest, AHorsesPortraitReadsItsRecordAndChoosesItsBackground) {
    // Horse 5 of the main table and horse 2400 of the abroad table, each with a base record.
    for (const std::uint32_t id : {5u, 2400u}) {
        setHorseBaseIndex(id, id == 5 ? 100 : 101);
        setHorseCoatColour(id, 2);
        setHorseBuild(id, 2);
        setHorseFaceMarking(id, 1);
        setHorseLegMarking(id, 3, 1);
        // A stored value of 5 counts as a strong finish: the expected body has the extra 1, and
        // leg 3 shows 317 instead of 316.
        setHorseFinishKick(id, 5);
    }
    // The weight is not set by the test, so its share comes from horseWeightState. The other parts
    // are fixed by the records above: coat 2 gives 36, build 2 gives 12 and the kick 1.
    const int horse5Body = static_cast<int>(168 + 36 + 12 + 2 * horseWeightState(5) + 1);
    struct Case {
        const char* name;
        std::uint32_t horse;
        int flag;
        HorseStatus status;
        int background;
    };
    // Flag 1 gives the first background only to the horse of the main table; the abroad horse gets
    // the second one. Flag 5 lets the status decide: 320 while resting, 323 while training.
    const Case cases[] = {
        {"main table, flag 1", 5, 1, HorseStatus::InTraining, 320},
        {"main table, flag 0", 5, 0, HorseStatus::InTraining, 323},
        {"flag 5 while training", 5, 5, HorseStatus::InTraining, 323},
        {"flag 5 while resting at a farm", 5, 5, HorseStatus::Resting, 320},
        {"abroad, flag 1", 2400, 1, HorseStatus::InTraining, 323},
        {"abroad, flag 5", 2400, 5, HorseStatus::InTraining, 323},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setHorseStatus(5, c.status);
        clear();
        EXPECT_EQ(drawHorsePortrait(canvas_, kX, kY, c.horse, c.flag), 1);
        EXPECT_EQ(background(), c.background);
        if (c.horse == 5) {
            EXPECT_EQ(body(), horse5Body);
        }
        EXPECT_EQ(marks(), (Marks{{318, 23, 22}, {317, 164, 120}}));
    }
    clear();
    // A missing horse is reported by the return value 0, and the canvas keeps its paper colour.
    EXPECT_EQ(drawHorsePortrait(canvas_, kX, kY, kNoHorse, 1), 0);
    EXPECT_EQ(background(), -1);
}

TEST_F(PortraitsTest, StallionsMaresAndPoniesUseTheirOwnAttributes) {
    setSireBaseHorse(3, 200);
    setBaseHorseCoatColour(200, 0);
    setSireBuild(3, 1);
    setSireBodySize(3, 3);
    clear();
    drawStallionPortrait(canvas_, kX, kY, 3);
    EXPECT_EQ(background(), 321) << "a white stallion, always the first background";
    // Size class and kick come from the same getters for any stored value, so this checks how the
    // key is put together and not how a size is classified. The 6 is the share of build 1, and
    // coat 0 adds nothing.
    EXPECT_EQ(body(), static_cast<int>(168 + 6 + 2 * sireBodySizeClass(3) + (hasSireHighFinishKick(3) ? 1 : 0)));

    setMareBaseIndex(4, 201);
    setBaseHorseCoatColour(201, 3);
    setMareBuild(4, 2);
    setMareBodySize(4, 0);
    setMarePregnancy(4, 0);
    clear();
    drawMarePortrait(canvas_, kX, kY, 4);
    EXPECT_EQ(background(), 320);
    EXPECT_EQ(body(), static_cast<int>(168 + 54 + 6 + 2 * mareBodySizeClass(4) + (hasMareHighFinishKick(4) ? 1 : 0)))
        << "a mare is drawn with build 1 whatever hers";
    setMarePregnancy(4, 1);
    clear();
    drawMarePortrait(canvas_, kX, kY, 4);
    EXPECT_EQ(body(), 326 + 3) << "a pregnant mare ignores build and weight";

    setPonyBaseIndex(6, 202);
    setBaseHorseCoatColour(202, 1);
    // The age picks the set of layers: at 1 the pony is drawn as a foal, with its coat as the body
    // key, and at 2 as a young horse, with a body from 16 upwards.
    setBaseHorseAge(202, 1);
    clear();
    drawPonyPortrait(canvas_, kX, kY, 6);
    EXPECT_EQ(background(), 14);
    EXPECT_EQ(body(), 1);
    setBaseHorseAge(202, 2);
    clear();
    drawPonyPortrait(canvas_, kX, kY, 6);
    EXPECT_EQ(background(), 166);
    EXPECT_EQ(body(), static_cast<int>(16 + 18 + 6 * ponyDistanceTendency(6) + 2 * ponyBodySizeClass(6) +
                                       (hasPonyHighFinishKick(6) ? 1 : 0)));

    // One clear serves all four calls, since a portrait drawn by any one of them would leave its
    // background at offset 3.
    clear();
    drawStallionPortrait(canvas_, kX, kY, kSireCount);
    drawMarePortrait(canvas_, kX, kY, 0xFFFF);
    drawPonyPortrait(canvas_, kX, kY, kPonyCount);
    drawMemorialPortrait(canvas_, kX, kY, 31);
    EXPECT_EQ(background(), -1) << "invalid ids draw nothing";
    EXPECT_TRUE(marks().empty());
}

}  // namespace
