// The speaker's face and the horse portraits. A portrait is composed from layers of
// HORSEGRP.QVL at one (x, y): a background, the body chosen by coat and build, then the white
// face and leg markings at offsets that fit the body. Four kinds of portrait: a racehorse
// (also stallions, mares and memorial horses), a pregnant mare, a foal of this year and a
// young horse. The portraits of the world's horses from their records are in
// ui/views/HorsePortraits.h.
#pragma once

#include <cstdint>

#include "engine/NumberedId.h"
#include "engine/TextCanvas.h"

namespace qv {

// The leg-marking flags of a portrait: bit i for leg i.
constexpr std::uint32_t legFlag(int leg) { return 1u << leg; }

// The face picture of the face cache at (x, y), transparent.
void drawFace(TextCanvas& canvas, int x, int y, FaceKey face);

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

}  // namespace qv
