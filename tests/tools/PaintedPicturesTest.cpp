// The kit's painted pictures: the title and the farewell fill the screen, the dialogue frame
// keeps the paper the text is printed on and its corners clear, and every face is a figure
// with nothing round it; a secretary's four portraits show the same woman, in one suit in her
// face, her spring and autumn portrait and her introduction, and the people lists decide who
// wears a face.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/GlobalBlocks.h"
#include "engine/GroupPictureFile.h"
#include "engine/Surface.h"
#include "engine/TextCanvas.h"
#include "platform/Files.h"
#include "stable/rules/WorkoutColours.h"
#include "stable/rules/WorkoutPictures.h"
#include "tests/support/TempFolder.h"
#include "tools/kit/PictureWriters.h"
#include "tools/kit/PortraitArt.h"
#include "tools/kit/ProfilePictures.h"
#include "tools/kit/RecordsPictures.h"
#include "tools/kit/TitleArt.h"
#include "tools/kit/VectorArt.h"
#include "tools/kit/WorkoutArt.h"

namespace {

std::uint16_t paintedPixel(const kit::KitPicture& p, int x, int y) {
    return p.pixels[static_cast<std::size_t>(y * p.width + x)];
}

std::size_t distinctColours(const kit::KitPicture& p) {
    return std::set<std::uint16_t>(p.pixels.begin(), p.pixels.end()).size();
}

TEST(PaintedPictures, TheTitleAndTheFarewellArePaintedOverTheWholeScreen) {
    for (const kit::KitPicture& p : {kit::titlePicture(), kit::farewellPicture()}) {
        ASSERT_EQ(p.width, 800);
        ASSERT_EQ(p.height, 512);
        // Drawn in copy mode: a 0 would show as black, never as what lies below.
        for (std::uint16_t v : p.pixels) ASSERT_NE(v, 0);
        EXPECT_GT(distinctColours(p), 300u) << "a painting, not a flat placeholder";
    }
}

TEST(PaintedPictures, TheDialogueFrameKeepsThePaperAndItsCornersClear) {
    const kit::KitPicture p = kit::dialogueWindowPicture();
    ASSERT_EQ(p.width, 560);
    ASSERT_EQ(p.height, 112);
    for (int y = 16; y < 96; ++y)
        for (int x = 16; x < 544; ++x) ASSERT_EQ(paintedPixel(p, x, y), 0x73BE) << x << "," << y;
    for (auto [x, y] : {std::pair{0, 0}, std::pair{559, 0}, std::pair{0, 111}, std::pair{559, 111}})
        EXPECT_EQ(paintedPixel(p, x, y), 0);
    EXPECT_NE(paintedPixel(p, 280, 4), 0) << "the frame itself is opaque";
    EXPECT_NE(paintedPixel(p, 4, 56), 0);
}

// Every face of the kit's FACEGRP.QVL as the game reads it (drawing the 408 faces again here
// would take minutes under the sanitizers).
TEST(PaintedPictures, EveryFaceIsAFigureWithNothingRoundIt) {
    const std::string saved = plat::programFolder();
    plat::setProgramFolder(QV_PROGRAM_DIR);
    std::vector<std::uint8_t> work(qv::kPackMemSize);
    qv::GroupPictureFileOf<qv::FaceKey> file;
    file.openGroupFile("FACEGRP.QVL", work.data(), work.size());
    plat::setProgramFolder(saved);
    ASSERT_GT(file.indexRecordCount(), 0) << "the kit has not written FACEGRP.QVL into " QV_PROGRAM_DIR;
    qv::Surface surface;
    surface.setSurfaceSize(240, 240);
    surface.createSurfaceBitmap();
    qv::TextCanvas canvas;
    canvas.attachCanvasToSurface(surface);
    const auto pixel = [&](int x, int y) { return *surface.surfacePixelAddress(x, y); };
    for (int key = 0; key < kit::kFaceCount; ++key) {
        std::int32_t w = 0, h = 0;
        file.groupPictureSize(qv::FaceKey::fromData(key), w, h);
        ASSERT_EQ(w, 240) << key;
        ASSERT_EQ(h, 240) << key;
        file.drawGroupPicture(qv::FaceKey::fromData(key), 0, 0, qv::kRasterCopy, canvas);
        EXPECT_EQ(pixel(0, 0), 0) << key;
        EXPECT_EQ(pixel(239, 0), 0) << key;
        EXPECT_EQ(pixel(120, 2), 0) << key << ": room above the head";
        EXPECT_NE(pixel(120, 104), 0) << key << ": the face";
        EXPECT_NE(pixel(120, 238), 0) << key << ": the shoulders reach the panel's foot";
    }
    const kit::FaceCast none;
    EXPECT_EQ(kit::facePicture(82, none).pixels, kit::facePicture(82, none).pixels) << "the same face on every build";
    EXPECT_NE(kit::facePicture(82, none).pixels, kit::facePicture(83, none).pixels);
}

// The records window prints white times and names, light blue heads and the holders in yellow,
// orange and grey-blue over this board: under every line it prints the board stays dark, so
// that each of them reads.
TEST(PaintedPictures, TheRecordsBoardIsDarkUnderEveryLineTheWindowPrints) {
    const kit::KitPicture p = kit::recordsBoardPicture();
    ASSERT_EQ(p.width, 800);
    ASSERT_EQ(p.height, 512);
    for (std::uint16_t v : p.pixels) ASSERT_NE(v, 0);
    EXPECT_GT(distinctColours(p), 300u);
    struct Area {
        int x, y, w, h;
    };
    std::vector<Area> lines = {{272, 16, 168, 17}, {64, 48, 232, 17}, {416, 48, 232, 17}};
    for (int c = 0; c < 13; ++c) lines.push_back({32, 80 + 32 * c, 320, 17});
    for (int row : {80, 112, 144, 208, 240, 272, 304, 336, 368, 400, 432, 464}) lines.push_back({384, row, 320, 17});
    for (const Area& a : lines) {
        for (int y = a.y; y < a.y + a.h; ++y) {
            for (int x = a.x; x < a.x + a.w; ++x) {
                const std::uint16_t v = paintedPixel(p, x, y);
                const int brightest = std::max({(v >> 10) & 31, (v >> 5) & 31, v & 31});
                ASSERT_LT(brightest, 16) << x << "," << y;
            }
        }
    }
}

// A world whose people lists give out a few faces.
kit::WorldInputs castFixture() {
    kit::WorldInputs world;
    world.secretaries.push_back({.index = 0, .portraits = 364});
    world.friends.push_back({.index = 1, .sex = 1, .face = 361});
    world.trainers.push_back({.id = 80, .region = 2, .face = 250});
    world.jockeys.push_back({.slot = 3, .face = 82});
    world.jockeys.push_back({.slot = 4, .face = 1023});
    world.jockeys.push_back({.slot = 5, .sex = 1, .face = 361});
    return world;
}

TEST(FaceCast, ThePeopleListsSayWhoWearsAFace) {
    const kit::FaceCast cast = kit::faceCastOf(castFixture());
    for (int key = 364; key < 368; ++key) {
        const kit::FaceTraits t = kit::faceTraits(key, cast);
        EXPECT_EQ(t.role, kit::FaceRole::Secretary);
        EXPECT_EQ(t.sex, 1);
        EXPECT_EQ(t.person, 364);
        EXPECT_EQ(t.season, key - 364);
    }
    EXPECT_EQ(kit::faceTraits(361, cast).role, kit::FaceRole::Friend) << "the first list to name a face keeps it";
    EXPECT_TRUE(kit::faceTraits(250, cast).abroad);
    EXPECT_EQ(kit::faceTraits(82, cast).role, kit::FaceRole::Jockey);
    EXPECT_EQ(cast.count(1023), 0u) << "no face";

    // The same woman in the clothes of each season: everything above the collar agrees; her
    // plain face and her spring and autumn portrait (the first and the third) are one outfit,
    // summer and winter each another.
    const kit::KitPicture spring = kit::facePicture(364, cast);
    for (int key = 365; key < 368; ++key) {
        const kit::KitPicture other = kit::facePicture(key, cast);
        for (int y = 30; y < 150; ++y)
            for (int x = 60; x < 180; ++x)
                ASSERT_EQ(paintedPixel(other, x, y), paintedPixel(spring, x, y)) << key << " at " << x << "," << y;
        if (key == 366) {
            EXPECT_EQ(other.pixels, spring.pixels) << key << ": the suit she wears in the office";
        } else {
            EXPECT_NE(other.pixels, spring.pixels) << key << ": the clothes of the season";
        }
    }
}

TEST(SecretaryPictures, EachSecretaryWearsOneSuitInHerFacesAndHerIntroduction) {
    const std::string data = std::string(QV_SOURCE_DIR) + "/data";
    kit::WorldInputs world;
    std::string error;
    ASSERT_TRUE(kit::readWorldInputs(data, world, error)) << error;
    const kit::FaceCast cast = kit::faceCastOf(world);
    std::map<int, kit::KitPicture> drawn;
    ASSERT_TRUE(kit::addProfilePictures(data, drawn, error)) << error;
    struct Case {
        int picture;  // her introduction picture
        int face;     // her plain face (secretaryFace)
        int spring;   // her spring and autumn portrait
    };
    const int base0 = kit::faceTraits(364, cast).person, base1 = kit::faceTraits(368, cast).person;
    ASSERT_EQ(base0, 364);
    ASSERT_EQ(base1, 368);
    std::vector<std::uint16_t> suits;
    for (const Case& c : {Case{686, base0, base0 + 2}, Case{685, base1 + 2, base1}}) {
        const kit::KitPicture face = kit::facePicture(c.face, cast);
        EXPECT_EQ(face.pixels, kit::facePicture(c.spring, cast).pixels) << c.picture;
        // The introduction shows her face's figure at the foot of the card, cut by its heading.
        ASSERT_EQ(drawn.count(c.picture), 1u);
        const kit::KitPicture& card = drawn[c.picture];
        ASSERT_EQ(card.width, 384);
        ASSERT_EQ(card.height, 320);
        const int left = (384 - 240) / 2, top = 320 - 6 - 240;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 240; ++x) {
                if (paintedPixel(face, x, y) == 0 || top + y < 42) continue;
                ASSERT_EQ(paintedPixel(card, left + x, top + y), paintedPixel(face, x, y))
                    << c.picture << " at " << x << "," << y;
            }
        }
        suits.push_back(paintedPixel(face, 60, 225));
    }
    EXPECT_NE(suits[0], suits[1]) << "each secretary has a suit of her own";
}

