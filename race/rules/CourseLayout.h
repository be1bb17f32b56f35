// The courses of the racetracks. RACETBL.QVL holds, for every track, the routes of its races
// over the 240 x 112 course map (points with the metres still to run) and the roadside scenery
// along them; the scene loads the current track's layout when it starts. The table of course
// flags, home-straight lengths and scene pictures of each track is the program's own.
#pragma once

#include <cstdint>

#include "programme/world/RaceKey.h"

namespace qv {

class DataFile;

inline constexpr std::uint32_t kMaxCoursePoints = 100;
inline constexpr std::uint32_t kMaxSceneryItems = 50;
inline constexpr std::uint32_t kCourseIndexRecordSize = 20;
inline constexpr std::uint32_t kCoursePointSize = 16;
inline constexpr std::uint32_t kSceneryItemSize = 12;
inline constexpr std::uint32_t kCourseStartTableSize = 448;
inline constexpr std::uint32_t kCourseListEnd = 0xFFFF;
inline constexpr std::uint32_t kSceneryKindCount = 23;

struct CourseMapPoint {
    std::int32_t x;
    std::int32_t y;
    std::int32_t metresToFinish;
    std::uint32_t next;  // kCourseListEnd ends the route
};

struct SceneryItem {
    std::uint32_t kind;
    std::uint32_t metres;
    std::uint32_t next;  // kCourseListEnd ends the list
};

struct CourseStart {
    std::uint32_t firstPoint;
    std::uint32_t firstItem;
};

struct CourseLayout {
    CourseMapPoint points[kMaxCoursePoints];
    std::uint32_t pointCount;
    SceneryItem items[kMaxSceneryItems];
    std::uint32_t itemCount;
    CourseStart starts[2][28];  // [surface][distance index]
};

// Reads the layout of the track from an open RACETBL.QVL. False for a damaged file: an index
// beyond the file, counts above the capacities, records that are not all there. A link that
// points outside the track's records is read as the end of its list.
bool readCourseLayout(DataFile& file, std::uint32_t track, CourseLayout& out);
// The scene's load of the current track: 1 on success; a missing or damaged file ends the
// game with the fatal file message.
int loadCourseLayout(std::uint32_t track);
const CourseLayout& loadedCourseLayout();

// --- The racetracks' own values (0 for a track id of 61 or more) ------------------------------
// 1 for the course variant (bit 0 of the track's flags clear): its ovals turn left, and its
// scenery and picture C are the variant's.
std::uint32_t trackFlagA(std::uint32_t track);
std::uint32_t trackHasFinalTurn(std::uint32_t track);
std::uint32_t trackHasSlowFinish(std::uint32_t track);
std::uint32_t trackStraightLength(std::uint32_t track);
std::uint32_t trackPictureB(std::uint32_t track, std::uint32_t flag);
std::uint32_t trackPictureC(std::uint32_t track, std::uint32_t flag);

// Scenery kind 0-22 of a track's course; turf is 1 on turf, 0 on dirt.
std::uint32_t sceneryKind(std::uint32_t track, std::uint32_t turf, RaceId race);
std::uint32_t sceneryLayerSet(std::uint32_t kind);
// Pictures 1-6 of a kind.
std::uint32_t sceneryPicture(std::uint32_t kind, std::uint32_t picture);
// The final turn's picture of a kind (RACEGRP 280 + kind) shows a dirt course for the kinds
// of the dirt courses at home (the odd kinds below 20) and turf for every other. The turn's end
// part, which the view shows once it has scrolled to its end, is one picture a surface:
// RACEGRP 253 over the turf turns, 254 over the dirt ones.
bool sceneryKindHasDirtTurn(std::uint32_t kind);
inline constexpr int kTurnEndPartTurf = 253, kTurnEndPartDirt = 254;
int turnEndPartEntry(std::uint32_t kind);

}  // namespace qv
