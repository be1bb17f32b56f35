/*
 * Loads the track records and names into their blocks and answers questions about a track from
 * them. Courses come straight from the track's record, while weather, going and country are
 * reached through the condition group stored there. The names need two blocks filled together, one
 * of offsets and one of text. The remaining functions are fixed mappings between regions,
 * condition groups, countries and continent groups.
 */
#include "programme/world/RaceTracks.h"

#include <cstring>
#include <vector>

#include "engine/DataFile.h"
#include "game/world/GameState.h"

namespace qv {

TableLoad loadTrackData() {
    // No check function is passed, so the exact file size is the only test of the content.
    return loadRaceTableFile(kTrackDataFileName, RaceTrackMem, kRaceTrackMemSize);
}

TableLoad loadTrackDataFrom(DataFile& file) { return loadRaceTableFrom(file, RaceTrackMem, kRaceTrackMemSize); }

TableLoad loadTrackNames() {
    DataFile file;
    if (!file.openFileForRead(kTrackNameFileName)) return TableLoad::Missing;
    return loadTrackNamesFrom(file);
}

TableLoad loadTrackNamesFrom(DataFile& file) {
    std::vector<std::uint8_t> bytes;
    const TableLoad read = readWholeRaceFile(file, bytes);
    if (read != TableLoad::Loaded) return read;
    // Keeps the size word readable and the subtraction for textLength from wrapping below zero.
    if (bytes.size() < kTrackNameHeaderSize) return TableLoad::Refused;
    const std::uint32_t total = loadLittle<std::uint32_t>(bytes.data());
    if (total != bytes.size()) return TableLoad::Refused;
    const std::uint32_t textLength = total - kTrackNameHeaderSize;

    // The block must fit the text exactly, because trackName takes the position of the final zero
    // from the block's size.
    if (trackNameTextBlock.isAllocated() && trackNameTextBlock.size() != textLength + 1) {
        trackNameTextBlock.free();
    }
    if (!trackNameTextBlock.isAllocated() && trackNameTextBlock.allocate(textLength + 1) != 1) {
        return TableLoad::Refused;
    }
    if (!RaceTrackNameOffsMem.isAllocated() &&
        RaceTrackNameOffsMem.allocate(kRaceTrackNameOffsMemSize) != 1) {
        return TableLoad::Refused;
    }
    // The offsets follow the 4-byte size word: 4 + 61 × 2 = 126, where the text begins.
    std::memcpy(RaceTrackNameOffsMem.data(), bytes.data() + 4, kRaceTrackNameOffsMemSize);
    std::memcpy(trackNameTextBlock.data(), bytes.data() + kTrackNameHeaderSize, textLength);
    // Ends the last name even if the file does not. A 500-byte file has 374 bytes of text, so the
    // zero goes to index 374 of a 375-byte block.
    trackNameTextBlock.data()[textLength] = 0;
    return TableLoad::Loaded;
}

const char* trackName(std::uint32_t track) {
    if (!isValidTrackId(track)) return "";
    if (!trackNameTextBlock.isAllocated() || trackNameTextBlock.size() == 0) return "";
    if (!RaceTrackNameOffsMem.isAllocated() || RaceTrackNameOffsMem.size() < kRaceTrackNameOffsMemSize) {
        return "";
    }
    const std::uint32_t offset = loadLittle<std::uint16_t>(RaceTrackNameOffsMem.data() + (track & 0xFFFFu) * 2);
    const std::uint32_t last = trackNameTextBlock.size() - 1;
    // An offset at or past the final zero is held to it and gives an empty name.
    return reinterpret_cast<const char*>(trackNameTextBlock.data() + (offset < last ? offset : last));
}

bool trackHasCourse(std::uint32_t track, std::uint32_t surface, std::uint32_t distanceIndex) {
    // The distance limit also keeps the shift below within the 32-bit mask.
    if (!isValidTrackId(track) || surface > 1 || distanceIndex >= 28) return false;
    const std::uint8_t* record = trackRecord(track);
    const std::uint32_t mask = surface == 0 ? track_fields::TurfCourses::get(record)
                                            : track_fields::DirtCourses::get(record);
    return ((mask >> distanceIndex) & 1u) != 0;
}

std::uint32_t trackWeather(std::uint32_t track, std::uint32_t dayIndex) {
    // The test comes first because trackConditionGroup would answer with record 0's group for an
    // invalid track.
    return isValidTrackId(track) ? groupWeather(trackConditionGroup(track), dayIndex) : 0;
}

std::uint32_t trackGoing(std::uint32_t track, std::uint32_t dayIndex, std::uint32_t surface) {
    return isValidTrackId(track) ? groupGoing(trackConditionGroup(track), dayIndex, surface) : 0;
}

std::uint32_t trackCountry(std::uint32_t track) {
    // Without a validity test here, an invalid track gets the country of record 0.
    return countryOfConditionGroup(trackConditionGroup(track));
}

std::uint32_t countryOfRegion(std::uint32_t region) {
    switch (region) {
        case 2: return 1;   // USA
        case 3: return 3;   // Ireland
        case 4: return 4;   // UK
        case 5: return 7;   // France
        case 6: return 8;   // Australia
        case 7: return 9;   // New Zealand
        default: return 0;  // the home regions and the local tracks
    }
}

std::uint32_t regionGroupOf(std::uint32_t region) {
    if (region == 2) return 1;
    if (region >= 3 && region <= 5) return 2;
    if (region == 6 || region == 7) return 3;
    return 0;
}

// The tests are cumulative upper bounds, so their order matters: group 12 fails the first four and
// stops at <= 13, giving 1.
std::uint32_t countryOfConditionGroup(std::uint32_t group) {
    if (group <= 5) return 0;    // Japan
    if (group <= 7) return 4;    // UK
    if (group == 8) return 3;    // Ireland
    if (group == 9) return 7;    // France
    if (group <= 13) return 1;   // USA
    if (group == 14) return 10;  // Dubai
    return 2;                    // Canada
}

std::uint32_t ageGroupClass(std::uint32_t group) {
    if (group <= 5) return 0;
    if (group <= 9) return 2;
    if (group <= 13) return 1;
    // Group 14 shares the class of groups 6-9, though its country differs from theirs.
    if (group == 14) return 2;
    return 0;
}

}  // namespace qv
