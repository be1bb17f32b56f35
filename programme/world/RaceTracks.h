// The racetracks (RcTkData.qvl and RcTkName.qvl): the 61 tracks with their names, the courses
// each has by surface and distance index, and the condition group that gives the track its
// country, weather and going. An invalid TrackId (61 and above) reads record 0; its tests,
// weather and going answer 0 and its name is empty.
#pragma once

#include <cstdint>

#include "engine/BitFields.h"
#include "engine/GlobalBlocks.h"
#include "programme/world/RaceTableFile.h"

namespace qv {

inline constexpr std::uint32_t kTrackCount = 61;        // ids 0-60; 61 is none
inline constexpr std::uint32_t kNoTrack = 61;
inline constexpr std::uint32_t kTrackRecordCount = 62;  // and one record beyond
inline constexpr std::uint32_t kTrackRecordSize = 10;
inline constexpr std::uint32_t kTrackNameHeaderSize = 126;  // the size word and 61 offsets

// RacetrackRecord, 10 bytes.
namespace track_fields {
using TurfCourses = Field32<0>;  // bit d: a turf course of distance index d
using DirtCourses = Field32<4>;
using ConditionGroup = Field16<8, 0x000F>;
}  // namespace track_fields

TableLoad loadTrackData();
TableLoad loadTrackDataFrom(DataFile& file);
// Reads RcTkName.qvl: its size word must equal the file's size and leave room for the offsets.
// The names are kept with a terminating zero of their own.
TableLoad loadTrackNames();
TableLoad loadTrackNamesFrom(DataFile& file);

constexpr bool isValidTrackId(std::uint32_t track) { return (track & 0xFFFFu) < kTrackCount; }

// --- The regions of the track ids -------------------------------------------------------
// The ids run by region: the ten home (central) tracks, the North American tracks, the
// European tracks, the track of the overseas cup and the local tracks. A rule that counts a
// track with another region than its own says so by name where it does: the graded races'
// regions count 旭川, the first local track, as home; the selections count it with the tracks
// abroad, and the past races of a horse's card with Europe; the European graded races, the
// honours, the course pictures and the map of Europe count the overseas cup's track with Europe.
struct TrackRange {
    std::uint32_t first;
    std::uint32_t last;
    constexpr bool holds(std::uint32_t track) const { return track >= first && track <= last; }
    constexpr std::uint32_t count() const { return last - first + 1; }
};
inline constexpr TrackRange kHomeTracks{0, 9};
inline constexpr TrackRange kNorthAmericanTracks{10, 27};
inline constexpr TrackRange kEuropeanTracks{28, 45};
inline constexpr std::uint32_t kOverseasCupTrack = 46;
inline constexpr TrackRange kLocalTracks{47, 60};
// One region after the other, the overseas cup's track between Europe's and the local ones.
static_assert(kHomeTracks.first == 0 && kNorthAmericanTracks.first == kHomeTracks.last + 1 &&
              kEuropeanTracks.first == kNorthAmericanTracks.last + 1 && kOverseasCupTrack == kEuropeanTracks.last + 1 &&
              kLocalTracks.first == kOverseasCupTrack + 1 && kLocalTracks.last + 1 == kTrackCount);

constexpr bool isHomeTrack(std::uint32_t track) { return kHomeTracks.holds(track); }
constexpr bool isNorthAmericanTrack(std::uint32_t track) { return kNorthAmericanTracks.holds(track); }
constexpr bool isEuropeanTrack(std::uint32_t track) { return kEuropeanTracks.holds(track); }
constexpr bool isOverseasCupTrack(std::uint32_t track) { return track == kOverseasCupTrack; }
constexpr bool isLocalTrack(std::uint32_t track) { return kLocalTracks.holds(track); }
// Abroad: North America, Europe and the overseas cup's track.
constexpr bool isOverseasTrack(std::uint32_t track) {
    return isNorthAmericanTrack(track) || isEuropeanTrack(track) || isOverseasCupTrack(track);
}

// The tracks that rules single out by themselves.
inline constexpr std::uint32_t kKyotoTrack = 0;
inline constexpr std::uint32_t kKokuraTrack = 1;
inline constexpr std::uint32_t kChukyoTrack = 3;
inline constexpr std::uint32_t kTokyoTrack = 4;
inline constexpr std::uint32_t kNakayamaTrack = 5;
inline constexpr std::uint32_t kHanshinTrack = 8;
inline constexpr std::uint32_t kAsahikawaTrack = 47;  // the first local track
inline constexpr std::uint32_t kOiTrack = 49;
static_assert(kAsahikawaTrack == kLocalTracks.first && isLocalTrack(kOiTrack));

inline const std::uint8_t* trackRecord(std::uint32_t track) {
    return blockRecordOrFirst(RaceTrackMem, isValidTrackId(track) ? (track & 0xFFFFu) : 0,
                              kTrackRecordCount, kTrackRecordSize);
}

const char* trackName(std::uint32_t track);
bool trackHasCourse(std::uint32_t track, std::uint32_t surface, std::uint32_t distanceIndex);
inline std::uint32_t trackConditionGroup(std::uint32_t track) {
    return track_fields::ConditionGroup::get(trackRecord(track));
}
std::uint32_t trackWeather(std::uint32_t track, std::uint32_t dayIndex);
std::uint32_t trackGoing(std::uint32_t track, std::uint32_t dayIndex, std::uint32_t surface);
// Country 0-10 of the track's condition group.
std::uint32_t trackCountry(std::uint32_t track);

// --- Regions, countries and condition groups --------------------------------------------

// Region -> Country (0 Japan for the home regions, the local tracks and anything else).
std::uint32_t countryOfRegion(std::uint32_t region);
// Region -> 0 Japan, 1 America, 2 Europe, 3 Oceania.
std::uint32_t regionGroupOf(std::uint32_t region);
// Track condition group -> Country.
std::uint32_t countryOfConditionGroup(std::uint32_t group);
// Track condition group -> the continent group of its races: 0 Japan, 1 America, 2 Europe and
// elsewhere.
std::uint32_t ageGroupClass(std::uint32_t group);

}  // namespace qv
