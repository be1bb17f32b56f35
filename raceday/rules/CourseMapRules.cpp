/*
 * Works out which lamps of a course map are lit, and steps the clock that blinks and closes the
 * map. The lamp bits start with every lamp of the region lit, and each listed race without a win
 * puts out the lamp of its course. The clock keeps a start tick and a blink frame between timer
 * events.
 */
#include "raceday/rules/CourseMapRules.h"

#include <array>

#include "programme/world/RaceData.h"
#include "programme/world/RaceKey.h"
#include "programme/world/RacePriorities.h"
#include "programme/world/RaceTracks.h"
#include "world/Finders.h"
#include "world/PlayerRecord.h"

namespace qv {

CourseMapRegion courseMapRegion(bool europe) {
    // The map of Europe has a lamp for the overseas cup's track after the European tracks.
    return europe ? CourseMapRegion{kEuropeanTracks.first, kEuropeanTracks.count() + 1, 0x20000000}
                  : CourseMapRegion{kNorthAmericanTracks.first, kNorthAmericanTracks.count(), 0x40000000};
}

std::uint32_t courseMapLampBits(bool europe) {
    const CourseMapRegion region = courseMapRegion(europe);
    std::uint32_t bits = (1u << region.lampCount) - 1;
    static std::array<RaceKey, 4096> keys;
    keys.fill(kNoRaceKey);
    findPlanRacesByFlags(region.planFlag, keys.data());
    for (const RaceKey key : keys) {
        if (!isValidRaceKey(key)) break;
        const RaceId race = raceOfKey(key);
        if (raceWinsAtRank(findPriorityRank(race)) != 0) continue;
        const std::uint32_t track = raceTrackId(race);
        // A race at a course off this map changes no lamp.
        if (track < region.firstTrack || track >= region.firstTrack + region.lampCount) continue;
        bits &= ~(1u << (track - region.firstTrack));
    }
    return bits;
}

CourseMapClock::Step CourseMapClock::tick(std::uint32_t t) {
    Step step;
    if (start_ == 0) start_ = t;
    // The end is capped at the largest tick so that the sum can't wrap. Started at 1000, the map
    // stays open at 4000 and closes at 4001 if frame 0 shows.
    const std::uint32_t end = start_ > 0xFFFFFFFFu - 3000 ? 0xFFFFFFFFu : start_ + 3000;
    if (frame_ == 0 && t > end) step.close = true;
    if ((t / 50) % 4 == 0) {
        frame_ = (frame_ + 1) % 3;
        step.blink = true;
    }
    return step;
}

}  // namespace qv
