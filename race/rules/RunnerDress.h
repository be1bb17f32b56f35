// What a runner wears beyond its coat and the colours of its silks: its race gear, its white
// markings, the patterns of its jacket and sleeves and its number on the saddle cloth. The kit
// draws each of these pieces once per frame set as an overlay sheet (the piece alone, frame by
// frame, in the smallest rectangle that holds it in every frame) and lists the rectangles in
// the dress table; the loaders stamp a runner's pieces onto its own copy of the body frames.
#pragma once

#include <cstdint>

namespace qv {

// The pieces of a sheet, in this order.
inline constexpr int kDressGear = 0;      // gear kinds 1-5: hood, leg wraps, cheek pieces, blinkers, noseband
inline constexpr int kDressFace = 5;      // face markings 1 (star) and 2 (blaze)
inline constexpr int kDressLegs = 7;      // a white sock on leg 0-3
inline constexpr int kDressJacket = 11;   // the jacket's pattern, scene variants 1-4
inline constexpr int kDressSleeves = 15;  // the sleeves' pattern, scene variants 1-4
inline constexpr int kDressNumbers = 19;  // the saddle cloth's number 1-16
inline constexpr int kDressPieces = 35;
inline constexpr int kDressGearKinds = 5;
inline constexpr int kDressPatternVariants = 4;
inline constexpr int kDressNumberCount = 16;

// The frame sets with a sheet: the walk into the gate of each side (10 frames of 128 x 80),
// the side-on gallop facing right and facing left (5 frames of 128 x 80; the home straight and
// the back stretch take the one that faces their way), and the six sizes of the final turn
// of each side (5 frames each).
enum DressSet : int {
    kDressWalkA = 0,
    kDressWalkB = 1,
    kDressRunRight = 2,
    kDressRunLeft = 3,
    kDressTurnA = 4,
    kDressTurnB = kDressTurnA + 6,
    kDressSets = kDressTurnB + 6,
};

// RACEGRP.QVL: the dress table, and the sheets of each set (a turn's six sizes one after
// another in one entry).
inline constexpr int kDressTableEntry = 616;
inline constexpr int kDressWalkSheetA = 5, kDressWalkSheetB = 18;
inline constexpr int kDressRunSheetRight = 117, kDressRunSheetLeft = 127;
inline constexpr int kDressTurnSheetA = 164, kDressTurnSheetB = 153;

// One piece's rectangle in the frame; w or h 0 when the set has no such piece.
struct DressPlace {
    std::int16_t x = 0, y = 0, w = 0, h = 0;
};

struct DressTable {
    DressPlace places[kDressSets][kDressPieces];
};
// Stored as little-endian 16-bit x, y, w, h, set by set, piece by piece.
inline constexpr std::uint32_t kDressTableBytes = kDressSets * kDressPieces * 8;

// The table's bytes; false (the table left as it was) when there are not enough of them.
bool readDressTable(const std::uint8_t* bytes, std::uint32_t size, DressTable& table);
void writeDressTable(const DressTable& table, std::uint8_t* bytes);

// Bytes of one set's sheet of count frames, and where piece p's frames begin in it.
std::uint32_t dressSheetBytes(const DressPlace* places, std::int32_t count);
std::uint32_t dressPieceOffset(const DressPlace* places, int piece, std::int32_t count);

// What one runner wears.
struct RunnerDress {
    std::uint32_t gear[kDressGearKinds] = {};      // 0 none, else the gear's colour variant 1-8
    std::uint32_t face = 0;                        // 0 none, 1 star, 2 blaze
    std::uint32_t legs = 0;                        // bit k: a sock on leg k
    std::uint32_t jacket = 0, jacketColour = 0;    // pattern 2's scene variant 0-4 and colour 4
    std::uint32_t sleeves = 0, sleevesColour = 0;  // pattern 1's scene variant 0-4 and colour 3
    std::uint32_t number = 0;                      // 1-16, 0 none
};

// The dress of runner i of the runner table.
RunnerDress runnerDressOf(std::uint32_t i);

// Stamps the runner's pieces onto count frames of frameW x frameH: markings first, then the
// patterns (in their racing colours), the number and the gear (its variant's colour) over
// them. A piece whose rectangle leaves the frame or whose frames lie past sheetBytes is left
// out.
void dressRunnerFrames(std::uint8_t* frames, std::int32_t frameW, std::int32_t frameH, std::int32_t count,
                       const std::uint8_t* sheet, std::uint32_t sheetBytes, const DressPlace* places,
                       const RunnerDress& dress);

}  // namespace qv