// The faces take their wearers from the same strict reading of the people lists as the world:
// a damaged or missing list stops the faces too, naming the file, the line and the column.
TEST(FaceCast, ADamagedOrMissingPeopleListStopsTheFaces) {
    const qvtest::TempFolder root("facecast");
    const std::filesystem::path source = std::filesystem::path(QV_SOURCE_DIR) / "data";
    for (const char* folder : {"names", "world", "pictures"}) {
        std::filesystem::copy(source / folder, root / folder, std::filesystem::copy_options::recursive);
    }
    const std::filesystem::path owners = root / "world" / "owners.tsv";
    std::ifstream in(owners);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::size_t lastTab = text.rfind('\t', text.size() - 2);
    ASSERT_NE(lastTab, std::string::npos);
    text.replace(lastTab + 1, text.size() - 2 - lastTab, "face");  // the last owner's face
    std::ofstream(owners) << text;
    const std::size_t lastLine = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));

    std::vector<kit::GroupPicture> pictures;
    std::string error;
    EXPECT_FALSE(kit::buildFaceGroup(root.path().string(), pictures, error));
    EXPECT_NE(error.find("owners.tsv:" + std::to_string(lastLine) + ": column 'face': 'face'"), std::string::npos)
        << error;

    std::filesystem::remove(owners);
    error.clear();
    EXPECT_FALSE(kit::buildFaceGroup(root.path().string(), pictures, error));
    EXPECT_NE(error.find("owners.tsv: cannot be read"), std::string::npos) << error;
}

