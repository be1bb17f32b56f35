#include "ui/Portraits.h"

#include <algorithm>

#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/Surface.h"

namespace qv {
namespace {

struct Offset {
    int x, y;
};

// Where the markings of a body lie: face marking 1 and 2, then legs 0-3.
struct MarkOffsets {
    Offset face[2];
    Offset leg[4];
};

// Racehorses by build (rows) and finish kick (the two columns): the hind legs shift with a
// strong finish.
constexpr MarkOffsets kRacehorseMarks[3][2] = {
    {{{{32, 26}, {40, 26}}, {{91, 120}, {80, 120}, {144, 121}, {160, 121}}},
     {{{32, 26}, {40, 26}}, {{91, 120}, {80, 120}, {142, 121}, {158, 121}}}},
    {{{{28, 28}, {36, 28}}, {{91, 120}, {80, 120}, {148, 120}, {164, 120}}},
     {{{28, 28}, {36, 28}}, {{91, 120}, {80, 120}, {146, 120}, {162, 120}}}},
    {{{{23, 22}, {31, 22}}, {{88, 120}, {77, 120}, {150, 120}, {166, 120}}},
     {{{23, 22}, {31, 22}}, {{88, 120}, {77, 120}, {148, 120}, {164, 120}}}},
};
constexpr MarkOffsets kPregnantMareMarks = {{{28, 28}, {36, 28}}, {{91, 120}, {80, 120}, {148, 120}, {164, 120}}};
constexpr MarkOffsets kFoalMarks = {{{36, 38}, {44, 40}}, {{96, 120}, {84, 120}, {136, 120}, {152, 120}}};
// Young horses by distance tendency.
constexpr MarkOffsets kYoungHorseMarks[3] = {
    {{{36, 28}, {44, 28}}, {{92, 120}, {80, 120}, {147, 120}, {163, 120}}},
    {{{32, 28}, {40, 28}}, {{92, 120}, {80, 120}, {152, 120}, {168, 120}}},
    {{{31, 29}, {39, 27}}, {{92, 120}, {80, 120}, {158, 120}, {174, 120}}},
};

void layer(TextCanvas& canvas, GroupPictureKey key, int x, int y, int mode) {
    horseGroup.drawGroupPicture(key, x, y, mode, canvas);
}

// The face marking (1 or 2) and the marked legs over a body, each layer transparent.
void drawMarkings(TextCanvas& canvas, int x, int y, const MarkOffsets& marks, GroupPictureKey faceBase,
                  const GroupPictureKey legKeys[4], std::uint32_t faceMarking, std::uint32_t legFlags) {
    if (faceMarking == 1 || faceMarking == 2) {
        const Offset o = marks.face[faceMarking - 1];
        layer(canvas, faceBase + faceMarking, x + o.x, y + o.y, kRasterTransparent);
    }
    for (int leg = 0; leg < 4; ++leg) {
        if ((legFlags & legFlag(leg)) == 0) continue;
        const Offset o = marks.leg[leg];
        layer(canvas, legKeys[leg], x + o.x, y + o.y, kRasterTransparent);
    }
}

std::uint32_t clampIndex(std::uint32_t v, std::uint32_t last) { return std::min(v, last); }

}  // namespace

void drawFace(TextCanvas& canvas, int x, int y, std::int32_t face) {
    drawCachedPicture(facePictureCache, face, x, y, kRasterTransparent, canvas);
}

void composePortrait(TextCanvas& canvas, int x, int y, std::uint32_t coat, std::uint32_t build, std::uint32_t weight,
                     std::uint32_t kick, std::uint32_t faceMarking, std::uint32_t legFlags, int backgroundFlag) {
    const GroupPictureKey background = 320 + (coat == 0 ? 1 : 0) + (backgroundFlag == 0 ? 3 : 0);
    layer(canvas, background, x, y, kRasterCopy);
    layer(canvas, 168 + 18 * coat + 6 * build + 2 * weight + kick, x, y, kRasterTransparent);
    const std::uint32_t strong = kick != 0 ? 1 : 0;
    const GroupPictureKey legs[4] = {312, 313, 314 + strong, 316 + strong};
    drawMarkings(canvas, x, y, kRacehorseMarks[clampIndex(build, 2)][strong], 317, legs, faceMarking, legFlags);
}

void composePregnantMarePortrait(TextCanvas& canvas, int x, int y, std::uint32_t coat, std::uint32_t faceMarking,
                                 std::uint32_t legFlags) {
    layer(canvas, 320 + (coat == 0 ? 1 : 0), x, y, kRasterCopy);
    layer(canvas, 326 + coat, x, y, kRasterTransparent);
    const GroupPictureKey legs[4] = {312, 313, 314, 316};
    drawMarkings(canvas, x, y, kPregnantMareMarks, 317, legs, faceMarking, legFlags);
}

void composeFoalPortrait(TextCanvas& canvas, int x, int y, std::uint32_t coat, std::uint32_t faceMarking,
                         std::uint32_t legFlags) {
    layer(canvas, 14 + (coat == 0 ? 1 : 0), x, y, kRasterCopy);
    layer(canvas, coat, x, y, kRasterTransparent);
    const GroupPictureKey legs[4] = {8, 9, 10, 11};
    drawMarkings(canvas, x, y, kFoalMarks, 11, legs, faceMarking, legFlags);
}

void composeYoungHorsePortrait(TextCanvas& canvas, int x, int y, std::uint32_t coat, std::uint32_t tendency,
                               std::uint32_t sizeClass, std::uint32_t kick, std::uint32_t faceMarking,
                               std::uint32_t legFlags) {
    layer(canvas, 166 + (coat == 0 ? 1 : 0), x, y, kRasterCopy);
    layer(canvas, 16 + 18 * coat + 6 * tendency + 2 * sizeClass + kick, x, y, kRasterTransparent);
    const GroupPictureKey legs[4] = {160, 161, 162, 163};
    drawMarkings(canvas, x, y, kYoungHorseMarks[clampIndex(tendency, 2)], 163, legs, faceMarking, legFlags);
}

}  // namespace qv
