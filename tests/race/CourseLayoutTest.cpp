// Course layouts: the reader of RACETBL.QVL against damaged files, the kit's file read back for
// every course of every track, and the racetracks' own values.
#include "race/rules/CourseLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/BitFields.h"
#include "engine/DataFile.h"
#include "programme/world/RaceData.h"
#include "programme/world/RaceTracks.h"
#include "tests/race/RaceFixture.h"
#include "tests/support/RaceIds.h"

namespace qv::test {
namespace {

// Grows the vector with zero bytes when the value would end past it, so fields can be written in
// any order; a value inside the vector overwrites four bytes in place.
void put32(std::vector<std::uint8_t>& out, std::uint32_t at, std::uint32_t v) {
    if (out.size() < at + 4) out.resize(at + 4);
    storeLittle<std::uint32_t>(out.data() + at, v);
}

// A file whose track 2 has the given counts and links, every other track empty.
std::vector<std::uint8_t> fileWith(std::uint32_t points, std::uint32_t items, std::uint32_t link,
                                   std::uint32_t firstPoint = 0) {
    // Index records first, then points, items and the start table. Zero fill leaves the other
    // tracks with counts of 0.
    std::vector<std::uint8_t> file(kTrackCount * kCourseIndexRecordSize, 0);
    const std::uint32_t pointAt = static_cast<std::uint32_t>(file.size());
    const std::uint32_t itemAt = pointAt + points * kCoursePointSize;
    const std::uint32_t startAt = itemAt + items * kSceneryItemSize;
    // All tracks share the one start table, at byte 16 of their 20-byte records. The four words
    // before it are point offset, point count, item offset and item count.
    for (std::uint32_t t = 0; t < kTrackCount; ++t) put32(file, t * 20 + 16, startAt);
    put32(file, 2 * 20, pointAt);
    put32(file, 2 * 20 + 4, points);
    put32(file, 2 * 20 + 8, itemAt);
    put32(file, 2 * 20 + 12, items);
    for (std::uint32_t i = 0; i < points; ++i) {
        put32(file, pointAt + i * 16, 10 + i);
        put32(file, pointAt + i * 16 + 4, 20);
        // Distances fall by 100 along the list: five points give 500, 400, 300, 200 and 100.
        put32(file, pointAt + i * 16 + 8, 100 * (points - i));
        // Each point links to the one after it; only the last takes the caller's link, which may
        // be the end mark or a bad index.
        put32(file, pointAt + i * 16 + 12, i + 1 < points ? i + 1 : link);
    }
    for (std::uint32_t i = 0; i < items; ++i) {
        put32(file, itemAt + i * 12, i % 6);
        put32(file, itemAt + i * 12 + 8, i + 1 < items ? i + 1 : link);
    }
    // The table comes last in the file, and its zeroed entries name point 0 as their first point.
    file.resize(startAt + kCourseStartTableSize, 0);
    // Entries are 8 bytes, 28 to a surface, with the first point in the leading word. Surface 1,
    // distance index 27 is entry 55, at byte 440.
    put32(file, startAt + (1 * 28 + 27) * 8, firstPoint);
    return file;
}

// False means either that the bytes did not open or that the track was refused; the caller cannot
// tell which.
bool readFrom(const std::vector<std::uint8_t>& bytes, std::uint32_t track, CourseLayout& out) {
    DataFile file;
    if (!file.openMemory(bytes)) return false;
    return readCourseLayout(file, track, out);
}

TEST(CourseLayoutReaderTest, CountsBeyondTheCapacitiesAreRefused) {
    CourseLayout layout{};
    const struct {
        std::uint32_t points, items;
        // 100 points and 50 items are the most accepted, one more of either is refused, and a
        // track with neither still reads.
        bool read;
    } cases[] = {{100, 50, true}, {101, 1, false}, {1, 51, false}, {0, 0, true}, {0xFFFFFFFF, 0, false}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = c.points <= 101 ? fileWith(c.points, c.items, kCourseListEnd)
                                                           : fileWith(1, 0, kCourseListEnd);
        // A file with that many points cannot be built, so the count is overwritten in a small
        // one. Times 16 in 32 bits it wraps to 0xFFFFFFF0, which added to an offset would land 16
        // bytes before the points.
        if (c.points > 101) put32(bytes, 2 * 20 + 4, c.points);
        EXPECT_EQ(readFrom(bytes, 2, layout), c.read) << c.points << " points, " << c.items << " items";
    }
}

TEST(CourseLayoutReaderTest, LinksOutsideTheTrackEndTheirList) {
    CourseLayout layout{};
    // Both lists end in link 0x7FFF and the start names point 9 of 5. The file is still accepted,
    // with each bad index turned into the end mark.
    ASSERT_TRUE(readFrom(fileWith(5, 4, 0x7FFF, 9), 2, layout));
    EXPECT_EQ(layout.pointCount, 5u);
    EXPECT_EQ(layout.points[3].next, 4u);
    EXPECT_EQ(layout.points[4].next, kCourseListEnd) << "a link past the points";
    EXPECT_EQ(layout.items[3].next, kCourseListEnd);
    EXPECT_EQ(layout.starts[1][27].firstPoint, kCourseListEnd) << "the dirt entry of index 27 at byte 440 of the table";
    // Point 3 exists among the five, so the start keeps it.
    ASSERT_TRUE(readFrom(fileWith(5, 4, kCourseListEnd, 3), 2, layout));
    EXPECT_EQ(layout.starts[1][27].firstPoint, 3u);
}

TEST(CourseLayoutReaderTest, AFileCutShortIsRefused) {
    CourseLayout layout{};
    std::vector<std::uint8_t> bytes = fileWith(5, 4, kCourseListEnd);
    // One byte less cuts only the start table; the points and items stay whole.
    bytes.resize(bytes.size() - 1);
    EXPECT_FALSE(readFrom(bytes, 2, layout));
    // 30 bytes hold one and a half index records, while the record of track 2 begins at byte 40.
    EXPECT_FALSE(readFrom(std::vector<std::uint8_t>(30, 0), 2, layout)) << "no index record for the track";
    EXPECT_FALSE(readFrom(fileWith(5, 4, kCourseListEnd), 61, layout)) << "no such track";
}

TEST(RacetrackValuesTest, FlagsStraightsAndPictures) {
    EXPECT_EQ(trackPictureB(4, 1), 474u);
    EXPECT_EQ(trackPictureB(4, 0), 475u);
    EXPECT_EQ(trackPictureB(10, 0), 522u);
    EXPECT_EQ(trackPictureB(10, 1), 522u);
    EXPECT_EQ(trackStraightLength(4), 500u);
    EXPECT_EQ(trackHasFinalTurn(28), 0u);
    EXPECT_EQ(trackHasSlowFinish(8), 1u);
    EXPECT_EQ(trackFlagA(3), 1u) << "bit 0 clear";
    EXPECT_EQ(trackFlagA(0), 0u);
    EXPECT_EQ(trackFlagA(61), 0u);
    EXPECT_EQ(trackStraightLength(61), 0u);
    EXPECT_EQ(trackPictureC(61, 0), 460u);
    // The expected number is one lower for a track whose flag is 1, so it is derived from the flag
    // rather than written out.
    EXPECT_EQ(trackPictureC(4, 0), 473u - trackFlagA(4));
    EXPECT_EQ(trackPictureC(4, 1), 461u - trackFlagA(4));
    EXPECT_EQ(trackPictureC(20, 0), 463u - trackFlagA(20));
}

TEST(RacetrackValuesTest, SceneryKinds) {
    // For tracks 28 to 46 the kind must not depend on the surface; track 0 below gives 4 or 5
    // according to it.
    for (std::uint32_t turf : {0u, 1u}) {
        EXPECT_EQ(sceneryKind(46, turf, qvtest::raceNumbered(0)), 22u) << "Dubai has its own";
        for (std::uint32_t track = 28; track <= 45; ++track) {
            EXPECT_EQ(sceneryKind(track, turf, qvtest::raceNumbered(0)), trackFlagA(track) != 0 ? 20u : 21u) << track;
        }
    }
    EXPECT_EQ(sceneryKind(0, 1, qvtest::raceNumbered(0)), 4u);
    EXPECT_EQ(sceneryKind(0, 0, qvtest::raceNumbered(0)), 5u);
    EXPECT_EQ(sceneryKind(61, 1, qvtest::raceNumbered(0)), 0u);
    EXPECT_EQ(sceneryPicture(21, 4), 615u);
    EXPECT_EQ(sceneryLayerSet(12), 18u);
    EXPECT_EQ(sceneryPicture(23, 1), 226u);
    EXPECT_EQ(sceneryPicture(23, 2), 272u);
    EXPECT_EQ(sceneryPicture(23, 6), 263u);
}

using KitCourseLayoutTest = RaceTest;

TEST_F(KitCourseLayoutTest, EveryCourseOfEveryTrackHasARouteToTheLine) {
    for (std::uint32_t track = 0; track < kTrackCount; ++track) {
        // Each load replaces the layout being examined, so the reference is taken again for each
        // track.
        ASSERT_EQ(loadCourseLayout(track), 1);
        const CourseLayout& layout = loadedCourseLayout();
        for (std::uint32_t surface = 0; surface < 2; ++surface) {
            for (std::uint32_t d = 0; d < kDistanceCount; ++d) {
                const CourseStart& start = layout.starts[surface][d];
                // Start entries for distances the track does not offer are not checked.
                if (!trackHasCourse(track, surface, d)) continue;
                // Fatal, because the value indexes the points just below.
                ASSERT_NE(start.firstPoint, kCourseListEnd) << "track " << track << " surface " << surface << " "
                                                            << distanceOfIndex(d) << " m";
                const CourseMapPoint* p = &layout.points[start.firstPoint];
                EXPECT_EQ(static_cast<std::uint32_t>(p->metresToFinish), distanceOfIndex(d));
                std::uint32_t steps = 0;
                // The step limit ends the walk even if the links form a loop; the distance check
                // after it then reports the route.
                while (p->next != kCourseListEnd && steps < kMaxCoursePoints) {
                    const CourseMapPoint* next = &layout.points[p->next];
                    EXPECT_LT(next->metresToFinish, p->metresToFinish) << "track " << track;
                    // A chord is never longer than its arc: the map is well below a pixel a metre.
                    const double chord = std::hypot(next->x - p->x, next->y - p->y);
                    // Two points 200 m apart may be at most 102 pixels apart on the map. The
                    // constant 2 gives short steps some slack: 10 m allows 7 pixels.
                    EXPECT_LE(chord, (p->metresToFinish - next->metresToFinish) * 0.5 + 2) << "track " << track;
                    p = next;
                    ++steps;
                }
                // The walk must stop on the finish itself, not merely run out of links.
                EXPECT_EQ(p->metresToFinish, 0) << "track " << track << " " << distanceOfIndex(d) << " m";
                EXPECT_GT(p->y, 56) << "the line is on the home straight, in front of the stands";
                ASSERT_NE(start.firstItem, kCourseListEnd);
                // The scenery list has to begin at or before the start: a 1600 m course needs a
                // first item at 1600 or more.
                EXPECT_GE(layout.items[start.firstItem].metres, distanceOfIndex(d));
            }
        }
        // Goes through the whole point array, so points that no route reaches are held inside the
        // map's edges too.
        for (std::uint32_t i = 0; i < layout.pointCount; ++i) {
            EXPECT_TRUE(layout.points[i].x > 0 && layout.points[i].x < 239 && layout.points[i].y > 0 &&
                        layout.points[i].y < 111)
                << "track " << track << " point " << i;
        }
    }
}

}  // namespace
}  // namespace qv::test
