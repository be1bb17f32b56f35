/*
 * Looks up a course's reference time in a constant table and splits times in tenths into minutes,
 * seconds and tenths. A caller with a track goes through recordTimeOfTrack, which turns the
 * track's country into a table region and hands over to recordTime. Nothing here keeps state.
 */
#include "programme/world/RecordTimes.h"

#include "programme/world/RaceTracks.h"

namespace qv {

namespace {

constexpr std::uint16_t X = 0xFFFF;

// [region][surface][distance index], tenths of a second.
constexpr std::uint16_t kReferenceTimes[3][2][28] = {
    {
        {535, X, 648, X, 763, X, 824, 884, 939, 999, X, X, X, 1120, X, 1243, 1305, 1368, 1431,
         1495, X, X, 1755, X, 1888, X, 2160, X},
        {560, X, 678, X, 798, X, 859, 920, 982, 1044, X, 1107, X, 1170, 1234, X, 1363, 1428, 1514,
         X, X, X, X, X, X, X, X, X},
    },
    {
        {X, X, X, 744, 805, X, X, 928, 990, 1053, X, 1116, X, 1180, X, 1309, X, 1440, X, 1573, X,
         1708, X, X, X, X, X, X},
        {X, 618, 678, 737, 798, X, 858, 920, 981, 1044, X, 1106, X, 1170, X, 1298, X, 1428, X,
         1560, X, X, X, X, X, X, X, X},
    },
    {
        {575, X, 696, 757, 819, 850, X, 944, 1007, 1071, 1103, 1135, 1167, 1208, 1265, 1331, 1397,
         1464, 1531, 1599, 1667, 1736, 1875, 1945, 2016, 2087, 2304, 2600},
        {X, X, X, X, X, X, X, X, X, X, X, X, X, 1170, X, X, X, X, X, X, X, X, X, X, X, X, X, X},
    },
};

}  // namespace

void splitRecordTime(std::uint32_t tenths, std::uint8_t* out) {
    if (out == nullptr) return;
    // 1243 tenths become 2, 4, 3: 1243 / 600 = 2, the remaining 43 tenths hold 4 whole seconds,
    // and 3 tenths are left. The minutes fit their byte up to 153599 tenths.
    out[0] = static_cast<std::uint8_t>(tenths / 600);
    out[1] = static_cast<std::uint8_t>((tenths % 600) / 10);
    out[2] = static_cast<std::uint8_t>(tenths % 10);
}

std::uint32_t recordTime(std::int32_t region, std::uint32_t surface, std::uint32_t distanceIndex,
                         std::uint8_t* out) {
    if (region < 0 || region > 2 || surface > 1 || distanceIndex > 27) return kReferenceTimes[0][0][0];
    const std::uint32_t time = kReferenceTimes[region][surface][distanceIndex];
    // An X entry is split like any other, into 109, 13, 5, so a caller has to compare the returned
    // time with kNoReferenceTime before using out.
    splitRecordTime(time, out);
    return time;
}

std::uint32_t recordTimeRow(std::uint32_t country) {
    if (country == 1 || country == 2) return 1;
    if (country >= 3 && country <= 10) return 2;
    // Country 0 and every number above 10 land in region 0 too.
    return 0;
}

std::uint32_t recordTimeOfTrack(std::uint32_t track, std::uint32_t surface,
                                std::uint32_t distanceIndex, std::uint8_t* out) {
    const auto region = static_cast<std::int32_t>(recordTimeRow(trackCountry(track)));
    return recordTime(region, surface, distanceIndex, out);
}

}  // namespace qv
