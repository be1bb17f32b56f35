// Reference record times: for every region of the world (0 Japan, 1 USA and Canada, 2 every
// other country), surface and distance index, the record time in tenths of a second that
// result times are stored against. 0xFFFF marks a course the region has no time for.
#pragma once

#include <cstdint>

namespace qv {

inline constexpr std::uint32_t kNoReferenceTime = 0xFFFF;

// {minutes, seconds, tenths} of a time in tenths; nothing when out is null.
void splitRecordTime(std::uint32_t tenths, std::uint8_t* out);
// The reference time; out (when given) receives it split. An argument out of range gives the
// first entry (535) and leaves out untouched.
std::uint32_t recordTime(std::int32_t region, std::uint32_t surface, std::uint32_t distanceIndex,
                         std::uint8_t* out);
// Country -> its region of record times: 0 Japan, 1 North America, 2 the rest.
std::uint32_t recordTimeRow(std::uint32_t country);
// The same with the region of the track's country.
std::uint32_t recordTimeOfTrack(std::uint32_t track, std::uint32_t surface,
                                std::uint32_t distanceIndex, std::uint8_t* out);

}  // namespace qv
