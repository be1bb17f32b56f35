/*
 * Builds horse portraits by stacking pictures on a canvas: an opaque background, a transparent
 * body, then the face and leg markings. Each composer works out its picture keys by adding the
 * horse's traits to a base key, chooses the table of marking positions for that body, and leaves
 * the last layers to drawMarkings. The order matters, since the background overwrites what was
 * there and the markings must lie over the body. Faces come from a separate picture cache.
 */
#include "ui/Portraits.h"

#include <algorithm>

#include "PictureIds.h"
#include "engine/GroupPictureFile.h"
#include "engine/PictureCache.h"
#include "engine/Surface.h"

namespace qv {
namespace {

// Pixels from the portrait's top left corner.
struct Offset {
    int x, y;
};

// Where the markings of a body lie: face marking 1 and 2, then legs 0-3.
struct MarkOffsets {
    // Indexed by the face marking less 1, as marking 0 has no picture.
    Offset face[2];
    // In the same order as the leg keys and the leg flags given to drawMarkings.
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
// The same places as the middle racehorse build without a strong finish.
constexpr MarkOffsets kPregnantMareMarks = {{{28, 28}, {36, 28}}, {{91, 120}, {80, 120}, {148, 120}, {164, 120}}};
constexpr MarkOffsets kFoalMarks = {{{36, 38}, {44, 40}}, {{96, 120}, {84, 120}, {136, 120}, {152, 120}}};
// Young horses by distance tendency.
constexpr MarkOffsets kYoungHorseMarks[3] = {
    {{{36, 28}, {44, 28}}, {{92, 120}, {80, 120}, {147, 120}, {163, 120}}},
    {{{32, 28}, {40, 28}}, {{92, 120}, {80, 120}, {152, 120}, {168, 120}}},
    {{{31, 29}, {39, 27}}, {{92, 120}, {80, 120}, {158, 120}, {174, 120}}},
};

void layer(TextCanvas& canvas, HorseGroupKey key, int x, int y, int mode) {
    horseGroup.drawGroupPicture(key, x, y, mode, canvas);
}

// The face marking (1 or 2, from the kind's first face marking) and the marked legs over a body,
// each layer transparent.
void drawMarkings(TextCanvas& canvas, int x, int y, const MarkOffsets& marks, HorseGroupKey firstFace,
                  const HorseGroupKey legKeys[4], std::uint32_t faceMarking, std::uint32_t legFlags) {
    // Any other value, 0 included, draws no face marking.
    if (faceMarking == 1 || faceMarking == 2) {
        const Offset o = marks.face[faceMarking - 1];
        // Marking 1 uses firstFace itself and marking 2 the key after it.
        layer(canvas, firstFace + faceMarking - 1, x + o.x, y + o.y, kRasterTransparent);
    }
    for (int leg = 0; leg < 4; ++leg) {
        // Each leg has its own flag, so any combination of legs can be marked.
        if ((legFlags & legFlag(leg)) == 0) continue;
        const Offset o = marks.leg[leg];
        layer(canvas, legKeys[leg], x + o.x, y + o.y, kRasterTransparent);
    }
}

// Keeps a trait inside a position table: 5 with a last index of 2 gives 2. The values are
// unsigned, so no lower bound is needed.
std::uint32_t clampIndex(std::uint32_t v, std::uint32_t last) { return std::min(v, last); }

}  // namespace

void drawFace(TextCanvas& canvas, int x, int y, FaceKey face) {
    drawCacheEntry(facePictureCache, face, x, y, kRasterTransparent, canvas);
}

void composePortrait(TextCanvas& canvas, int x, int y, std::uint32_t coat, std::uint32_t build, std::uint32_t weight,
                     std::uint32_t kick, std::uint32_t faceMarking, std::uint32_t legFlags, int backgroundFlag) {
    const HorseGroupKey backgrounds =
        backgroundFlag == 0 ? pic::horsegrp::HorseSecondBackgrounds : pic::horsegrp::HorseBackgrounds;
    // Backgrounds come in pairs: coat 0 takes the second picture and every other coat the first.
    layer(canvas, backgrounds + (coat == 0 ? 1 : 0), x, y, kRasterCopy);
    // Each coat has 18 bodies: 3 builds of 3 weights with 2 kicks each. Coat 1, build 2, weight 1
    // and kick 1 give 18 + 12 + 2 + 1 = 33. A weight of 3 would land on the next build's pictures,
    // so the traits must stay in range.
    layer(canvas, pic::horsegrp::HorseBodies + 18 * coat + 6 * build + 2 * weight + kick, x, y, kRasterTransparent);
    // The fore legs, then the hind legs, each hind leg a pair: its marking, then the marking of a
    // strong finish.
    const std::uint32_t strong = kick != 0 ? 1 : 0;
    constexpr HorseGroupKey kLegs = pic::horsegrp::HorseLegMarkings;
    // A strong finish moves the hind legs from keys +2 and +4 to +3 and +5.
    const HorseGroupKey legs[4] = {kLegs, kLegs + 1, kLegs + 2 + strong, kLegs + 4 + strong};
    // The same flag picks the column of positions, so picture and place change together: for build
    // 0, leg 2 moves from x 144 to 142.
    drawMarkings(canvas, x, y, kRacehorseMarks[clampIndex(build, 2)][strong], pic::horsegrp::HorseFaceMarkings, legs,
                 faceMarking, legFlags);
}

void composePregnantMarePortrait(TextCanvas& canvas, int x, int y, std::uint32_t coat, std::uint32_t faceMarking,
                                 std::uint32_t legFlags) {
    layer(canvas, pic::horsegrp::HorseBackgrounds + (coat == 0 ? 1 : 0), x, y, kRasterCopy);
    // One body for each coat, with no build, weight or kick in the key.
    layer(canvas, pic::horsegrp::PregnantMareBodies + coat, x, y, kRasterTransparent);
    constexpr HorseGroupKey kLegs = pic::horsegrp::HorseLegMarkings;
    // Shares the racehorse leg pictures but always takes the first of each hind pair, skipping +3
    // and +5.
    const HorseGroupKey legs[4] = {kLegs, kLegs + 1, kLegs + 2, kLegs + 4};
    drawMarkings(canvas, x, y, kPregnantMareMarks, pic::horsegrp::HorseFaceMarkings, legs, faceMarking, legFlags);
}

void composeFoalPortrait(TextCanvas& canvas, int x, int y, std::uint32_t coat, std::uint32_t faceMarking,
                         std::uint32_t legFlags) {
    layer(canvas, pic::horsegrp::FoalBackgrounds + (coat == 0 ? 1 : 0), x, y, kRasterCopy);
    layer(canvas, pic::horsegrp::FoalBodies + coat, x, y, kRasterTransparent);
    constexpr HorseGroupKey kLegs = pic::horsegrp::FoalLegMarkings;
    // The foal's hind legs have no second picture for a strong finish, so the four keys are
    // consecutive.
    const HorseGroupKey legs[4] = {kLegs, kLegs + 1, kLegs + 2, kLegs + 3};
    drawMarkings(canvas, x, y, kFoalMarks, pic::horsegrp::FoalFaceMarkings, legs, faceMarking, legFlags);
}

void composeYoungHorsePortrait(TextCanvas& canvas, int x, int y, std::uint32_t coat, std::uint32_t tendency,
                               std::uint32_t sizeClass, std::uint32_t kick, std::uint32_t faceMarking,
                               std::uint32_t legFlags) {
    layer(canvas, pic::horsegrp::YoungHorseBackgrounds + (coat == 0 ? 1 : 0), x, y, kRasterCopy);
    // Laid out like the racehorse bodies, with tendency and size class in place of build and
    // weight: coat 2, tendency 1, size class 0 and kick 1 give 36 + 6 + 0 + 1 = 43.
    layer(canvas, pic::horsegrp::YoungHorseBodies + 18 * coat + 6 * tendency + 2 * sizeClass + kick, x, y,
          kRasterTransparent);
    constexpr HorseGroupKey kLegs = pic::horsegrp::YoungHorseLegMarkings;
    const HorseGroupKey legs[4] = {kLegs, kLegs + 1, kLegs + 2, kLegs + 3};
    // Here the kick changes only the body picture; the marking positions depend on the tendency
    // alone.
    drawMarkings(canvas, x, y, kYoungHorseMarks[clampIndex(tendency, 2)], pic::horsegrp::YoungHorseFaceMarkings, legs,
                 faceMarking, legFlags);
}

}  // namespace qv