// The workout's white markings lie on the runner: each marking shows in some frame, only white
// and only where the plain runner is, and the star is the forehead's end of the blaze.
TEST(PaintedPictures, TheWorkoutMarkingsAreWhiteOnTheRunnerAndTheStarLiesInTheBlaze) {
    const std::vector<std::uint8_t> markings = kit::workoutMarkingFrames();
    ASSERT_EQ(markings.size(), qv::kWorkoutMarkingBytes);
    const std::vector<std::uint8_t> bay = kit::workoutBodyFrames(2);
    const auto& colours = qv::workoutColourTable();
    std::size_t counts[qv::kWorkoutMarkingSets] = {};
    for (std::size_t set = 0; set < qv::kWorkoutMarkingSets; ++set) {
        for (std::size_t i = 0; i < qv::kWorkoutBodyBytes; ++i) {
            const std::uint8_t p = markings[set * qv::kWorkoutBodyBytes + i];
            if (p == 0) continue;
            ++counts[set];
            const std::uint16_t c = colours[p];
            EXPECT_GE(std::min({c >> 10 & 31, c >> 5 & 31, c & 31}), 15) << "set " << set << " pixel " << i;
            EXPECT_NE(bay[i], 0) << "set " << set << ": a marking off the runner at " << i;
            if (set == qv::kWorkoutStarSet) {
                EXPECT_EQ(markings[qv::kWorkoutBlazeSet * qv::kWorkoutBodyBytes + i], p)
                    << "the star outside the blaze";
            }
        }
        EXPECT_GT(counts[set], 0u) << "set " << set << " shows nowhere";
    }
    EXPECT_LT(counts[qv::kWorkoutStarSet], counts[qv::kWorkoutBlazeSet]);
}

}  // namespace
