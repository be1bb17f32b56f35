/*
 * Answers by track number what the race scene needs to draw and replay a course, partly from fixed
 * tables and partly from RACETBL.QVL. loadCourseLayout opens that file and has readCourseLayout
 * decode one track's records into a single shared layout, which loadedCourseLayout hands out, so a
 * load must come first. The track functions read their table directly and need no load.
 * sceneryKind reduces track, surface and race to one kind number, and the functions after it turn
 * that number into a layer set, pictures or a turn part. Unknown tracks and kinds get fallback
 * values instead of an index past a table.
 */
#include "race/rules/CourseLayout.h"

#include <cstring>

#include "engine/BitFields.h"
#include "engine/DataFile.h"
#include "engine/FatalError.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceTracks.h"

namespace qv {
namespace {

// One row per track, indexed by the track number. pictureB is the base number: trackPictureB adds
// 1 to it for a home track when its flag is 0.
struct TrackScenery {
    std::uint8_t flags;  // bit 0 course variant (clear: flag A), bit 1 final turn, bit 2 slow finish
    std::uint32_t straight;
    std::uint32_t pictureA;
    std::uint32_t pictureB;
};

// Packs the three 0 or 1 arguments into bits 0, 1 and 2: bits(0, 1, 1) gives 6. Larger arguments
// would spill into the neighbouring bits.
constexpr std::uint8_t bits(int variant, int finalTurn, int slowFinish) {
    return static_cast<std::uint8_t>(variant | (finalTurn << 1) | (slowFinish << 2));
}

// The position of a row is its track number, so rows must not be reordered. With a row missing the
// array would still compile: the later tracks would shift down and the last would be all zeros,
// which reads as flag A set.
constexpr TrackScenery kTrackScenery[kTrackCount] = {
    {bits(1, 1, 0), 400, 535, 478}, {bits(1, 1, 0), 280, 540, 488}, {bits(1, 1, 0), 250, 542, 492},
    {bits(0, 1, 0), 300, 537, 482}, {bits(0, 1, 1), 500, 533, 474}, {bits(1, 1, 1), 300, 534, 476},
    {bits(1, 1, 0), 400, 538, 484}, {bits(1, 1, 0), 250, 541, 490}, {bits(1, 1, 1), 350, 536, 480},
    {bits(1, 1, 0), 250, 539, 486},
    // 10-27
    {bits(0, 1, 1), 400, 582, 522}, {bits(0, 1, 1), 440, 590, 532}, {bits(0, 1, 1), 350, 578, 518},
    {bits(0, 1, 1), 300, 584, 529}, {bits(0, 1, 1), 300, 585, 524}, {bits(0, 1, 1), 360, 577, 516},
    {bits(0, 1, 1), 350, 583, 523}, {bits(0, 1, 1), 300, 588, 527}, {bits(0, 1, 1), 300, 591, 517},
    {bits(0, 1, 1), 400, 576, 515}, {bits(0, 1, 1), 280, 589, 528}, {bits(0, 1, 1), 300, 586, 525},
    {bits(0, 1, 1), 400, 587, 526}, {bits(0, 1, 1), 400, 579, 520}, {bits(0, 1, 1), 350, 581, 521},
    {bits(0, 1, 1), 300, 591, 532}, {bits(0, 1, 1), 300, 585, 519}, {bits(0, 1, 1), 400, 580, 529},
    // 28-46
    {bits(1, 0, 1), 600, 568, 510}, {bits(0, 0, 1), 600, 569, 532}, {bits(1, 0, 1), 600, 558, 509},
    {bits(0, 0, 1), 600, 567, 531}, {bits(0, 1, 1), 590, 557, 508}, {bits(1, 0, 1), 600, 562, 532},
    {bits(1, 0, 1), 600, 559, 532}, {bits(0, 0, 1), 600, 564, 532}, {bits(0, 0, 1), 600, 561, 532},
    {bits(1, 0, 1), 600, 563, 532}, {bits(0, 0, 1), 600, 565, 532}, {bits(0, 0, 1), 600, 566, 532},
    {bits(0, 1, 1), 590, 560, 531}, {bits(0, 1, 1), 590, 572, 532}, {bits(1, 0, 1), 600, 570, 511},
    {bits(1, 0, 1), 600, 571, 512}, {bits(1, 0, 1), 600, 573, 530}, {bits(1, 1, 1), 500, 574, 513},
    {bits(0, 1, 1), 500, 575, 514},
    // 47-60
    {bits(1, 1, 0), 250, 543, 494}, {bits(0, 1, 0), 220, 552, 503}, {bits(1, 1, 0), 400, 549, 500},
    {bits(1, 1, 0), 200, 554, 505}, {bits(1, 1, 0), 250, 547, 498}, {bits(0, 1, 0), 300, 550, 501},
    {bits(1, 1, 0), 200, 555, 506}, {bits(1, 1, 0), 200, 556, 507}, {bits(1, 1, 0), 300, 548, 499},
    {bits(1, 1, 0), 200, 553, 504}, {bits(0, 1, 0), 300, 551, 502}, {bits(1, 1, 0), 200, 545, 496},
    {bits(0, 1, 0), 400, 546, 497}, {bits(1, 1, 1), 320, 544, 495},
};

// Layer set, then pictures 1 to 6.
constexpr std::uint32_t kSceneryKinds[kSceneryKindCount][7] = {
    {0, 226, 273, 255, 245, 233, 266},  {1, 227, 278, 256, 246, 233, 263},  {2, 226, 275, 255, 252, 234, 266},
    {3, 228, 275, 257, 247, 234, 263},  {4, 229, 277, 258, 248, 235, 266},  {5, 231, 277, 260, 250, 235, 263},
    {6, 226, 274, 255, 252, 236, 266},  {7, 228, 272, 257, 252, 236, 263},  {8, 228, 276, 257, 249, 237, 266},
    {9, 230, 279, 259, 249, 237, 263},  {10, 228, 277, 257, 250, 238, 266}, {11, 230, 279, 259, 250, 238, 263},
    {18, 228, 277, 257, 250, 235, 266}, {19, 231, 277, 260, 250, 235, 263}, {5, 231, 277, 260, 250, 244, 266},
    {12, 231, 277, 260, 250, 239, 266}, {19, 231, 277, 260, 250, 244, 266}, {20, 231, 277, 260, 250, 239, 266},
    {13, 232, 276, 261, 251, 240, 263}, {14, 228, 279, 257, 247, 240, 263}, {15, 230, 278, 259, 249, 241, 269},
    {16, 226, 278, 255, 615, 242, 269}, {17, 230, 276, 259, 249, 243, 263},
};
// Used for a kind outside the table. It differs from kind 0 in pictures 2 and 6.
constexpr std::uint32_t kUnknownKind[7] = {0, 226, 272, 255, 245, 233, 263};

// Each load overwrites this one layout, so a reference obtained earlier then shows the new track.
CourseLayout loaded;

bool validTrack(std::uint32_t track) { return track < kTrackCount; }

// A link outside the loaded records ends its list.
std::uint32_t checkedLink(std::uint32_t link, std::uint32_t count) { return link < count ? link : kCourseListEnd; }

}  // namespace

// Returns false for an unknown track, a short read or counts above the limits. In each case both
// counts in out stay 0, so the caller sees an empty layout.
bool readCourseLayout(DataFile& file, std::uint32_t track, CourseLayout& out) {
    out.pointCount = 0;
    out.itemCount = 0;
    if (!validTrack(track)) return false;
    std::uint8_t index[kCourseIndexRecordSize];
    if (file.readDataFileAt(track * kCourseIndexRecordSize, index, sizeof index) != sizeof index) return false;
    // Five little-endian values fill bytes 0 to 19 of the index record: where the points and the
    // items begin, each followed by its count, then where the start table begins.
    const std::uint32_t pointOffset = loadLittle<std::uint32_t>(index);
    const std::uint32_t pointCount = loadLittle<std::uint32_t>(index + 4);
    const std::uint32_t itemOffset = loadLittle<std::uint32_t>(index + 8);
    const std::uint32_t itemCount = loadLittle<std::uint32_t>(index + 12);
    const std::uint32_t startOffset = loadLittle<std::uint32_t>(index + 16);
    // The counts come from the file and size the reads and loops below, so they must be checked
    // before the fixed buffer and arrays are filled.
    if (pointCount > kMaxCoursePoints || itemCount > kMaxSceneryItems) return false;

    std::uint8_t buffer[kMaxCoursePoints * kCoursePointSize];
    const std::uint32_t pointBytes = pointCount * kCoursePointSize;
    // A count of 0 skips the read, so an empty list does not depend on its offset.
    if (pointBytes != 0 && file.readDataFileAt(pointOffset, buffer, pointBytes) != pointBytes) return false;
    for (std::uint32_t i = 0; i < pointCount; ++i) {
        const std::uint8_t* p = buffer + i * kCoursePointSize;
        // The first three fields are signed: the stored value 0xFFFFFFFF becomes -1. The fourth is
        // the index of another point, not a file offset.
        out.points[i] = {static_cast<std::int32_t>(loadLittle<std::uint32_t>(p)),
                         static_cast<std::int32_t>(loadLittle<std::uint32_t>(p + 4)),
                         static_cast<std::int32_t>(loadLittle<std::uint32_t>(p + 8)),
                         checkedLink(loadLittle<std::uint32_t>(p + 12), pointCount)};
    }
    const std::uint32_t itemBytes = itemCount * kSceneryItemSize;
    // The items reuse the points' buffer, already decoded by now. Raising kMaxSceneryItems
    // therefore requires that its items still fit in a buffer sized for the points.
    if (itemBytes != 0 && file.readDataFileAt(itemOffset, buffer, itemBytes) != itemBytes) return false;
    for (std::uint32_t i = 0; i < itemCount; ++i) {
        const std::uint8_t* p = buffer + i * kSceneryItemSize;
        out.items[i] = {loadLittle<std::uint32_t>(p), loadLittle<std::uint32_t>(p + 4),
                        checkedLink(loadLittle<std::uint32_t>(p + 8), itemCount)};
    }
    std::uint8_t starts[kCourseStartTableSize];
    if (file.readDataFileAt(startOffset, starts, sizeof starts) != sizeof starts) return false;
    // The table holds 28 entries of 8 bytes for surface 0, then 28 for surface 1: entry 3 of
    // surface 1 lies at (28 + 3) * 8 = 248. Each entry names the first point and the first item of
    // a list.
    for (std::uint32_t surface = 0; surface < 2; ++surface) {
        for (std::uint32_t d = 0; d < 28; ++d) {
            const std::uint8_t* p = starts + (surface * 28 + d) * 8;
            out.starts[surface][d] = {checkedLink(loadLittle<std::uint32_t>(p), pointCount),
                                      checkedLink(loadLittle<std::uint32_t>(p + 4), itemCount)};
        }
    }
    // The counts are set last, once every read has succeeded. A failure before this may leave new
    // records in the arrays, but none that the counts cover.
    out.pointCount = pointCount;
    out.itemCount = itemCount;
    return true;
}

// Failures go to fatalFileError, so 1 is the only value returned. An unknown track is reported as
// a damaged file, like a short read.
int loadCourseLayout(std::uint32_t track) {
    static constexpr const char* kName = "RACETBL.QVL";
    loaded.pointCount = 0;
    loaded.itemCount = 0;
    DataFile file;
    if (!file.openFileForRead(kName)) fatalFileError(kName, FileFault::Missing);
    const bool ok = readCourseLayout(file, track, loaded);
    file.closeDataFile();
    if (!ok) fatalFileError(kName, FileFault::Damaged);
    return 1;
}

const CourseLayout& loadedCourseLayout() { return loaded; }

// The stored bit is inverted: track 0 has bit 0 set and gives 0, track 3 has it clear and gives 1.
// An unknown track gives 0.
std::uint32_t trackFlagA(std::uint32_t track) {
    return validTrack(track) && (kTrackScenery[track].flags & 1) == 0 ? 1 : 0;
}
std::uint32_t trackHasFinalTurn(std::uint32_t track) {
    return validTrack(track) ? (kTrackScenery[track].flags >> 1) & 1 : 0;
}
std::uint32_t trackHasSlowFinish(std::uint32_t track) {
    return validTrack(track) ? (kTrackScenery[track].flags >> 2) & 1 : 0;
}
std::uint32_t trackStraightLength(std::uint32_t track) { return validTrack(track) ? kTrackScenery[track].straight : 0; }
// A home track whose row holds 478 gives 479 for flag 0 and 478 for any other flag. Other tracks
// ignore the flag.
std::uint32_t trackPictureB(std::uint32_t track, std::uint32_t flag) {
    if (!validTrack(track)) return 0;
    return kTrackScenery[track].pictureB + (isHomeTrack(track) && flag == 0 ? 1 : 0);
}

// The pictures come in pairs, and subtracting a picks the lower number for a track with flag A:
// 461 - a is 460 or 461. Home tracks with a nonzero flag share the pair of the local tracks; with
// flag 0 they go on to the switch.
std::uint32_t trackPictureC(std::uint32_t track, std::uint32_t flag) {
    if (!validTrack(track)) return 460;
    const std::uint32_t a = trackFlagA(track);
    if ((isHomeTrack(track) && flag != 0) || isLocalTrack(track)) return 461 - a;
    if (isNorthAmericanTrack(track)) return 463 - a;
    if (isEuropeanTrack(track) || isOverseasCupTrack(track)) return 465 - a;
    switch (track) {
    case 0: case 1: case 7: return 467 - a;
    case 3: case 8: case 9: return 469 - a;
    case 5: case 6: return 471 - a;
    default: return 473 - a;  // 2 and 4
    }
}

// For tracks 0 to 9 and the North American ones the surface picks an even kind for turf and the
// next odd one for dirt. The remaining tracks ignore turf. An unknown track gives 0, which is also
// track 4's turf kind.
std::uint32_t sceneryKind(std::uint32_t track, std::uint32_t turf, RaceId race) {
    if (!validTrack(track)) return 0;
    const bool onTurf = turf != 0;
    switch (track) {
    case 0: return onTurf ? 4 : 5;
    case 1: return onTurf ? 10 : 11;
    case 3: return onTurf ? 12 : 13;
    case 4: return onTurf ? 0 : 1;
    case 5: return onTurf ? 2 : 3;
    case 8: return onTurf ? 6 : 7;
    case 2: case 6: case 7: case 9: return onTurf ? 8 : 9;
    case kOverseasCupTrack: return 22;
    default: break;
    }
    if (isNorthAmericanTrack(track)) return onTurf ? 18 : 19;
    if (isEuropeanTrack(track)) return trackFlagA(track) != 0 ? 20 : 21;
    // Kinds 14 to 17 combine two choices: flag A adds 2, and an alternate scene race adds 1.
    if (isAlternateSceneRace(race)) return trackFlagA(track) != 0 ? 17 : 15;
    return trackFlagA(track) != 0 ? 16 : 14;
}

// The layer set is not the kind itself: kind 12 uses set 18, and kinds 13 and 16 share set 19.
std::uint32_t sceneryLayerSet(std::uint32_t kind) {
    return kind < kSceneryKindCount ? kSceneryKinds[kind][0] : kUnknownKind[0];
}

std::uint32_t sceneryPicture(std::uint32_t kind, std::uint32_t picture) {
    // Column 0 holds the layer set, so picture 0 must be refused here or it would return that as a
    // picture number.
    if (picture < 1 || picture > 6) return 0;
    return kind < kSceneryKindCount ? kSceneryKinds[kind][picture] : kUnknownKind[picture];
}

// The limit of 20 keeps out kind 21, which is odd because of flag A and not because of the
// surface.
bool sceneryKindHasDirtTurn(std::uint32_t kind) { return kind < 20 && kind % 2 == 1; }

int turnEndPartEntry(std::uint32_t kind) { return sceneryKindHasDirtTurn(kind) ? kTurnEndPartDirt : kTurnEndPartTurf; }

}  // namespace qv
