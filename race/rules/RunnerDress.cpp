/*
 * Unpacks and packs the dress table, gathers one runner's dress from the runner table, and stamps
 * that dress onto the runner's frames. A sheet carries no offsets of its own: where a piece begins
 * is the sum of the sizes before it, worked out from the set's rectangles and the frame count.
 * Both must therefore be the ones the sheet was laid out with, or the pieces read the wrong
 * pixels. Nothing is kept between calls.
 */
#include "race/rules/RunnerDress.h"

#include "race/rules/RunnerTable.h"
#include "race/rules/SpriteCanvas.h"
#include "world/Owners.h"

namespace qv {

namespace {

std::int16_t readInt16(const std::uint8_t* p) {
    // The cast through 16 unsigned bits restores the sign: bytes FE FF give 0xFFFE, which is -2.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

void writeInt16(std::int16_t v, std::uint8_t* p) {
    const auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<std::uint8_t>(u & 0xFF);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}

std::uint32_t pieceBytes(const DressPlace& p, std::int32_t count) {
    // An absent piece takes no room in the sheet, and a negative size never reaches the unsigned
    // product, where it would turn huge.
    if (p.w <= 0 || p.h <= 0 || count <= 0) return 0;
    return static_cast<std::uint32_t>(p.w) * static_cast<std::uint32_t>(p.h) * static_cast<std::uint32_t>(count);
}

// Racing colour of gear variant 1-8: white, black, red, blue, yellow, green, pink, brown.
std::uint32_t gearColour(std::uint32_t variant) { return variant - 1; }

}  // namespace

bool readDressTable(const std::uint8_t* bytes, std::uint32_t size, DressTable& table) {
    if (bytes == nullptr || size < kDressTableBytes) return false;
    for (int s = 0; s < kDressSets; ++s) {
        for (int p = 0; p < kDressPieces; ++p) {
            // Eight bytes a rectangle: set 2, piece 5 begins at (2 * 35 + 5) * 8 = 600.
            const std::uint8_t* at = bytes + (s * kDressPieces + p) * 8;
            table.places[s][p] = {readInt16(at), readInt16(at + 2), readInt16(at + 4), readInt16(at + 6)};
        }
    }
    return true;
}

// No size is passed, so the caller's buffer must hold kDressTableBytes.
void writeDressTable(const DressTable& table, std::uint8_t* bytes) {
    for (int s = 0; s < kDressSets; ++s) {
        for (int p = 0; p < kDressPieces; ++p) {
            std::uint8_t* at = bytes + (s * kDressPieces + p) * 8;
            const DressPlace& d = table.places[s][p];
            writeInt16(d.x, at);
            writeInt16(d.y, at + 2);
            writeInt16(d.w, at + 4);
            writeInt16(d.h, at + 6);
        }
    }
}

std::uint32_t dressSheetBytes(const DressPlace* places, std::int32_t count) {
    return dressPieceOffset(places, kDressPieces, count);
}

// With 5 frames, a first piece of 10 x 4 takes 200 bytes, so piece 1 begins at 200. A piece number
// past the last gives the whole sheet's size.
std::uint32_t dressPieceOffset(const DressPlace* places, int piece, std::int32_t count) {
    std::uint32_t offset = 0;
    for (int p = 0; p < piece && p < kDressPieces; ++p) offset += pieceBytes(places[p], count);
    return offset;
}

RunnerDress runnerDressOf(std::uint32_t i) {
    RunnerDress d;
    for (std::uint32_t k = 0; k < 4; ++k) d.gear[k] = runnerGear(i, k + 1) <= 8 ? runnerGear(i, k + 1) : 0;
    // The noseband has no variants: it is worn white.
    d.gear[4] = runnerGear(i, 5) != 0 ? 1 : 0;
    d.face = runnerFaceMarking(i) <= 2 ? runnerFaceMarking(i) : 0;
    // Marked legs 0 and 2 give 1 | 4 = 5.
    for (std::uint32_t leg = 0; leg < 4; ++leg) d.legs |= (runnerLegMarking(i, leg) != 0 ? 1u : 0u) << leg;
    const std::uint32_t jacketPicture = runnerPatternPicture(i, 2);
    const std::uint32_t sleevesPicture = runnerPatternPicture(i, 1);
    d.jacket = jacketPicture <= 11 ? pattern2SceneVariant(jacketPicture) : 0;
    d.sleeves = sleevesPicture <= 11 ? pattern1SceneVariant(sleevesPicture) : 0;
    d.jacketColour = runnerColour(i, 4);
    d.sleevesColour = runnerColour(i, 3);
    // Runner 0 wears number 1; a runner past the last drawn number wears none.
    d.number = i < static_cast<std::uint32_t>(kDressNumberCount) ? i + 1 : 0;
    return d;
}

void dressRunnerFrames(std::uint8_t* frames, std::int32_t frameW, std::int32_t frameH, std::int32_t count,
                       const std::uint8_t* sheet, std::uint32_t sheetBytes, const DressPlace* places,
                       const RunnerDress& dress) {
    if (frames == nullptr || sheet == nullptr || places == nullptr) return;
    // kind -1 stamps the piece as drawn, kind 1 paints its placeholder in a racing colour.
    const auto stamp = [&](int piece, int kind, std::uint32_t colour) {
        if (piece < 0 || piece >= kDressPieces) return;
        const DressPlace& p = places[piece];
        const std::uint32_t bytes = pieceBytes(p, count);
        const std::uint32_t offset = dressPieceOffset(places, piece, count);
        // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids a
        // sum that could overflow. With 1000 bytes and an offset of 900, a piece of 200 is left
        // out.
        if (bytes == 0 || offset > sheetBytes || bytes > sheetBytes - offset) return;
        if (p.x < 0 || p.y < 0 || p.x + p.w > frameW || p.y + p.h > frameH) return;
        if (kind < 0) {
            stampSpriteFrames(frameW, frameH, count, frames, p.x, p.y, p.w, p.h, sheet + offset);
        } else {
            stampRecolouredFrames(frameW, frameH, count, frames, p.x, p.y, p.w, p.h, sheet + offset, kind, colour);
        }
    };
    if (dress.face == 1 || dress.face == 2) stamp(kDressFace + static_cast<int>(dress.face) - 1, -1, 0);
    for (int leg = 0; leg < 4; ++leg) {
        if ((dress.legs >> leg & 1) != 0) stamp(kDressLegs + leg, -1, 0);
    }
    // A variant above 4 counts as none, since it would run into the next group: jacket variant 5
    // would be piece 11 + 5 - 1 = 15, the first sleeves pattern.
    const auto variant = [](std::uint32_t v) { return v >= 1 && v <= kDressPatternVariants ? static_cast<int>(v) : 0; };
    if (variant(dress.jacket) != 0) stamp(kDressJacket + variant(dress.jacket) - 1, 1, dress.jacketColour);
    if (variant(dress.sleeves) != 0) stamp(kDressSleeves + variant(dress.sleeves) - 1, 1, dress.sleevesColour);
    if (dress.number >= 1 && dress.number <= static_cast<std::uint32_t>(kDressNumberCount)) {
        stamp(kDressNumbers + static_cast<int>(dress.number) - 1, -1, 0);
    }
    for (int k = 0; k < kDressGearKinds; ++k) {
        // Later kinds are stamped over earlier ones where they overlap. The lower bound also keeps
        // gearColour from wrapping below 0.
        if (dress.gear[k] >= 1 && dress.gear[k] <= 8) stamp(kDressGear + k, 1, gearColour(dress.gear[k]));
    }
}

}  // namespace qv
