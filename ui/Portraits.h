// The speaker's face and the horse portraits. A portrait is composed from layers of
// HORSEGRP.QVL at one (x, y): a background, the body chosen by coat and build, then the white
// face and leg markings at offsets that fit the body. Four kinds of portrait: a racehorse
// (also stallions, mares and memorial horses), a pregnant mare, a foal of this year and a
// young horse.
#pragma once

#include <cstdint>

#include "engine/TextCanvas.h"

namespace qv {

// The leg-marking flags of a portrait: bit i for leg i.
constexpr std::uint32_t legFlag(int leg) { return 1u << leg; }

// The face picture of the face cache at (x, y), transparent.
void drawFace(TextCanvas& canvas, int x, int y, std::int32_t face);

// The racehorse portrait from explicit attributes (coat 0-7, build 0-2, weight state 0-2,
// high finish kick 0-1, face marking 0-2). With a background flag of 0 the second background
// is used.
void composePortrait(TextCanvas& canvas, int x, int y, std::uint32_t coat, std::uint32_t build,
                     std::uint32_t weight, std::uint32_t kick, std::uint32_t faceMarking, std::uint32_t legFlags,
                     int backgroundFlag);
// The other three kinds from explicit attributes.
void composePregnantMarePortrait(TextCanvas& canvas, int x, int y, std::uint32_t coat, std::uint32_t faceMarking,
                                 std::uint32_t legFlags);
void composeFoalPortrait(TextCanvas& canvas, int x, int y, std::uint32_t coat, std::uint32_t faceMarking,
                         std::uint32_t legFlags);
void composeYoungHorsePortrait(TextCanvas& canvas, int x, int y, std::uint32_t coat, std::uint32_t tendency,
                               std::uint32_t sizeClass, std::uint32_t kick, std::uint32_t faceMarking,
                               std::uint32_t legFlags);

// A horse's portrait; 0 (nothing drawn) for an invalid horse id. A horse outside the main
// table always gets the second background; a flag of 5 means the first background while the
// horse rests at a farm.
int drawHorsePortrait(TextCanvas& canvas, int x, int y, std::uint32_t horse, int backgroundFlag);
// Nothing for an invalid id.
void drawStallionPortrait(TextCanvas& canvas, int x, int y, std::uint32_t stallion);
void drawMarePortrait(TextCanvas& canvas, int x, int y, std::uint32_t mare);
void drawPonyPortrait(TextCanvas& canvas, int x, int y, std::uint32_t pony);
void drawMemorialPortrait(TextCanvas& canvas, int x, int y, std::uint32_t memorial);

}  // namespace qv
